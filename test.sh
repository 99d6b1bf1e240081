#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UBSan (in build-asan/) and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# Every include points down the layers (ARCHITECTURE.md).
scripts/check-layout.sh

# The parsers' fuzz targets need clang's libFuzzer; ctest runs them briefly.
fuzz_bin=""
if command -v clang++ >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKINETRA_FUZZ=ON -DKINETRA_TESTS=OFF >/dev/null
    cmake --build build-fuzz --parallel "$(nproc)" \
        --target fuzz_rtf_reader fuzz_swing_data fuzz_settings_file
    fuzz_bin="$PWD/build-fuzz/bin"
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKINETRA_SANITIZE=ON \
    -DKINETRA_FUZZ_BIN_DIR="$fuzz_bin" >/dev/null
cmake --build build-asan --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
ctest --output-on-failure --parallel "$(nproc)" "$@"
# Once more under a comma-decimal locale: files and exports must not change with it.
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --output-on-failure --parallel "$(nproc)" "$@"
