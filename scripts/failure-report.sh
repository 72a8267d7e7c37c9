# Sourced first by every script that is run on its own: strict mode, and a command that fails
# ends the script with one line naming the script, the line and the command (and, inside a
# function, where that was called from), never with a bare status. -E lets functions and
# subshells report too. Commands whose failure is expected are written so (`|| true`, `if`),
# which the trap does not see.
set -eEuo pipefail

report_failure() {
  local status=$1 line=$2 command=$3 where
  where="${BASH_SOURCE[1]##*/}:$line"
  if [ "${FUNCNAME[1]:-main}" != main ]; then
    where+=" (in ${FUNCNAME[1]}, called from ${BASH_SOURCE[2]##*/}:${BASH_LINENO[1]})"
  fi
  echo "$where: \"$command\" failed with status $status" >&2
}
trap 'report_failure $? "$LINENO" "$BASH_COMMAND"' ERR
