# shellcheck shell=bash
# A terminal for the polkit tests, on which polkit's text agent can ask. Source it.

# Runs the arguments on a terminal of their own (a new session whose controlling terminal it is)
# and types PASSWORD at each password prompt shown there; what the terminal showed is left in
# SCREEN. The status is the command's.
on_terminal_typing_password() {
  local screen=$1 password=$2 keys=$1.keys answered=0 ended prompts status=0 pid typist waited=0
  shift 2
  mkfifo "$keys"
  : >"$screen"
  SHELL=/bin/bash script --quiet --return --command "$(printf '%q ' "$@")" /dev/null \
    <"$keys" >"$screen" 2>&1 &
  pid=$!
  exec {typist}>"$keys"
  while kill -0 "$pid" 2>/dev/null; do
    prompts=$(grep -o 'Password:' "$screen" | wc -l)
    ended=$(grep -Eo 'AUTHENTICATION (COMPLETE|FAILED)' "$screen" | wc -l)
    # The agent turns echo off after its prompt and drops what was typed before: a password
    # that came too early is typed again.
    if [ "$prompts" -gt "$answered" ] || { [ "$ended" -lt "$answered" ] && [ "$waited" -ge 30 ]; }
    then
      printf '%s\n' "$password" >&"$typist"
      answered=$prompts waited=0
    fi
    waited=$((waited + 1))
    sleep 0.1
  done
  wait "$pid" || status=$?
  exec {typist}>&-
  rm -f "$keys"
  return "$status"
}
