#!/usr/bin/env bash
# Every caption of the real window whole and clear of its neighbours, at the design size and
# maximised under openbox (caption_fit_probe), in three settings:
# - with the design face from fonts-wine: Tahoma;
# - with that file hidden in a private mount namespace, as on a system without fonts-wine: the
#   stand-in face the program measures its way to (EXPECTED-FALLBACK);
# - hidden too, with fontconfig left only DejaVu Sans, the one face every fontconfig has, which
#   is too wide at the design size: DejaVu Sans, shown as much smaller as the captions need.
#   caption_fit_xvfb.sh PROBE EXPECTED-FALLBACK
# Skipped when openbox is missing or no mount namespace can be made (skip_or_fail: under CI=true
# it fails instead).
set -euo pipefail
probe="$1"
fallback="$2"
face_file=/usr/share/wine/fonts/tahoma.ttf
. "$(dirname "$0")/../../harness/harness.sh"
skip_without_openbox yes
[ -f "$face_file" ] || skip_or_fail "$face_file is missing (Debian package fonts-wine)"
unshare -m true 2> /dev/null || skip_or_fail "unshare -m cannot make a mount namespace here"

start_x_server 1280x1024
start_openbox

# Runs a command with the design face's file replaced by an empty one, for that command alone.
without_design_face=(unshare -m sh -c 'mount --bind /dev/null "$0" && exec "$@"' "$face_file")

# A fontconfig of its own that knows DejaVu Sans and its bold face only.
only_dejavu="$harness_work/dejavu"
mkdir -p "$only_dejavu/fonts" "$only_dejavu/cache"
for face in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    ln -s "/usr/share/fonts/truetype/dejavu/$face" "$only_dejavu/fonts/$face"
done
cat > "$only_dejavu/fonts.conf" << XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$only_dejavu/fonts</dir>
  <cachedir>$only_dejavu/cache</cachedir>
</fontconfig>
XML

failed=0
run() { # TITLE COMMAND...
    echo "== $1"
    shift
    "$@" || failed=1
}
run "with the design face" "$probe" Tahoma
run "without it" "${without_design_face[@]}" "$probe" "$fallback"
run "without it, DejaVu Sans alone" env FONTCONFIG_FILE="$only_dejavu/fonts.conf" \
    "${without_design_face[@]}" "$probe" "DejaVu Sans"
exit "$failed"
