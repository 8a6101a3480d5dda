// Exact self-intersection search and repair of a triangle mesh.
#pragma once

#include <Eigen/Core>

#include "skorrel/SkorrelParam.h"

// Finds every pair of faces of (V, F) that intersect other than along a
// shared edge, with exact arithmetic, and re-triangulates every face that takes
// part in such a pair so that the intersection points and segments become
// vertices and edges of the new triangles.
//
// V is #V x 3, F is #F x 3 with 0-based indices into V; columns of V past
// the third (an OBJ vertex's colour) are ignored, and VV has three. Faces
// whose indices are out of range, whose corners are not finite or are
// collinear (a repeated index included) are reported on standard error and
// take no part in the search; they are kept as they are.
//
// Outputs (resized here):
//   VV  V, then one row per new vertex (exact position rounded toward zero)
//   FF  the faces of F that take part in no pair, in their order, then the
//       new triangles of each offending face, in the order the faces were
//       first found
//   IF  #pairs x 2, the two faces of each pair in the order they were found
// With params.skip_remeshing VV and FF are left untouched and only IF is
// written. Exceptions of the geometry library pass through.
void skorrel(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, const SkorrelParam& params,
             Eigen::MatrixXd& VV, Eigen::MatrixXi& FF, Eigen::MatrixXi& IF);
