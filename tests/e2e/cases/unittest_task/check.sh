# Each test registers exactly once, and the tests that write files left them
# in the folder "temp" of the working folder, which they made.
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
[ "$(head -n 1 temp/test_xml.xml)" = "<Sprite>" ] || { echo "temp/test_xml.xml does not begin with <Sprite>"; exit 1; }
grep -q '^  <attribute4 integer="0" string="" >$' temp/test_xml.xml || { echo "temp/test_xml.xml has no attribute4"; exit 1; }
head -n 1 temp/textsprite.xml | grep -q '^<TextSprite ' || { echo "temp/textsprite.xml does not begin with <TextSprite"; exit 1; }
