#!/usr/bin/env bash
# Runs the designer's sample: the headless host with the Tubewright and Extrafield plug-ins on a
# copy of the sample catalog and scripts/designer.tws, then prints what the designer sees (the
# notes of the script, each command's outcome, messages), the network before the save and after
# the reopen, and the bill of materials. Paths are relative to the sample's home.
# Usage: bash examples/run-designer.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run-designer.sh BUILD_DIR}
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$build" && pwd)"
source "$here/sample-home.sh"
cp "$here/scripts/designer.tws" "$home/"
cp -r "$here/extrafield" "$home/extrafield"
# The designer's settings: long-radius butt-welding elbows are the default elbow class.
printf '[Tubewright]\nAngleElementDefaultClass : string = "%s"\n' \
  "TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40" >"$home/profile.txt"
cd "$home"
status=0
"$build/bin/twhost" --home "$home" --plugin "$build/lib/Tubewright.so" \
  --plugin "$build/lib/Extrafield.so" --transcript transcript.txt designer.tws 2>errors.txt ||
  status=$?
# The transcript, readable: notes as they are, outcomes and messages indented, each listing of
# the document as the number of elements selected.
sed "s|$home/||g" transcript.txt | awk '
  function flush() { if (listed) printf "  %d of %d piping elements selected\n", selected, listed; listed = 0 }
  /^list [0-9]+ objects$/ { flush(); listed = $2; selected = 0; inList = 1; next }
  inList && /^  [0-9]+ #/ { if ($0 ~ / selected userdata/) selected++; next }
  { inList = 0; flush() }
  /^note "/ { sub(/^note "/, ""); sub(/"$/, ""); print; next }
  /^end / { printf "  %s: %s\n", $2, $3; next }
  /^msgbox / || /^write / || /^read [^ ]*\.3dm / { print "  " $0 }
  END { flush() }'
sed "s|$home/||g" errors.txt >&2
# Joined circles: the centres that two elements share, in the listings of the network's circles.
joined() {
  grep -o '([^)]*)' "$1" | tr -d '()' | awk -F, '{ printf "%.1f,%.1f,%.1f\n", $1, $2, $3 }' |
    sed 's/-0\.0/0.0/g' | sort | uniq -c | awk '$1 == 2 { n++ } END { print n + 0 }'
}
if [ -f network-before.txt ] && [ -f network-after.txt ]; then
  echo "pairs of joined circles: $(joined network-before.txt) before the save," \
    "$(joined network-after.txt) after the reopen"
  if cmp -s network-before.txt network-after.txt; then
    echo "the circles of every element are the same after the reopen"
  else
    echo "the circles differ after the reopen"
  fi
fi
echo "--- Bill of materials"
cat bom.txt 2>/dev/null || echo "(no bill of materials)"
exit "$status"
