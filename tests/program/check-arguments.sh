#!/bin/sh
# The desktop program's own arguments: a mistyped one is an error with a message, never a silent
# start of the windows; a failed picture run says why.
program=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failed=0

expect() { # status, text the error output must hold, then the arguments
    want=$1 says=$2
    shift 2
    timeout 20 "$program" "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne "$want" ] || ! grep -q -F -- "$says" "$work/out" "$work/err"; then
        echo "skyvane $*: status $got (want $want), output:"; cat "$work/out" "$work/err"
        failed=1
    fi
}

touch "$work/plain"
expect 0 "Usage: skyvane" --help
expect 2 "unknown argument '--bogus'" --bogus
expect 2 "unknown argument 'stray'" stray
expect 2 "--grab-windows needs a FOLDER" --grab-windows
expect 1 "cannot save the pictures in '$work/plain'" --grab-windows "$work/plain"
expect 0 "" --grab-windows "$work/shots"
[ -f "$work/shots/Form1.png" ] || { echo "no picture of the main window"; failed=1; }
exit $failed
