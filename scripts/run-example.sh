#!/usr/bin/env bash
# The main job on shipped data: winding numbers of a point set against a mesh
# with holes. The result lands beside the points, in the build tree.
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/gyvel/gyvel" ]; then
  echo "run-example: the gyvel program is not built yet; everything else was built." >&2
  exit 0
fi
