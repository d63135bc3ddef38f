#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
source "$(dirname "$0")/lib.sh"
install_packages
build_preset release cardrel cardrel-tool
exec "$root/build/release/src/app/cardrel"
