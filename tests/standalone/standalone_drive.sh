#!/usr/bin/env bash
# Drives the built Standalone app with the mouse, as a user would, on the X display given in
# DISPLAY (run under xvfb-run): closes the first-start note with Return, picks FET by its caption,
# turns COMP up, switches the effect off, closes the window with its close button and checks the
# state the app saved on quitting.
# Usage: standalone_drive.sh STANDALONE_APP STATEDUMP_TOOL [SCREENSHOT_DIR]
set -euo pipefail

app=$1
statedump=$2
shotDir=${3:-$(pwd)}
screenshot=$shotDir/standalone_drive.png

editorWidth=325
editorHeight=454

home=$(mktemp -d /tmp/vantrel-standalone-XXXXXX)
appPid=
cleanup() {
    if [[ -n $appPid ]] && kill -0 "$appPid" 2>/dev/null; then
        kill "$appPid" 2>/dev/null || true
    fi
    rm -rf "$home"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -f $home/app.log ]]; then
        echo "--- app output" >&2
        cat "$home/app.log" >&2
    fi
    exit 1
}

# Never touch the real user's settings, presets or documents.
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
mkdir -p "$home/Documents" "$XDG_CONFIG_HOME"
settings="$XDG_CONFIG_HOME/Vantrel TR8140.settings"

"$app" >"$home/app.log" 2>&1 &
appPid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel TR8140$' | head -n 1) ||
    fail "the app window did not appear"

eval "$(xdotool getwindowgeometry --shell "$window")"
# The editor fills the window's content area; below and beside it lies only the window's thin border
# (above it the title bar and, while the audio input is muted, the notice bar).
border=$(((WIDTH - editorWidth) / 2))
editorX=$((X + border))
editorY=$((Y + HEIGHT - border - editorHeight))
((border >= 0 && border <= 8 && editorY >= Y)) || fail "unexpected window geometry ${WIDTH}x${HEIGHT}"

click() { # x y within the editor
    xdotool mousemove --sync $((editorX + $1)) $((editorY + $2)) click 1
}

# At its first start the app explains, in the pedal's message box, why the input is muted; a user
# reads it and presses Return. The box's warning sign is yellow where the pedal is teal.
noteShown() {
    local pixel
    pixel=$(/usr/bin/import -window "$window" png:- |
        /usr/bin/convert - -crop "1x1+$((border + 150))+$((HEIGHT - border - editorHeight + 85))" -depth 8 txt:- | tail -n 1)
    [[ $pixel =~ \(([0-9]+),([0-9]+),([0-9]+) ]] && ((BASH_REMATCH[1] > 180 && BASH_REMATCH[3] < 100))
}
deadline=$((SECONDS + 10))
until noteShown; do
    ((SECONDS < deadline)) || fail "no first-start note about the muted input"
done
xdotool windowfocus --sync "$window" key Return
deadline=$((SECONDS + 5))
while noteShown; do
    ((SECONDS < deadline)) || fail "Return did not close the first-start note"
done

# The FET caption beside the type switch.
click 97 328

# COMP knob: press at its centre and drag 60 px upwards in small steps.
knobX=$((editorX + 67))
knobY=$((editorY + 168))
xdotool mousemove --sync "$knobX" "$knobY" mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove --sync "$knobX" $((knobY - 10 * step))
done
xdotool mouseup 1

# The footswitch: the effect starts on, one click turns it off.
click 267 403

# The editor's 50 ms timer brings the controls up to date; shoot until two shots in a row agree.
shoot() {
    /usr/bin/import -window "$window" -define png:exclude-chunks=date,time "$1"
}
deadline=$((SECONDS + 5))
shoot "$screenshot"
while ((SECONDS < deadline)); do
    shoot "$home/shot.png"
    cmp -s "$home/shot.png" "$screenshot" && break
    mv "$home/shot.png" "$screenshot"
done

# The close button sits at the right end of the title bar, at the window's top right.
xdotool mousemove --sync $((X + WIDTH - border - 10)) $((Y + border + 10)) click 1

deadline=$((SECONDS + 20))
while kill -0 "$appPid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the app did not quit after its close button was clicked"
    sleep 0.1
done
status=0
wait "$appPid" || status=$?
appPid=
((status == 0)) || fail "the app exited with status $status"

[[ -f $settings ]] || fail "the app wrote no settings file"
values=$("$statedump" "$settings") || fail "cannot read the saved state"
echo "$values"

value() {
    awk -v name="$1" '$2 == name { print $3; found = 1 } END { exit !found }' <<<"$values" ||
        fail "no value for $1"
}

check() { # name awk-condition-on-v description
    local v
    v=$(value "$1")
    awk -v v="$v" "BEGIN { exit !($2) }" || fail "$1 is $v, expected $3"
}

check compressorType 'v == 0.5' "0.5 (FET)"
check compressor 'v > 0.21 && v <= 1' "above its default 0.2 after dragging upwards"
check onBypass 'v == 0' "0 (effect off)"
# Nothing else was touched.
check linkOn 'v == 0' "its default 0"
check release 'v > 0.4999 && v < 0.5001' "its default 0.5"
check level 'v > 0.4999 && v < 0.5001' "its default 0.5"

echo "PASS (screenshot: $screenshot)"
