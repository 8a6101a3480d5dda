// One step of 1-to-4 midpoint subdivision of a triangle mesh.
#pragma once

#include <Eigen/Core>

namespace vorl {

// NV is (#V + #E) x V.cols(): V's rows first, unchanged, then one new vertex
// per edge at its midpoint, shared by the faces that the adjacency of
// vorl::tt links across that edge (an edge with three or more faces gets
// more than one). NF is 4*#F x 3: rows 4i..4i+3 replace face i by its three
// corner triangles (in corner order) and the middle one third, all with the
// parent's orientation. F must have three columns; NV and NF must be other
// objects than V and F.
template <typename DerivedV, typename DerivedF, typename DerivedNV, typename DerivedNF>
void upsample(const Eigen::PlainObjectBase<DerivedV>& V, const Eigen::PlainObjectBase<DerivedF>& F,
              Eigen::PlainObjectBase<DerivedNV>& NV, Eigen::PlainObjectBase<DerivedNF>& NF);

// The same, replacing V and F by the subdivided mesh.
void upsample(Eigen::MatrixXd& V, Eigen::MatrixXi& F);

}  // namespace vorl
