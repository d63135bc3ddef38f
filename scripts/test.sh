#!/usr/bin/env bash
# Installs what is missing, checks the format, builds with the sanitizers on and runs every test,
# then fuzzes the data-file loader for half a minute.
source "$(dirname "$0")/lib.sh"
install_packages
check_format
build_preset test
ctest --preset test
"$root/scripts/fuzz.sh" 30
