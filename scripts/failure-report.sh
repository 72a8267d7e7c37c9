# Sourced first by every script that is run on its own: strict mode, and a command that fails
# ends the script with one line naming the script, the line and the command, never with a bare
# status. -E lets functions and subshells report too. Commands whose failure is expected are
# written so (`|| true`, `if`), which the trap does not see.
set -eEuo pipefail
trap 'echo "${BASH_SOURCE[0]##*/}:$LINENO: \"$BASH_COMMAND\" failed with status $?" >&2' ERR
