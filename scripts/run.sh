#!/usr/bin/env bash
# Builds the project (optimised) and runs the main job: the designer's sample, the headless host
# with the Tubewright and Extrafield plug-ins on the sample catalog and scripts/designer.tws,
# printing what it shows and the bill of materials.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${TW_RUN_BUILD:-build/run}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_HEADER_CHECK=OFF
cmake --build "$build" -j"$(nproc)"
if [ -x "$build/bin/twhost" ]; then
  exec bash examples/run-designer.sh "$build"
else
  exec "$build/bin/archive_demo"
fi
