#!/usr/bin/env bash
# run_fuzzer.sh FUZZER RUNS SEED_DIR...
# A short, repeatable fuzzing run (fixed seed, fixed number of inputs) over
# copies of the seed folders, so the seeds themselves are never changed.
set -euo pipefail
fuzzer=$1
runs=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
for seeds in "$@"; do
    if [ -d "$seeds" ]; then
        find "$seeds" -maxdepth 1 -type f -size -256k -exec cp {} "$work/corpus/" \;
    fi
done
cd "$work"
exec "$fuzzer" -seed=1 -runs="$runs" -timeout=20 -rss_limit_mb=4096 -max_len=65536 corpus
