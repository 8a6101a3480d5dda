// Per-face unit normals.
#pragma once

#include <Eigen/Core>

namespace vorl {

// N is #F x 3; row i is the unit normal of face i, the cross product of
// V(b) - V(a) and V(c) - V(a) for corners a, b, c divided by its length
// sqrt((nz^2 + ny^2) + nx^2). A face whose cross product is zero (a repeated
// corner, collinear corners) gets NaN in all three components. V and F need
// at least three columns. Runs as one OpenMP parallel region over the faces
// (static schedule, default team); each row is written by one thread.
// Instantiated for MatrixXd, MatrixXi, MatrixXd and for the row-major
// Matrix<double, Dynamic, 3, RowMajor> with Matrix<unsigned, Dynamic, Dynamic,
// RowMajor> faces.
template <typename DerivedV, typename DerivedF, typename DerivedN>
void per_face_normals(const Eigen::PlainObjectBase<DerivedV>& V,
                      const Eigen::PlainObjectBase<DerivedF>& F,
                      Eigen::PlainObjectBase<DerivedN>& N);

}  // namespace vorl
