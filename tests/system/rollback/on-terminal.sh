# quillon_on_terminal WORK OUT SECONDS ANSWER ARGS...: quillon ARGS... headless on a
# pseudo-terminal (script(1)) with the settings.ini of WORK, its output and then "status=N" in
# OUT. ANSWER (empty: none) is typed once the question to keep shows; the terminal stays open
# until quillon ends, at most SECONDS and a little more, so that a countdown ends by itself.
# Needs QUILLON.
quillon_on_terminal() {
  local work=$1 out=$2 seconds=$3 answer=$4
  shift 4
  {
    if [ -n "$answer" ]; then
      until grep -q 'Keep these settings' "$out" 2>/dev/null; do sleep 0.1; done
      printf '%s' "$answer"
    fi
    # Open until quillon has ended (or for the countdown and a little more).
    local tries=0
    until grep -q '^status=' "$out" 2>/dev/null || [ "$tries" -gt $(((seconds + 5) * 10)) ]; do
      tries=$((tries + 1))
      sleep 0.1
    done
  } | env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
      QUILLON_SETTINGS="$work/settings.ini" \
      timeout $((seconds + 60)) script -qfec "$QUILLON $*; echo \"status=\$?\"" \
      /dev/null >"$out" 2>&1 || true
}
