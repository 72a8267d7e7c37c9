# Sourced by the scripts the test command is made of (scripts/test.sh, scripts/build-windows.sh).
#
# Each phase's wall time goes to the file that $QUILLON_PHASE_LOG names, one "seconds<TAB>phase"
# line each; scripts/test.sh prints them at the end. Without that variable nothing is recorded.

# Records that the phase NAME, begun at the $SECONDS value START, has ended.
phase_done() {
  local name=$1 start=$2
  [ -z "${QUILLON_PHASE_LOG:-}" ] || printf '%s\t%s\n' "$((SECONDS - start))" "$name" >>"$QUILLON_PHASE_LOG"
}

# Runs CTest with the arguments. With CI=true a test that skipped fails the run: CI must run
# every test, so a missing tool or a machine fact that makes one skip is a fault to mend.
run_ctest() {
  # pipefail here whatever the caller has, so that CTest's status is not tee's.
  local - log status=0
  set -o pipefail
  log=$(mktemp)
  ctest --output-on-failure --timeout 600 "$@" 2>&1 | tee "$log" || status=$?
  if [ "$status" -eq 0 ] && [ "${CI:-}" = true ] && grep -q '(Skipped)' "$log"; then
    echo "tests skipped, which CI does not allow:" >&2
    grep '(Skipped)' "$log" >&2
    status=1
  fi
  rm -f "$log"
  [ "$status" -eq 0 ] || echo "CTest failed (status $status): the tests are named above" >&2
  return "$status"
}
