// Net oriented boundary of a triangle list.
#pragma once

#include <Eigen/Core>

// Edges of F, each undirected edge (smaller index, larger index) counted +1
// for every traversal from the smaller to the larger index and -1 otherwise.
// E lists, in ascending key order, k copies of (x, y) for a net count k > 0
// and |k| copies of (y, x) for k < 0; edges whose traversals cancel are left
// out. So an edge used by two oppositely oriented faces vanishes, an edge of
// a duplicated face appears twice, and a face with two equal corners x leaves
// the zero-length edge (x, x). E is #E x 2; a closed, consistently oriented
// or empty F gives 0 x 2.
void exterior_edges(const Eigen::MatrixXi& F, Eigen::MatrixXi& E);
Eigen::MatrixXi exterior_edges(const Eigen::MatrixXi& F);
