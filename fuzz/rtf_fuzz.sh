#!/bin/sh
# Builds the rich-text reader fuzz target with clang and runs it for a while over
# the RTF corpus: fuzz/rtf_fuzz.sh [seconds] (default 60).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
mkdir -p "$out/rtf-corpus"
qt="$(pkg-config --cflags --libs Qt6Gui)"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -I"$root" \
    "$root/fuzz/rtf_reader_fuzz.cpp" "$root/notepad/rtf_reader.cpp" "$root/notepad/rtf_writer.cpp" \
    "$root/notepad/code_page.cpp" $qt -o "$out/rtf_reader_fuzz"
cp -n "$root"/../shared/corpus/rtf/files/*.rtf "$out/rtf-corpus/" 2>/dev/null || true
"$out/rtf_reader_fuzz" -max_total_time="${1:-60}" -max_len=65536 -timeout=10 \
    -rss_limit_mb=4096 "$out/rtf-corpus"
