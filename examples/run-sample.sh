#!/usr/bin/env bash
# Runs the headless host on the sample script with the probe plug-in and prints its transcript.
# Usage: bash examples/run-sample.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run-sample.sh BUILD_DIR}
here="$(cd "$(dirname "$0")" && pwd)"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
exec_status=0
build="$(cd "$build" && pwd)"
# The model file the script saves goes to the temporary home, beside a copy of the script.
cp "$here/scripts/sample.tws" "$home/"
cd "$home"
"$build/bin/twhost" --home "$home" --plugin "$build/lib/pf_probe.so" sample.tws || exec_status=$?
exit "$exec_status"
