#!/usr/bin/env bash
# The game opens libcurl with its first web transfer, SDL_image with the
# first BMP picture and GLU with the first outline it cuts into triangles,
# not when it starts: loaded with the program, they and the libraries they
# need (TLS, Kerberos, LDAP, TIFF, JPEG, WebP, OpenGL's ...) cost every
# player memory before the main menu. Fails when the program, or a library
# it is linked with, names any of them.
#
#   startup_libraries_test.sh <quillo>
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: startup_libraries_test.sh <quillo>" >&2; exit 2; }
libraries="$(ldd "$1")" || { echo "ldd could not read $1" >&2; exit 1; }
# A list without the C library is no program's list: nothing was checked.
grep -q 'libc\.so' <<< "$libraries" || { echo "no list of libraries for $1:" >&2; echo "$libraries" >&2; exit 1; }
found=0
for library in libcurl libSDL_image libGLU; do
  if grep -F "$library" <<< "$libraries"; then
    echo "$1 loads $library when it starts" >&2
    found=1
  fi
done
[ "$found" -eq 0 ] || exit 1
echo "$1 starts without libcurl, SDL_image and GLU ($(wc -l <<< "$libraries") libraries)"
