# Sourced by with_display.sh and e2e_lib.sh: the options of the sanitizer
# build for every program a test starts (the others ignore them). Set once,
# in front of what the test's environment already gives, which wins.
#   - the leaks of the system libraries are suppressed (tests/lsan_suppressions.txt),
#     without the table of the suppressions used, which a program that only
#     leaked what is suppressed would otherwise write into its report file:
#     a report file of its own is what fails a test;
#   - the tracking of dynamically loaded thread-local storage is off: it
#     sometimes records a bogus block for the OpenGL driver's libraries, and
#     the leak check at exit then crashes reading it ("Tracer caught signal
#     11"); the leak check itself stays as it is;
#   - a preloaded library may come before the sanitizer's runtime when that
#     runtime is a shared library of its own (GCC's): the tests' preloads
#     are built without the sanitizers, so the order does not matter.
if [ -z "${VORN_SANITIZER_OPTIONS:-}" ]; then
  export VORN_SANITIZER_OPTIONS=1
  sanitizer_suppressions="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan_suppressions.txt"
  export ASAN_OPTIONS="intercept_tls_get_addr=0:verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$sanitizer_suppressions:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
