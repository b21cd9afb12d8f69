# Sourced by the scripts that run the program under a real window manager: a virtual X server
# (Xvfb, 1280 x 1024) with openbox on it, both ready on return.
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
