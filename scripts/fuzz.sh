#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets and runs each for SECONDS (60 by default) on a copy
# of its corpus: the data-file loader on tests/fuzz/corpus, the opening of sealed files on
# tests/fuzz/sealed-corpus. Fails when the fuzzer finds a fault, keeping its reproducer.
source "$(dirname "$0")/lib.sh"
seconds=${1:-60}
install_packages
build_preset fuzz

work=$(mktemp -d -t cardrel-fuzz.XXXXXX)
scratch=$work
keep=""
cleanup() {
    [ "$scratch" = "$work" ] || rm -rf "$scratch"
    [ -n "$keep" ] || rm -rf "$work"
}
trap cleanup EXIT
# Every input is saved to a file, and a save syncs it to the disk: in memory that costs nothing, so
# the target's scratch files go to /dev/shm where there is one (twenty times the inputs a second).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d -p /dev/shm cardrel-fuzz.XXXXXX)
fi

# fuzz TARGET CORPUS
fuzz() {
    local status=0
    cp -r "$root/tests/fuzz/$2" "$work/$2"
    (cd "$work" && TMPDIR=$scratch "$root/build/fuzz/tests/fuzz/$1" "$2" \
        -max_total_time="$seconds" -max_len=8192 -timeout=10 -artifact_prefix="$work/" -print_final_stats=1) ||
        status=$?
    if [ "$status" -ne 0 ]; then
        keep=1
        echo "The fuzzer found a fault in $1; the input that shows it is kept in $work" >&2
        exit "$status"
    fi
}
fuzz cardrel_fuzz_load corpus
fuzz cardrel_fuzz_unseal sealed-corpus
