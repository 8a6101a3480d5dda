// Boundary cap: a fan of triangles with the same oriented boundary as a
// triangle list.
#pragma once

#include <Eigen/Core>

// The cap of F: one triangle (c, s, d) for every row (s, d) of
// exterior_edges(F) that does not touch the fan centre c. The cap has the
// same net oriented boundary as F (up to zero-length edges at c), so F
// together with the reversed cap has none, and outside the convex hull of
// F's vertices both give the same winding number.
//
// The centre is the start vertex of a boundary edge picked with one rand()
// draw; closed or empty input draws nothing and gives a 0 x F.cols() cap. A
// boundary whose every edge touches the centre gives a 0 x 0 cap.
void tesselate_boundary(const Eigen::MatrixXi& F, Eigen::MatrixXi& cap);
Eigen::MatrixXi tesselate_boundary(const Eigen::MatrixXi& F);

// The same cap from E = exterior_edges(F) and cols = F.cols(), with the same
// single rand() draw when E is not empty: for a caller that counts the edges
// of many face lists first and takes the draws afterwards, in an order of
// its own.
void cap_from_edges(const Eigen::MatrixXi& E, Eigen::Index cols, Eigen::MatrixXi& cap);

// Row of the boundary edge whose start is the fan centre, for a draw r in
// 0 .. 2147483647 and edge_count > 0 boundary edges: (r / 2147483647) *
// edge_count truncated, with the maximal draw, which would land one past the
// end, taking the last edge. Always in 0 .. edge_count - 1.
int fan_centre_index(int r, int edge_count);
