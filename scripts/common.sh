# Shared by run.sh and test.sh: installs what is missing, then builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(juce-modules-source fst-dev lv2-dev lilv-utils liblilv-dev cmake ninja-build g++ pkg-config
          libgtest-dev libbenchmark-dev ccache clang-14 libclang-rt-14-dev libfuzzer-14-dev fonts-roboto-unhinted fonts-quicksand)

install_missing_packages() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The Release tree in build/. Given target names, builds only those and what
# they need (run.sh); without, everything, tests and benchmarks included (test.sh).
# Both configure the tree the same way, so one reuses what the other built.
build_release() {
    # JUCE stamps build dates into its sources; ccache may ignore them.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j"$(nproc)" ${1:+--target "$@"}
}

# One clang tree (build-fuzz/) carries AddressSanitizer, UBSan and libFuzzer's
# coverage hooks; the unit tests and the fuzz targets are both built in it, so
# JUCE and the plug-in code are compiled once for both runs.
SANITIZER_DIR="$ROOT/build-fuzz"
configure_sanitizer_tree() {
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    cmake -S "$ROOT" -B "$SANITIZER_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUTRIAX_FUZZ=ON -DZUTRIAX_BENCH=OFF \
          -DBUILD_TESTING=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
}

# The unit tests again, under AddressSanitizer and UndefinedBehaviorSanitizer,
# split into one shard per core (each with a home of its own); any report
# fails the run.
run_sanitized_unit_tests() {
    configure_sanitizer_tree
    local dir="$SANITIZER_DIR" shards shard failed=0
    shards="$(nproc)"
    cmake --build "$dir" -j"$shards" --target zutriax-tests
    local -a pids=()
    for ((shard = 0; shard < shards; ++shard)); do
        mkdir -p "$dir/home-shard$shard"
        HOME="$dir/home-shard$shard" GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
            "$dir/tests/zutriax-tests" --gtest_brief=1 >"$dir/unit-shard$shard.log" 2>&1 &
        pids+=($!)
    done
    for ((shard = 0; shard < shards; ++shard)); do
        if wait "${pids[$shard]}"; then
            grep -E '^\[==========\]|PASSED' "$dir/unit-shard$shard.log" | tail -n 2
        else
            tail -n 80 "$dir/unit-shard$shard.log"
            echo "Shard $shard of the sanitized unit tests failed; its log is $dir/unit-shard$shard.log"
            failed=1
        fi
    done
    return "$failed"
}

# The race storm: one thread renders while others move every parameter and
# switch effect types, and the message thread restores states, switches A/B
# and reads the meters; built with ThreadSanitizer in a tree of its own, any
# report fails the run. ZUTRIAX_STORM_SECONDS sets how long it runs.
run_thread_sanitizer_storm() {
    local dir="$ROOT/build-tsan"
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    # clang builds this tree about a third faster than g++ does.
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUTRIAX_TSAN=ON -DZUTRIAX_BENCH=OFF \
          -DBUILD_TESTING=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target zutriax-storm
    mkdir -p "$dir/home"
    HOME="$dir/home" TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" \
        "$dir/tests/storm/zutriax-storm" "${ZUTRIAX_STORM_SECONDS:-15}"
}

# The host chunk, preset file and settings file loaders under libFuzzer
# (clang, with ASan and UBSan), from seeds the plug-in writes itself, and the
# audio path, each for ZUTRIAX_FUZZ_SECONDS (default 20), one per core at once.
# A crash, a sanitizer report, a hang or non-finite audio fails the run and
# leaves the input beside the log in build-fuzz/fuzz-run/. New inputs
# collect in build-fuzz/fuzz-corpus/.
run_loader_fuzzers() {
    configure_sanitizer_tree
    local dir="$SANITIZER_DIR" seconds="${ZUTRIAX_FUZZ_SECONDS:-20}"
    cmake --build "$dir" -j"$(nproc)" --target zutriax-fuzz-seeds zutriax-fuzz-chunk zutriax-fuzz-preset zutriax-fuzz-settings \
          zutriax-fuzz-audio

    local run="$dir/fuzz-run"
    rm -rf "$run"
    mkdir -p "$run/seeds-home"
    HOME="$run/seeds-home" "$dir/tests/fuzz/zutriax-fuzz-seeds" "$run/seeds"

    # As many targets at once as there are cores, each with a home and a
    # temporary folder of its own.
    local -a targets=(chunk preset settings audio)
    local first target failed=0 cores
    cores="$(nproc)"
    for ((first = 0; first < ${#targets[@]}; first += cores)); do
        local -a batch=("${targets[@]:first:cores}") pids=()
        for target in "${batch[@]}"; do
            fuzz_one_target "$dir" "$run" "$seconds" "$target" &
            pids+=($!)
        done
        local index
        for index in "${!batch[@]}"; do
            target="${batch[$index]}"
            if ! wait "${pids[$index]}"; then
                tail -n 60 "$run/$target.log"
                echo "Fuzzing $target failed; the input is in $run/"
                failed=1
                continue
            fi
            awk -v target="$target" '
                /^stat::number_of_executed_units/ { runs = $NF }
                /^stat::average_exec_per_sec/     { speed = $NF }
                /^stat::new_units_added/          { added = $NF }
                END { printf "%s: %d runs, %d exec/s, %d new inputs\n", target, runs, speed, added }' "$run/$target.log"
        done
    done
    return "$failed"
}

# One fuzz target for the given seconds: the loaders start from the seeds and
# the dictionary, the audio path (whose inputs are choices, not files) from
# its corpus alone.
fuzz_one_target() {
    local dir="$1" run="$2" seconds="$3" target="$4"
    local -a seeds=()
    if [ "$target" != audio ]; then
        seeds=(-dict="$run/seeds/loaders.dict" "$run/seeds/$target")
    fi
    # The audio path's processors live on across inputs on purpose, so a leak
    # check there only rescans their hundreds of megabytes of delay lines;
    # the sanitized unit tests check leaks for the same code.
    local leaks=1
    [ "$target" = audio ] && leaks=0
    mkdir -p "$dir/fuzz-corpus/$target" "$run/$target/home" "$run/$target/tmp"
    HOME="$run/$target/home" TMPDIR="$run/$target/tmp" \
    ASAN_OPTIONS=detect_leaks=$leaks UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$dir/tests/fuzz/zutriax-fuzz-$target" -detect_leaks=$leaks -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$run/$target-" "${seeds[@]:0:1}" "$dir/fuzz-corpus/$target" "${seeds[@]:1}" \
        >"$run/$target.log" 2>&1
}
