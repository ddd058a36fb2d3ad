#!/usr/bin/env bash
# Runs the headless host with the Tubewright plug-in on a copy of the sample catalog, then the
# sample script with the probe plug-in, then its shell script (commands, menu, options page), and
# prints the transcripts and the plug-in's trace; then the piping and the pipeline samples with
# the plug-in's own probe; then the Extrafield plug-in on the sample attribute specification,
# with the report it writes.
# Usage: bash examples/run-sample.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run-sample.sh BUILD_DIR}
here="$(cd "$(dirname "$0")" && pwd)"
exec_status=0
build="$(cd "$build" && pwd)"
# The plug-in reads a copy of the catalog in a temporary home.
source "$here/sample-home.sh"
# The model file the script saves goes to the temporary home, beside a copy of the script.
cp "$here/scripts/sample.tws" "$home/"
cd "$home"
"$build/bin/twhost" --home "$home" --plugin "$build/lib/Tubewright.so" \
  --plugin "$build/lib/pf_probe.so" sample.tws || exec_status=$?
# The plug-in's shell: its commands, the menu and the options page.
cp "$here/scripts/shell.tws" "$home/"
echo "--- Tubewright shell"
"$build/bin/twhost" --home "$home" --lenient --plugin "$build/lib/Tubewright.so" \
  --plugin "$build/lib/pf_probe.so" shell.tws || true
echo "--- Tubewright trace"
cat "$home/catalog/trace.log" 2>/dev/null || echo "(no trace)"
# Piping objects made by the plug-in's probe: pipes and an elbow joined, an end lengthened, a
# label, a catalog component placed, the model saved and opened again.
cp "$here/scripts/piping.tws" "$home/"
echo "--- Piping"
"$build/bin/twhost" --home "$home" --plugin "$build/lib/Tubewright.so" \
  --plugin "$build/lib/tubewright_probe.so" piping.tws || exec_status=$?
# A pipeline drawn point by point with TW_CreatePipeline (the probe lists the network): two
# pipes and an elbow, a second pipeline continuing the first one's free end, the model saved and
# opened again. Its profile is a new one: the script types DN sizes, and the shell script's
# options page left the sizes shown as NPS in the other.
cp "$here/scripts/pipeline.tws" "$home/"
echo "--- Pipeline drawing"
"$build/bin/twhost" --home "$home" --profile "$home/pipeline-profile.txt" \
  --plugin "$build/lib/Tubewright.so" --plugin "$build/lib/tubewright_probe.so" pipeline.tws ||
  exec_status=$?
# The Extrafield plug-in with the probe plug-in: the sample attribute specification, values set
# and read back, and a report of them from a sample template.
cp -r "$here/extrafield" "$home/extrafield"
cp "$here/scripts/extrafield-sample.tws" "$home/"
echo "--- Extrafield"
"$build/bin/twhost" --home "$home" --plugin "$build/lib/Extrafield.so" \
  --plugin "$build/lib/pf_probe.so" extrafield-sample.tws || exec_status=$?
echo "--- items.csv"
cat "$home/items.csv" 2>/dev/null || echo "(no report)"
exit "$exec_status"
