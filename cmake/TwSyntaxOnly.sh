#!/bin/sh
# Compiler launcher of the header check: runs the compile command for its diagnostics only and
# leaves an empty object file in place of the object, so the build tool takes the step as done.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only || exit
[ -z "$out" ] || : >"$out"
