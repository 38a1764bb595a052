#!/usr/bin/env bash
# The game opens libcurl with its first web transfer, not when it starts:
# loaded with the program, it and the libraries it needs (TLS, Kerberos,
# LDAP, ...) cost every player memory before the main menu. Fails when the
# program, or a library it is linked with, names libcurl.
#
#   startup_libraries_test.sh <quillo>
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: startup_libraries_test.sh <quillo>" >&2; exit 2; }
libraries="$(ldd "$1")" || { echo "ldd could not read $1" >&2; exit 1; }
# A list without the C library is no program's list: nothing was checked.
grep -q 'libc\.so' <<< "$libraries" || { echo "no list of libraries for $1:" >&2; echo "$libraries" >&2; exit 1; }
if grep 'libcurl' <<< "$libraries"; then
  echo "$1 loads libcurl when it starts" >&2
  exit 1
fi
echo "$1 starts without libcurl ($(wc -l <<< "$libraries") libraries)"
