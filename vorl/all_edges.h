// Directed edges of triangles and oriented faces of tetrahedra.
#pragma once

#include <Eigen/Core>

// The same source is also compiled outside the vorl namespace into a
// relocatable object of its own (defining VORL_ALL_EDGES_GLOBAL).
#ifdef VORL_ALL_EDGES_GLOBAL
#define VORL_ALL_EDGES_BEGIN
#define VORL_ALL_EDGES_END
#else
#define VORL_ALL_EDGES_BEGIN namespace vorl {
#define VORL_ALL_EDGES_END }
#endif

VORL_ALL_EDGES_BEGIN

// Every edge of every element, with the orientation the element gives it, in
// blocks by the opposite corner (faces in input order within a block).
//
// Triangles (3 columns): E is 3*#F x 2; row k*#F + i is the edge of face i
// opposite corner k, from corner k+1 to corner k+2 (mod 3).
// Tetrahedra (4 columns): E is 4*#F x 3; row k*#F + i is the triangle of
// tetrahedron i opposite corner k; the four faces are oriented alike, facing
// outward when (v1 - v0) x (v2 - v0) . (v3 - v0) < 0.
// Nothing is sorted or merged: an edge shared by two faces appears twice.
// Any other column count lists nothing: E becomes 0 x 0.
void all_edges(const Eigen::MatrixXi& F, Eigen::MatrixXi& E);

VORL_ALL_EDGES_END
