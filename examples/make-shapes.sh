#!/usr/bin/env bash
# Makes the shape file of every sample component: runs scripts/shapes.tws in the headless host
# with the Tubewright plug-in and its probe on a copy of the sample catalog, then puts the files
# it exported under catalog/components/FAMILY/ (existing ones replaced).
# Usage: bash examples/make-shapes.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: make-shapes.sh BUILD_DIR}
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$build" && pwd)"
source "$here/sample-home.sh"
cp "$here/scripts/shapes.tws" "$home/"
cd "$home"
# One folder per family, as the script exports into them.
sed -n 's/^-_Export .*"shapes\/\(.*\)\/[^/]*\.3dm".*$/\1/p' shapes.tws | sort -u | while read -r family; do
  mkdir -p "shapes/$family"
done
"$build/bin/twhost" --home "$home" --plugin "$build/lib/Tubewright.so" \
  --plugin "$build/lib/tubewright_probe.so" shapes.tws
(cd shapes && find . -name '*.3dm' -print) | while read -r file; do
  mkdir -p "$here/catalog/components/$(dirname "$file")"
  cp "shapes/$file" "$here/catalog/components/$file"
  echo "made catalog/components/${file#./}"
done
