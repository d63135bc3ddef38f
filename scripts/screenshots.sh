#!/usr/bin/env bash
# Takes pictures of Cardrel's windows under a private X server, with a demo data file made here, and
# writes them to docs/screenshots/: the wizard, the login, the main window, the find dialog, the
# options dialog and the hide notice.
source "$(dirname "$0")/lib.sh"
install_packages
build_preset release cardrel cardrel-tool
out=$root/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
server=""
program=""
tray=""
cleanup() {
    [ -n "$tray" ] && kill "$tray" 2>/dev/null || true
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME=$work/config DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent
export LANG=C.UTF-8 LC_ALL=C.UTF-8

window() { # waits for a visible window whose name matches $1
    xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
shoot() { # window id, picture name
    sleep 0.7
    import -window "$1" "$out/$2.png"
    echo "$out/$2.png"
}
start() { # folder: runs the copy of the program there
    (cd "$1" && exec ./cardrel >/dev/null 2>&1) &
    program=$!
}
stop() {
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=""
}

# A first run shows the wizard.
mkdir -p "$work/first" && cp "$root/build/release/src/app/cardrel" "$work/first/"
start "$work/first"
shoot "$(xdotool search --sync --onlyvisible --class cardrel | head -n 1)" wizard
stop

# A notification area, so that hiding shows its notice.
trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
tray=$!
window '^panel$' >/dev/null

# A demo data file, then the login and the windows behind it.
tool=$root/build/release/src/app/cardrel-tool
demo=$work/demo
mkdir -p "$demo" && cp "$root/build/release/src/app/cardrel" "$root/build/release/src/app/cardrel.hlp" "$demo/"
password='demo password 1'
printf '%s\n' "$password" | "$tool" create "$demo/Cardrel.dat" >/dev/null
while IFS='|' read -r name login secret notes; do
    printf '%s\n%s\n' "$password" "$secret" | "$tool" add "$demo/Cardrel.dat" --name "$name" --login "$login" \
        -p --notes "$notes" >/dev/null
done <<'RECORDS'
https://mail.example.com|zoe.martin|Tr0ub4dor&3|Recovery codes are in the drawer.
www.example.org/bank|zmartin|c0rrect-h0rse|Card ends in 4242.
Photo Library|zoe|st4ple-batt3ry|
RECORDS
start "$demo"
login=$(xdotool search --sync --onlyvisible --class cardrel | head -n 1)
shoot "$login" login
xdotool windowfocus --sync "$login" type --delay 10 "$password"
xdotool key Return
main=$(window '^Orvantic Cardrel$')
shoot "$main" main-window

xdotool windowfocus --sync "$main" key alt+f
find=$(window '^Find Password$')
xdotool windowfocus --sync "$find" type --delay 10 mail
xdotool key Return
shoot "$find" find-dialog
xdotool key Escape

xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 30 72 click 1
options=$(window '^Options$')
shoot "$options" options-dialog
xdotool windowfocus --sync "$options" key Escape

xdotool windowfocus --sync "$main" key alt+h
shoot "$(window '^About to Hide Cardrel$')" hide-notice
stop
