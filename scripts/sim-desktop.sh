# Quillon on the simulated machine under a private X server, for the screenshot and the tray
# test; source it.

# Starts an X server on DISPLAY_NAME with one screen of SIZE (e.g. 800x600x24); DISPLAY points at
# it and xvfb_pid holds its id.
start_xvfb() {
  local display=$1 size=$2
  Xvfb "$display" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
}

# Whether the X server answers within five seconds.
x_answers() {
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Starts PROGRAM with the arguments in the background on the simulated machine of WORK
# (machine.json, settings.ini); quillon_pid holds its id.
start_sim_quillon() {
  local program=$1 work=$2
  shift 2
  QUILLON_PLATFORM=sim QUILLON_SIM_STATE="$work/machine.json" QUILLON_SETTINGS="$work/settings.ini" \
    XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$program" "$@" &
  quillon_pid=$!
}

# Prints the first visible window xdotool finds with the arguments, waiting up to ten seconds;
# prints nothing when none appears.
find_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}
