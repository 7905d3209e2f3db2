# Shared by run.sh and test.sh: installs what is missing, then builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(juce-modules-source fst-dev lv2-dev lilv-utils cmake ninja-build g++ pkg-config
          libgtest-dev libbenchmark-dev ccache fonts-roboto-unhinted fonts-quicksand)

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

build_release() {
    # JUCE stamps build dates into its sources; ccache may ignore them.
    export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$BUILD_DIR" -j"$(nproc)"
}

# The unit tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a tree of their own; any report fails the run.
run_sanitized_unit_tests() {
    local dir="$ROOT/build-sanitize"
    export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUTRIAX_SANITIZE=ON -DZUTRIAX_BENCH=OFF >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target zutriax-tests
    mkdir -p "$dir/home"
    HOME="$dir/home" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$dir/tests/zutriax-tests" --gtest_brief=1
}
