// Merging coincident vertices and renumbering faces to match.
#pragma once

#include <Eigen/Core>

namespace vorl {

// Groups the rows of V and keeps one row per group, in ascending
// lexicographic order of the compared rows (x, then y, then z):
// - epsilon > 0: rows whose coordinates, divided by 10 * epsilon and rounded
//   half away from zero, agree entry by entry (cells 10 * epsilon wide, their
//   boundaries at odd multiples of 5 * epsilon; a coordinate on a boundary
//   goes to the cell farther from zero). Nearby rows on either side of a
//   boundary stay apart; nothing is averaged.
// - otherwise (zero, negative, NaN): rows that compare equal entry by entry,
//   -0.0 equal to 0.0.
// SV.row(g) = V.row(SVI(g)), the group's representative; SVJ(i) is the group
// of row i, so SVJ(SVI(g)) == g. A row holding NaN is a group of its own.
// SV must not be V.
void remove_duplicate_vertices(const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
                               const double epsilon, Eigen::PlainObjectBase<Eigen::MatrixXd>& SV,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVI,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVJ);

// As above, and SF = F with every index i replaced by SVJ(i). Faces are
// neither removed nor reordered, so a face whose corners merge keeps the
// repeated index. Entries of F must be rows of V (not checked). SF may be F.
void remove_duplicate_vertices(const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
                               const Eigen::PlainObjectBase<Eigen::MatrixXi>& F,
                               const double epsilon, Eigen::PlainObjectBase<Eigen::MatrixXd>& SV,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVI,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVJ,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SF);

}  // namespace vorl
