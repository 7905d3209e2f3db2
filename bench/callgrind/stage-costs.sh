#!/usr/bin/env bash
# Instructions per 512-sample block at 48 kHz for each stage, counted by
# callgrind inside processStage() only, so the figures do not depend on the
# load of a shared machine. Usage: stage-costs.sh [driver binary] [blocks]
set -euo pipefail
driver="${1:-build/bench/zutriax-stage-cost}"
blocks="${2:-100}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

count() {
    valgrind --tool=callgrind --toggle-collect='*processStage*' --callgrind-out-file="$out/cg" \
        "$driver" "$@" "$blocks" 2>"$out/log" >/dev/null
    local collected
    collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/log")
    echo $((collected / blocks))
}

printf '%-8s %s\n' stage instructions/block
for type in $(seq 1 20); do
    printf '%-8s %s\n' "fx$type" "$(count effect "$type")"
done
printf '%-8s %s\n' limiter "$(count limiter)"
printf '%-8s %s\n' plugin "$(count plugin)"
