#!/usr/bin/env bash
# Installs what is missing, builds everything (benchmarks and tools too) and runs every test;
# then the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan),
# and a short run of each fuzz target (build-fuzz, with clang's libFuzzer when clang is there).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
step() { echo "== $1 ($(date +%T))"; }

step "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
step "tests"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600

step "core tests under the sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELLA_SANITIZE=ON >/dev/null
cmake --build build-asan --parallel "$jobs" --target tests_platform tests_base tests_model tests_infra
ctest --test-dir build-asan -L core --output-on-failure --parallel "$jobs" --timeout 600

step "fuzz targets"
fuzz_compiler=()
command -v clang++ >/dev/null && fuzz_compiler=(-DCMAKE_CXX_COMPILER=clang++)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELLA_SANITIZE=ON -DKORVELLA_FUZZ=ON \
  "${fuzz_compiler[@]}" >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzz_targets
ctest --test-dir build-fuzz -L fuzz --output-on-failure --parallel "$jobs" --timeout 600
step "done"
