#!/usr/bin/env python3
"""Writes the example inputs of `make run`: a low-poly UV sphere with three
holes (sphere-holes.obj) and a regular grid of query points around it
(grid.node). Run from anywhere; the files land beside this script."""
import math
import os

here = os.path.dirname(os.path.abspath(__file__))

slices, stacks = 12, 8
verts = [(0.0, 0.0, 1.0), (0.0, 0.0, -1.0)]
for i in range(1, stacks):
    t = math.pi * i / stacks
    for j in range(slices):
        p = 2 * math.pi * j / slices
        verts.append((math.sin(t) * math.cos(p), math.sin(t) * math.sin(p), math.cos(t)))


def ring(i, j):
    return 2 + i * slices + (j % slices)


faces = [(0, ring(0, j), ring(0, j + 1)) for j in range(slices)]
for i in range(stacks - 2):
    for j in range(slices):
        faces.append((ring(i, j), ring(i + 1, j), ring(i + 1, j + 1)))
        faces.append((ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)))
faces += [(1, ring(stacks - 2, j + 1), ring(stacks - 2, j)) for j in range(slices)]

# Three holes: one triangle near the top, a quad on the equator, a triangle
# near the bottom.
holes = {3, 12 + 2 * (3 * slices + 5), 12 + 2 * (3 * slices + 5) + 1, len(faces) - 4}
kept = [f for k, f in enumerate(faces) if k not in holes]

with open(os.path.join(here, "sphere-holes.obj"), "w") as out:
    out.write("# Unit UV sphere, %d x %d, with %d faces removed (three holes)\n"
              % (slices, stacks, len(holes)))
    for v in verts:
        out.write("v %.17g %.17g %.17g\n" % v)
    for f in kept:
        out.write("f %d %d %d\n" % (f[0] + 1, f[1] + 1, f[2] + 1))

n = 11
lo, hi = -1.5, 1.5
with open(os.path.join(here, "grid.node"), "w") as out:
    out.write("# %d^3 query points on a regular grid over [%g, %g]^3\n" % (n, lo, hi))
    out.write("%d 3 0 0\n" % (n ** 3))
    k = 0
    for i in range(n):
        for j in range(n):
            for l in range(n):
                c = [lo + (hi - lo) * s / (n - 1) for s in (i, j, l)]
                # Nudged off the grid planes so no point sits on a vertex.
                out.write("%d %.17g %.17g %.17g\n" % (k, c[0] + 0.013, c[1] + 0.007, c[2] + 0.003))
                k += 1
