// Brute-force generalized winding numbers over raw column-major arrays.
//
// Entry (i, c) of an r-row matrix lies at position i + c*r. Index entries are
// 0-based vertex rows; double entries are truncated toward zero when read
// (2.9 addresses vertex 2). Indices must lie in 0..n-1: nothing checks them,
// so callers holding user data validate first.
//
// Results are unnormalised: a point enclosed once by a closed mesh whose
// triangles face outwards gets 4*pi, a point inside a counter-clockwise
// polygon gets -2*pi, a point outside gets 0 (up to rounding). W[j] is
// overwritten; W must not overlap V, F or O. Nothing is allocated.
//
// Every W[j] is the sum of its element terms in element order 0..m-1 on any
// number of threads, so results are bit-identical whatever the team size.
// Calls with at most 1000 elements or a single point run on the calling
// thread alone; the hierarchy relies on that to query from its own loops.
#pragma once

// 3D: F is m x 3 triangles, V is n x 3, O is no x 3. Each triangle adds the
// signed solid angle it subtends at the point (positive behind the
// triangle, whose normal is (V1-V0) x (V2-V0)). Instantiated for int and
// double index entries; both give the same bits.
template <typename Index>
void gyvel_3(const double* V, int n, const Index* F, int m, const double* O, int no, double* W);

// 2D: F is m x 2 directed edges, V is n x 2, O is no x 2. Each edge adds
// minus the counter-clockwise angle it subtends at the point. Instantiated
// for double index entries.
template <typename Index>
void gyvel_2(const double* V, int n, const Index* F, int m, const double* O, int no, double* W);
