# Sourced by the scripts that run the program under a real window manager: a virtual X server
# (Xvfb, 1280 x 1024) with openbox on it, both ready on return; below it, what the measuring
# scripts (start-up, linked chart) share.
#
#   start_virtual_display :DISPLAY [LOG_DIR]
#
# Sets VD_XVFB and VD_WM to the two processes' ids (the caller stops them); their output goes to
# LOG_DIR/xvfb.log and LOG_DIR/openbox.log when given, nowhere otherwise. Returns 1, with VD_XVFB
# empty, when the X server did not come up (the display taken, say).
start_virtual_display() {
    local display=$1 logs=${2:-}
    local xlog=/dev/null wmlog=/dev/null
    if [[ -n $logs ]]; then
        xlog=$logs/xvfb.log
        wmlog=$logs/openbox.log
    fi
    Xvfb "$display" -screen 0 1280x1024x24 -ac -nolisten tcp > "$xlog" 2>&1 &
    VD_XVFB=$!
    for _ in $(seq 50); do DISPLAY=$display xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
    if ! kill -0 "$VD_XVFB" 2> /dev/null; then
        VD_XVFB=
        return 1
    fi
    DISPLAY=$display openbox > "$wmlog" 2>&1 &
    VD_WM=$!
    # A window mapped while the window manager is still starting may never be shown: wait until
    # it says it is there.
    for _ in $(seq 100); do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' &&
            break
        sleep 0.1
    done
}

# For a script that measures the program: DISPLAY set to `display`, Qt's platform left to it, a
# fresh home and settings store (so no remembered file, window place or model changes what is
# measured), the virtual display started, and all of it undone when the script exits. Exits the
# script when the X server does not come up.
#
#   measuring_session :DISPLAY
measuring_session() {
    export DISPLAY=$1
    unset QT_QPA_PLATFORM
    MS_HOME=$(mktemp -d)
    export XDG_CONFIG_HOME=$MS_HOME/config HOME=$MS_HOME
    VD_XVFB= VD_WM=
    trap end_measuring_session EXIT
    start_virtual_display "$1" || { echo "$0: no X server on $1" >&2; exit 1; }
}

# Run on exit, also under set -e: a server or window manager already gone must not stop the rest.
end_measuring_session() {
    rm -rf "$MS_HOME"
    if [[ -n $VD_WM ]]; then kill "$VD_WM" 2>/dev/null || true; fi
    if [[ -n $VD_XVFB ]]; then kill "$VD_XVFB" 2>/dev/null || true; fi
    wait 2>/dev/null || true
}

# The measuring scripts' options, -n RUNS, -d DISPLAY and -b BUILD_DIR, into runs, display and
# build (the caller sets their defaults first).
#
#   measuring_options "$@"
measuring_options() {
    local opt OPTIND=1
    while getopts "n:d:b:" opt; do
        case $opt in
        n) runs=$OPTARG ;;
        d) display=$OPTARG ;;
        b) build=$OPTARG ;;
        *) echo "usage: $0 [-n RUNS] [-d DISPLAY] [-b BUILD_DIR]" >&2; exit 2 ;;
        esac
    done
    if ((OPTIND <= $#)); then
        echo "$0: unexpected argument '${!OPTIND}' (usage: $0 [-n RUNS] [-d DISPLAY] [-b BUILD_DIR])" >&2
        exit 2
    fi
}
