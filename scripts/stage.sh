# Sourced by the build and test scripts. stage NAME COMMAND...: runs COMMAND; where KAV_STAGE_LOG
# names a file (CI sets it), adds a line with the stage's wall time and the processor time (user +
# system) of everything it started, which is what the wall time becomes on a machine with fewer
# cores. A failed stage is logged too, and its status is returned.
stage() {
  local name=$1
  shift
  if [ -z "${KAV_STAGE_LOG:-}" ]; then
    "$@"
    return
  fi
  local TIMEFORMAT="%R %U %S" rc=0 t
  # Only the report of `time` is captured; the command writes to the script's own outputs.
  exec 5>&1 6>&2
  t=$( { time "$@" 1>&5 2>&6 5>&- 6>&-; } 2>&1 ) || rc=$?
  exec 5>&- 6>&-
  awk -v n="$name" -v rc=$rc 'END { printf "%-14s %6.0f s wall %6.0f s cpu%s\n", n, $1, $2 + $3, rc ? "  FAILED" : "" }' \
    <<< "$t" >> "$KAV_STAGE_LOG"
  return $rc
}
