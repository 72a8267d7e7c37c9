# Quillon on the simulated machine under a private X server, for the screenshot and the tray
# test; source it.

# A private folder, `work`, and the list `pids` of the processes the caller starts there. When the
# shell exits, they are stopped, last started first (Quillon before the window manager, the X
# server last), and the folder goes.
start_desktop_scratch() {
  work=$(mktemp -d)
  chmod 700 "$work"
  pids=()
  trap stop_desktop_scratch EXIT
}

stop_desktop_scratch() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}

# Starts an X server on a free display with one screen of SIZE (e.g. 800x600x24); DISPLAY points
# at it and xvfb_pid holds its id. Returns 1 when it does not come up within 30 seconds (a loaded
# machine may take that long).
start_xvfb() {
  local size=$1 number_file
  number_file=$(mktemp)
  # The server picks a free display itself and writes its number.
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -1 "$number_file")"
  rm -f "$number_file"
  [ "$DISPLAY" != ":" ]
}

# Whether the X server answers within 30 seconds.
x_answers() {
  for _ in $(seq 300); do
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

# Starts Openbox, a small window manager that decorates, focuses, iconifies and stacks windows
# the way a desktop does; wm_pid holds its id. Returns 1, with what Openbox said, when it does not
# take the screen.
start_window_manager() {
  local log attempt
  log=$(mktemp)
  # Up to 30 s, and started again should it end before: a machine busy with the other tests
  # may start it slowly or see it give up at its first try.
  for attempt in 1 2 3; do
    # Debian's own configuration, whatever the calling user's home holds.
    openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 300); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        rm -f "$log"
        return 0
      fi
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$wm_pid" 2>/dev/null && break
    echo "openbox ended at its start $attempt: $(tr '\n' ' ' <"$log")" >&2
  done
  echo "openbox: $(tr '\n' ' ' <"$log")" >&2
  rm -f "$log"
  return 1
}

# Starts trayer, an XEmbed tray host, as a bar along the top edge; tray_pid holds its id.
start_tray_host() {
  trayer --edge top --align left --widthtype pixel --width 120 --heighttype pixel --height 24 \
    --SetDockType true --expand false >/dev/null 2>&1 &
  tray_pid=$!
  for _ in $(seq 300); do
    xdotool search --name '^panel$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Prints "X Y" of the top-left corner of WINDOW's client area on the screen.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    END {print x, y}'
}

# Clicks at X,Y inside WINDOW's client area.
click_in() {
  local window=$1 x=$2 y=$3 origin
  origin=$(client_origin "$window")
  xdotool mousemove $((${origin% *} + x)) $((${origin#* } + y)) click 1
}

# Whether WINDOW is mapped and viewable (and so neither withdrawn nor iconified).
window_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Waits up to five seconds for WINDOW to go; returns 1 when it is still there.
wait_window_gone() {
  for _ in $(seq 50); do
    window_viewable "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Writes a simulated machine with one adapter, {sim0}, at 192.168.7.7/24, into FILE.
write_one_adapter_machine() {
  cat >"$1" <<'JSON'
{"adapters": [{"SettingID": "{sim0}", "MACAddress": "02:00:00:00:00:07", "ServiceName": "veth",
  "Caption": "[00000002] sim0", "IPAddress": ["192.168.7.7"], "IPSubnet": ["255.255.255.0"]}]}
JSON
}

# "X Y" of a control in its window's client area, from the windows' fixed layouts in English.
place_of() {
  case $1 in
    btnActivate) echo 516 44 ;;
    btnInfo) echo 516 226 ;;
    btnMoreIP) echo 221 116 ;;
    btnIPv6) echo 170 62 ;;
    btnScript) echo 457 162 ;;
    secondTab) echo 120 12 ;;
    progress.btnClose) echo 141 202 ;;
    scripts.SynScript) echo 267 243 ;;
    scripts.btnSave) echo 231 459 ;;
    scripts.btnCancel) echo 305 459 ;;
    *) echo "place_of: no place for $1" >&2; return 1 ;;
  esac
}

# Clicks the control NAME (see place_of) in WINDOW.
click_control() {
  local window=$1 place
  place=$(place_of "$2")
  # shellcheck disable=SC2086
  click_in "$window" $place
}
