# Helpers of the system tests: a private machine and a private cupsd, the headless quillon, and
# checks that collect failures. Source it after scripts/private-machine.sh.

failures=0

# What ip shows of ADAPTER and the routes, without the lifetimes that count down.
ipv4_state() {
  ip -4 addr show dev "$ADAPTER" | grep -v 'valid_lft'
  ip -4 route show
}

# Runs this test script again inside fresh namespaces: run_in_sandbox QUILLON (outside), or
# calls `inside WORK` (inside).
run_in_sandbox() {
  if [ "${1:-}" = "--inside" ]; then
    export QUILLON=$3
    inside "$2"
    return
  fi
  local work status=0
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-system.XXXXXX")
  write_settings "$work"
  rerun_in_private_machine "$work" "$1" || status=$?
  [ "$status" -eq 0 ] || { echo "--- quillon's error output:"; cat "$work/quillon.err" 2>/dev/null; }
  rm -rf "$work"
  return "$status"
}

private_machine() {
  private_etc "$1"
  hide_host_services "$1"
  export HOME=$1/home
  mkdir -p "$HOME"
}

# A cupsd of our own on a socket in WORK, with the named queues; CUPS_SERVER points at it.
start_cupsd() {
  local work=$1 queue
  shift
  local root=$work/cups
  mkdir -p "$root/spool/tmp" "$root/cache" "$root/state/certs" "$root/log"
  cat >"$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
FileDevice Yes
User lp
Group lp
CONF
  cat >"$root/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
  export CUPS_SERVER=$root/cups.sock
  local tries=0
  # lpstat -r exits 0 either way; only its answer tells whether the scheduler is up.
  until [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ]; then echo "cupsd did not start within 30 s"; cat "$root/log/error_log"; exit 1; fi
    sleep 0.05
  done
  for queue in "$@"; do
    lpadmin -p "$queue" -E -v file:///dev/null
  done
}

# quillon headless with settings.ini of WORK; its output is this function's output.
run_quillon() {
  local work=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen QUILLON_SETTINGS="$work/settings.ini" \
    timeout 60 "$QUILLON" "$@" 2>>"$work/quillon.err"
}

# The adapter's addresses (prefix form) and default routes ("gateway metric"), in kernel order.
addresses() { ip -j -4 addr show dev "$ADAPTER" | jq -r '.[].addr_info[] | "\(.local)/\(.prefixlen)"'; }
gateways() { ip -j -4 route show default dev "$ADAPTER" | jq -r '.[] | "\(.gateway) \(.metric // 0)"'; }

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_equal() {
  local what=$1 expected=$2 actual=$3
  [ "$expected" = "$actual" ] || fail "$what: expected [$expected], got [$actual]"
}

# A line of FILE matches the extended regular expression.
expect_match() {
  local what=$1 pattern=$2 file=$3
  grep -Eq "$pattern" "$file" || fail "$what: no line of $file matches /$pattern/: $(cat "$file")"
}

expect_line() {
  local what=$1 line=$2 text=$3
  grep -Fxq "$line" <<<"$text" || fail "$what: no line [$line] in: $text"
}

report() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    return 1
  fi
  echo "all checks passed"
}
