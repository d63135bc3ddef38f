#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers on and runs every test.
source "$(dirname "$0")/lib.sh"
install_packages
build_preset test
ctest --preset test
