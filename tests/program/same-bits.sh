#!/bin/sh
# Two builds of the command line (another compiler, other flags) must give every figure bit for
# bit: the JSON values have 17 significant digits and the CSV values the shortest text that reads
# back exactly, so equal output means equal doubles. Run from the source folder.
#   same-bits.sh CLI OTHER_CLI
cli=$1
other=$2
data=tests/data/measured
failed=0
runs=0

same() { # the arguments of one command
    runs=$((runs + 1))
    a=$("$cli" "$@" 2>&1; echo "status $?")
    b=$("$other" "$@" 2>&1; echo "status $?")
    if [ "$a" != "$b" ]; then
        echo "skyvane-cli $*: the builds differ"
        printf '%s\n' "$a" >"${TMPDIR:-/tmp}/same-bits-a.$$"
        printf '%s\n' "$b" | diff "${TMPDIR:-/tmp}/same-bits-a.$$" - | head -6
        rm -f "${TMPDIR:-/tmp}/same-bits-a.$$"
        failed=1
    fi
}

for model in classic momentum; do
    # shellcheck disable=SC2086 # the options are words
    for options in "" "--kmh 0" "--kmh 120 --rpm 25000" "--ducted-fan --blades 5" \
                   "--spinner 60 --cut-spinner off --style 5 --tip 40 --root 150" \
                   "--section 4 --auto-reynolds" "--section 8 --water --rpm 900" \
                   "--diameter 10000 --width 3000 --pitch 10000 --altitude 10000"; do
        same prop --model $model --json $options
        same solve --model $model --json $options
        same solve --model $model --json --gear 1:3 --emf 11.1 $options
    done
    same sweep --model $model
    same sweep --model $model --emf 11.1 --diameter 200 --pitch 300
    same sweep --model $model --auto-reynolds --gear 2:1
    same compare --model $model --json --measured $data/apce_10x7_pg0812_4007.txt --rpm 4007 \
         --geometry $data/apce_10x7_geom.txt --diameter 254 --section 7 --altitude 200
    same compare --model $model --json --measured $data/gwsdd_10x6_static_jb0712.txt \
         --geometry $data/gwsdd_10x6_geom.txt --diameter 254
done
for section in 1 2 3 4 5 6 7 8; do
    same polar --section $section --reynolds 61234
done
for rpm in 0 9000 14000 20000; do
    same motor --json --rpm $rpm
    same motor --json --rpm $rpm --circuit 0.3 --kv 900 --emf 11.1
done
same sweep --kv 0
echo "$runs commands compared"
exit $failed
