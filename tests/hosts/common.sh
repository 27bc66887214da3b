# Sourced by the host scripts: a scratch folder in which the only LV2 bundle is the built one and
# HOME is empty, so neither the user's plug-ins nor any host's saved settings take part.
# Sets: work, uri, render, wavdiff; exports HOME, LV2_PATH, XDG_*.
# Usage (from a script): source common.sh BUNDLE VANTREL_RENDER NAME
bundle="$(cd "$1" && pwd)" render="$2"
uri="https://movira.audio/plugins/vantrel-tr8140"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wavdiff=(python3 "$here/wavdiff.py")
work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-$3.XXXXXX")"
mkdir -p "$work/bundles" "$work/home"
ln -s "$bundle" "$work/bundles/VantrelTR8140.lv2"
export LV2_PATH="$work/bundles" HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
echo "$3: bundle $bundle, scratch $work"

failures=0
check() { # check CONDITION-EXIT-STATUS TEXT: prints ok/FAIL and counts failures
  if [ "$1" -eq 0 ]; then echo "ok    $2"; else echo "FAIL  $2"; failures=$((failures + 1)); fi
}

# The demo phrase and the renderer's answer for one row of settings in port units:
# TYPE(0..2) LINK(0/1) COMPRESSOR RELEASE LEVEL (0..10) ON(0/1); prints the reference's path.
timeout -s KILL 60 "$render" --demo "$work/demo.wav" > /dev/null
reference() {
  local types=(vca fet opto) out="$work/ref-$1-$2-$3-$4-$5-$6.wav"
  timeout -s KILL 60 "$render" --type "${types[$1]}" --link "$([ "$2" = 1 ] && echo on || echo off)" \
    --compressor "$3" --release "$4" --level "$5" $([ "$6" = 1 ] || echo --bypass) "$work/demo.wav" "$out" > /dev/null
  echo "$out"
}
# A host's take must equal the renderer's with the same settings, and (so that a host which drops
# the values cannot pass) differ clearly from the sound at the defaults.
defaults="$(reference 0 0 2 5 5 1)"
compare() { # compare TAKE REFERENCE WHAT [defaults]
  local code=0
  "${wavdiff[@]}" "$1" "$2" within 1e-5 || code=$?
  check "$code" "$3: equals vantrel-render with the same settings"
  if [ "${4:-}" != defaults ]; then
    code=0
    "${wavdiff[@]}" "$1" "$defaults" apart 1e-3 || code=$?
    check "$code" "$3: differs from the defaults' sound"
  fi
}
