#!/usr/bin/env bash
# The main job on shipped data: winding numbers of a point set against a mesh
# with holes. The result lands beside the points, in the build tree.
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/gyvel/gyvel" ]; then
  echo "run-example: the gyvel program is not built yet; everything else was built." >&2
  exit 1
fi
src=$(cd "$(dirname "$0")/.." && pwd)
out="$build/example"
mkdir -p "$out"
# gyvel writes its result beside the points file: copy the points into the
# build tree so the source tree stays clean.
cp "$src/examples/grid.node" "$out/grid.node"
"$build/gyvel/gyvel" "$src/examples/sphere-holes.obj" "$out/grid.node"
result="$out/grid.dmat"
# Unnormalised values: 4*pi inside the sphere, 0 far outside, fractions near
# the holes. Points inside this holed sphere get less than 4*pi (most 0.95 to
# 0.99 of it), so, as generalized winding numbers are read, a point is inside
# where w/4pi > 0.5.
awk 'NR == 1 { next }
     { if ($1 / (16 * atan2(1, 1)) > 0.5) inside++; else outside++ }
     END { printf "run-example: %d points: %d inside (w/4pi > 0.5), %d outside (w/4pi <= 0.5)\n", NR - 1, inside, outside }' "$result"
echo "run-example: winding numbers of $out/grid.node against examples/sphere-holes.obj are in $result"
