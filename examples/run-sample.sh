#!/usr/bin/env bash
# Runs the headless host with the Tubewright plug-in on a copy of the sample catalog, then the
# sample script with the probe plug-in, and prints the transcript and the plug-in's trace.
# Usage: bash examples/run-sample.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run-sample.sh BUILD_DIR}
here="$(cd "$(dirname "$0")" && pwd)"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
exec_status=0
build="$(cd "$build" && pwd)"
# The plug-in writes its trace beside its configuration: it reads a copy of the catalog.
cp -r "$here/catalog" "$home/catalog"
export TubewrightConfig="$home/catalog/tubewright.cfg"
export TubewrightComponentIconPath="$home/catalog/icons"
export TubewrightComponentTreePath="$home/catalog"
export TubewrightIconPath="$home/catalog/icons"
# The model file the script saves goes to the temporary home, beside a copy of the script.
cp "$here/scripts/sample.tws" "$home/"
cd "$home"
"$build/bin/twhost" --home "$home" --plugin "$build/lib/Tubewright.so" \
  --plugin "$build/lib/pf_probe.so" sample.tws || exec_status=$?
echo "--- Tubewright trace"
cat "$home/catalog/trace.log" 2>/dev/null || echo "(no trace)"
exit "$exec_status"
