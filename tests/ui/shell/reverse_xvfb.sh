#!/usr/bin/env bash
# Qt's -reverse on a real window (Xvfb): the user's -reverse lays the window out right to left
# ("Calculate Interest %" reads "% Calculate Interest"), also under a right-to-left catalogue of
# Qt's own texts (Arabic), while that catalogue alone leaves the window as it is. Each start is
# pictured at "Calculate Interest %" (Button4, at 8,16 in Panel3 at 482,168, 113 x 33, inside
# the 20-pixel margin) and the pictures compared.
#   reverse_xvfb.sh PROGRAM
set -euo pipefail
program="$1"
. "$(dirname "$0")/../../harness/harness.sh"

start_x_server 1280x1024
work="$harness_work"

# True once the picture of the button's face, in $work/now.png, shows its caption and is the
# same as the one before: the button is painted.
button_painted() {
    [ ! -f "$work/now.png" ] || mv "$work/now.png" "$work/before.png"
    set -- $(client_geometry "$main_window")
    import -window root -crop "109x29+$(($1 + 20 + 492))+$(($2 + 20 + 186))" +repage "$work/now.png"
    local dark
    dark=$(convert "$work/now.png" -colorspace Gray -threshold 50% -format '%[fx:round((1 - mean) * w * h)]' info:)
    [ "$dark" -gt 50 ] && [ -f "$work/before.png" ] && same "$work/before.png" "$work/now.png"
}
same() { # PICTURE PICTURE: true when no pixel differs
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || [ $? -eq 1 ] # 1: they differ
    [ "$differing" = 0 ]
}

# name | environment | arguments
while IFS='|' read -r name environment arguments; do
    rm -f "$work/now.png" "$work/before.png"
    start_background env $environment QT_QPA_PLATFORM=xcb "$program" $arguments
    app=$started_pid
    await_window 30 '^Compound interest$' "$app" || fail "$name: the window did not appear"
    main_window="$window_id"
    poll_until 10 button_painted || fail "$name: the button's caption was not painted"
    mv "$work/now.png" "$work/$name.png"
    stop_process "$app"
done << 'TABLE'
plain|LC_ALL=en_US.UTF-8|
reverse|LC_ALL=en_US.UTF-8|-reverse
catalogue|LC_ALL=ar_EG.UTF-8 LANGUAGE=ar|
catalogue-reverse|LC_ALL=ar_EG.UTF-8 LANGUAGE=ar|-reverse
TABLE

! same "$work/plain.png" "$work/reverse.png" || fail "-reverse left the window as it was"
same "$work/plain.png" "$work/catalogue.png" || fail "the right-to-left catalogue turned the window"
same "$work/reverse.png" "$work/catalogue-reverse.png" \
    || fail "-reverse under the right-to-left catalogue did not turn the window as it does alone"
echo "-reverse turns the window right to left, a right-to-left catalogue alone does not"
