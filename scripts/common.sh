# Shared by run.sh and test.sh: installs what is missing, then builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(juce-modules-source fst-dev lv2-dev lilv-utils cmake ninja-build g++ pkg-config
          libgtest-dev libbenchmark-dev ccache clang-14 libfuzzer-14-dev fonts-roboto-unhinted fonts-quicksand)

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
    export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j"$(nproc)" ${1:+--target "$@"}
}

# One clang tree (build-fuzz/) carries AddressSanitizer, UBSan and libFuzzer's
# coverage hooks; the unit tests and the fuzz targets are both built in it, so
# JUCE and the plug-in code are compiled once for both runs.
SANITIZER_DIR="$ROOT/build-fuzz"
configure_sanitizer_tree() {
    export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
    cmake -S "$ROOT" -B "$SANITIZER_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUTRIAX_FUZZ=ON -DZUTRIAX_BENCH=OFF \
          -DBUILD_TESTING=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
}

# The unit tests again, under AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails the run.
run_sanitized_unit_tests() {
    configure_sanitizer_tree
    local dir="$SANITIZER_DIR"
    cmake --build "$dir" -j"$(nproc)" --target zutriax-tests
    mkdir -p "$dir/home"
    HOME="$dir/home" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$dir/tests/zutriax-tests" --gtest_brief=1
}

# The race storm: one thread renders while others move every parameter and
# switch effect types, and the message thread restores states, switches A/B
# and reads the meters; built with ThreadSanitizer in a tree of its own, any
# report fails the run. ZUTRIAX_STORM_SECONDS sets how long it runs.
run_thread_sanitizer_storm() {
    local dir="$ROOT/build-tsan"
    export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUTRIAX_TSAN=ON -DZUTRIAX_BENCH=OFF \
          -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target zutriax-storm
    mkdir -p "$dir/home"
    HOME="$dir/home" TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" \
        "$dir/tests/storm/zutriax-storm" "${ZUTRIAX_STORM_SECONDS:-15}"
}

# The host chunk, preset file and settings file loaders under libFuzzer
# (clang, with ASan and UBSan), each for ZUTRIAX_FUZZ_SECONDS (default 20)
# from seeds the plug-in writes itself, then the audio path for as long.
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
    mkdir -p "$run/home" "$run/tmp"
    local -a environment=(HOME="$run/home" TMPDIR="$run/tmp"
                          ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
    env "${environment[@]}" "$dir/tests/fuzz/zutriax-fuzz-seeds" "$run/seeds"

    local loader
    for loader in chunk preset settings; do
        mkdir -p "$dir/fuzz-corpus/$loader"
        if ! env "${environment[@]}" "$dir/tests/fuzz/zutriax-fuzz-$loader" \
                 -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
                 -dict="$run/seeds/loaders.dict" -artifact_prefix="$run/$loader-" \
                 "$dir/fuzz-corpus/$loader" "$run/seeds/$loader" >"$run/$loader.log" 2>&1; then
            tail -n 60 "$run/$loader.log"
            echo "Fuzzing the $loader loader failed; the input is in $run/"
            return 1
        fi
        awk -v loader="$loader" '
            /^stat::number_of_executed_units/ { runs = $NF }
            /^stat::average_exec_per_sec/     { speed = $NF }
            /^stat::new_units_added/          { added = $NF }
            END { printf "%s loader: %d runs, %d exec/s, %d new inputs\n", loader, runs, speed, added }' "$run/$loader.log"
    done

    # The audio path needs no seeds: its inputs are choices, not files.
    mkdir -p "$dir/fuzz-corpus/audio"
    if ! env "${environment[@]}" "$dir/tests/fuzz/zutriax-fuzz-audio" \
             -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$run/audio-" \
             "$dir/fuzz-corpus/audio" >"$run/audio.log" 2>&1; then
        tail -n 60 "$run/audio.log"
        echo "Fuzzing the audio path failed; the input is in $run/"
        return 1
    fi
    awk '/^stat::number_of_executed_units/ { runs = $NF }
         /^stat::average_exec_per_sec/     { speed = $NF }
         /^stat::new_units_added/          { added = $NF }
         END { printf "audio path: %d runs, %d exec/s, %d new inputs\n", runs, speed, added }' "$run/audio.log"
}
