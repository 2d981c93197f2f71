#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (Debug, into build-asan/) and runs the tests
# there. A use after free, a buffer overflow, a leak or undefined behaviour
# stops the test that hit it, and the run fails.
#
# QUELLORA_SANITIZE_LABELS chooses the ctest labels to run (a regular
# expression; default: every test).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD/.." CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# With the precompiled header, as the release build: without it every file
# parses the Qt headers anew, in the slowest part of the test command.
# Configured every time (it is quick), so an older build-asan/ gets the
# setting too.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUELLORA_BENCH=OFF -DQUELLORA_PCH=ON \
  -DCMAKE_CXX_FLAGS="$flags"
cmake --build build-asan -j"$jobs"

export QT_QPA_PLATFORM=offscreen
# Leaks are reported when a test ends; the suppressions cover only leaks
# inside system libraries that this program cannot free.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
labels=(${QUELLORA_SANITIZE_LABELS:+-L "$QUELLORA_SANITIZE_LABELS"})
# The server-store runs (label pg) repeat the same code on another engine,
# and the package test (label package) ships no sanitizer build;
# the release run has them.
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE 'pg|package' "${labels[@]}"
