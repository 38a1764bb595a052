# Shared by the benchmarks that measure the running program, which source
# it: what share of a processor core a program takes, read from /proc.
#
#   cpu_share <label> <settling seconds> <measuring seconds>
#       with the program running as "$pid": waits the settling time, reads
#       its threads' CPU time (user and system) over the measuring window,
#       ends the program and prints "<label> over <s> s: main thread <x> %
#       of one core, whole process <y> %" (the software rasteriser's threads
#       are in the whole process); ends the script when the program ended
#       early, with its output ("$work/output"). When "$frame_file" names
#       the count file of the frame count preload
#       (benchmarks/vorn/frame_count_preload.cpp), the program's frames shown
#       over the window follow: ", frames per second <z>"

# The frame count preload's count, 0 without its file.
frame_count() {
  [ -n "${frame_file:-}" ] && [ -s "$frame_file" ] && od -An -t u8 -N 8 "$frame_file" | tr -d ' ' || echo 0
}

# utime + stime of a /proc stat line, in clock ticks (fields 14 and 15; the
# command name in field 2 has no blanks here).
cpu_ticks() { awk '{ print $14 + $15 }' "$1" 2>/dev/null || echo 0; }

cpu_process_ticks() {
  local sum=0 t stat
  for stat in /proc/"$pid"/task/*/stat; do
    t=$(cpu_ticks "$stat"); sum=$((sum + t))
  done
  echo "$sum"
}

cpu_share() {
  local label="$1" settle="$2" seconds="$3"
  local hz main_before all_before start main_after all_after end frames_before frames_after
  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$work/output"; exit 1; }
  hz=$(getconf CLK_TCK)
  main_before=$(cpu_ticks /proc/"$pid"/task/"$pid"/stat)
  all_before=$(cpu_process_ticks)
  frames_before=$(frame_count)
  start=$(date +%s.%N)
  sleep "$seconds"
  main_after=$(cpu_ticks /proc/"$pid"/task/"$pid"/stat)
  all_after=$(cpu_process_ticks)
  frames_after=$(frame_count)
  end=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  awk -v label="$label" -v m=$((main_after - main_before)) -v a=$((all_after - all_before)) -v hz="$hz" -v s="$start" -v e="$end" \
    -v f=$((frames_after - frames_before)) -v counted="${frame_file:+1}" 'BEGIN {
    wall = e - s
    printf "%s over %.1f s: main thread %.1f %% of one core, whole process %.1f %%", label, wall, 100 * m / hz / wall, 100 * a / hz / wall
    if (counted) printf ", frames per second %.1f", f / wall
    printf "\n"
  }'
}
