#!/usr/bin/env bash
# Builds everything and runs every test through CTest.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_missing_packages
build_release
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
