# Each test registers exactly once, and the tests that write files wrote them
# into a throw-away folder: the working folder has no "temp" afterwards.
log="$1"
registered="$(grep -c '^( ) Registered test: ' "$log")"
if [ "$registered" -ne 33 ]; then
  echo "$registered lines 'Registered test:', expected 33, one per test"
  exit 1
fi
duplicates="$(grep '^( ) Registered test: ' "$log" | sort | uniq -d)"
if [ -n "$duplicates" ]; then
  echo "registered twice: $duplicates"
  exit 1
fi
if [ -e temp ]; then
  echo "the self-tests left temp in the working folder: $(ls -R temp)"
  exit 1
fi
