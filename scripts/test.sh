#!/usr/bin/env bash
# Installs what is missing, checks the format, builds with the sanitizers on and runs every test,
# then fuzzes the data-file loader for half a minute. Each stage says how long it took.
source "$(dirname "$0")/lib.sh"
stage "install packages" install_packages
stage "format check" check_format
stage "build" build_preset test
stage "tests" ctest --preset test
stage "fuzzing" "$root/scripts/fuzz.sh" 30
