#!/usr/bin/env bash
# Installs what is missing, checks the format, builds with the sanitizers on and runs every test.
source "$(dirname "$0")/lib.sh"
install_packages
check_format
build_preset test
ctest --preset test
