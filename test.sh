#!/usr/bin/env bash
# Builds everything, runs every test through CTest, then the unit tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the race storm
# under ThreadSanitizer and the loaders and the audio path under libFuzzer.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_missing_packages
build_release
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" "$@")

echo "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
run_sanitized_unit_tests

echo "Race storm under ThreadSanitizer:"
run_thread_sanitizer_storm

echo "Loaders and the audio path under libFuzzer:"
run_loader_fuzzers
