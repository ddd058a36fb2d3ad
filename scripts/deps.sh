#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; packages given as
# arguments are added to them.
set -euo pipefail
pkgs=(g++ cmake ninja-build git clang-format
      libboost-dev libboost-filesystem-dev libboost-system-dev libboost-program-options-dev
      libboost-regex-dev libboost-serialization-dev libboost-date-time-dev libboost-iostreams-dev
      libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libisal-dev clang-14 libclang-rt-14-dev "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
