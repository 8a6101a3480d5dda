/*
 * Builds face adjacency by sorting instead of hashing: each face edge becomes a four-int record
 * that starts with its two vertex indices in ascending order, so one sort brings the records of a
 * shared edge together. A single pass over neighbouring records then writes each side's face, or
 * its edge number, into the other side's slot. The two extractors share that pass and differ only
 * in the field they copy. Both need the sorted list built from the same F, and the tt overloads
 * build it once and pass it on.
 */
#include "vorl/tt.h"

#include <algorithm>

namespace vorl {

template <typename DerivedV, typename DerivedF>
void tt_preprocess(const Eigen::PlainObjectBase<DerivedV>& /*V*/,
                   const Eigen::PlainObjectBase<DerivedF>& F, std::vector<std::vector<int>>& TTT) {
  const Eigen::Index c = F.cols();
  // The current size is added because records are appended to whatever TTT already holds.
  TTT.reserve(TTT.size() + F.rows() * c);
  for (Eigen::Index f = 0; f < F.rows(); ++f) {
    for (Eigen::Index i = 0; i < c; ++i) {
      const int a = F(f, i);
      // The modulo closes the loop: with c = 3, edge 2 runs from corner 2 back to corner 0.
      const int b = F(f, (i + 1) % c);
      // Ordering the endpoints gives both directions one key. For faces (0,1,2) and (2,1,3), edge
      // 1 of face 0 gives [1,2,0,1] and edge 0 of face 1 gives [1,2,1,0].
      TTT.push_back({std::min(a, b), std::max(a, b), static_cast<int>(f), static_cast<int>(i)});
    }
  }
  // Vectors compare lexicographically, so the edge key decides first, then face, then edge number;
  // the order is therefore fully determined by F when TTT starts empty.
  std::sort(TTT.begin(), TTT.end());
}

namespace {

// Fields of a record after its edge key.
constexpr int kFace = 2;
constexpr int kEdgeIndex = 3;

// Fills out (#F x c, -1 where unlinked): of every two consecutive records
// of one undirected edge, each side gets `field` of the other. Later pairs
// of an edge with three or more records overwrite earlier ones, so the walk
// order is part of the result. Records are read in place, never copied.
template <typename DerivedF, typename DerivedOut>
void link_consecutive(const Eigen::PlainObjectBase<DerivedF>& F,
                      const std::vector<std::vector<int>>& TTT, int field,
                      Eigen::PlainObjectBase<DerivedOut>& out) {
  // Sizes out as well as filling it, so boundary edges, which the loop never writes, stay -1. F
  // supplies only the shape here.
  out.setConstant(F.rows(), F.cols(), -1);
  // Written as j + 1 < size because size() - 1 would wrap around on an empty list.
  for (size_t j = 0; j + 1 < TTT.size(); ++j) {
    const std::vector<int>& r = TTT[j];
    const std::vector<int>& s = TTT[j + 1];
    // Only the key is compared, so a face that contains the same edge twice can be linked to
    // itself.
    if (r[0] == s[0] && r[1] == s[1]) {
      // With [1,2,0,1] and [1,2,1,0], the face field gives out(0,1) = 1 and out(1,0) = 0. For
      // three records A, B, C of one edge, B first gets A and then C, while A keeps B and C gets
      // B.
      out(r[kFace], r[kEdgeIndex]) = s[field];
      out(s[kFace], s[kEdgeIndex]) = r[field];
    }
  }
}

}  // namespace

template <typename DerivedF, typename DerivedTT>
void tt_extractTT(const Eigen::PlainObjectBase<DerivedF>& F,
                  const std::vector<std::vector<int>>& TTT, Eigen::PlainObjectBase<DerivedTT>& TT) {
  link_consecutive(F, TTT, kFace, TT);
}

template <typename DerivedF, typename DerivedTTi>
void tt_extractTTi(const Eigen::PlainObjectBase<DerivedF>& F,
                   const std::vector<std::vector<int>>& TTT,
                   Eigen::PlainObjectBase<DerivedTTi>& TTi) {
  // Same walk as for TT, so where pairs overwrite each other both matrices end up describing the
  // same neighbour.
  link_consecutive(F, TTT, kEdgeIndex, TTi);
}

template <typename DerivedV, typename DerivedF, typename DerivedTT>
void tt(const Eigen::PlainObjectBase<DerivedV>& V, const Eigen::PlainObjectBase<DerivedF>& F,
        Eigen::PlainObjectBase<DerivedTT>& TT) {
  std::vector<std::vector<int>> TTT;
  tt_preprocess(V, F, TTT);
  tt_extractTT(F, TTT, TT);
}

template <typename DerivedV, typename DerivedF, typename DerivedTT, typename DerivedTTi>
void tt(const Eigen::PlainObjectBase<DerivedV>& V, const Eigen::PlainObjectBase<DerivedF>& F,
        Eigen::PlainObjectBase<DerivedTT>& TT, Eigen::PlainObjectBase<DerivedTTi>& TTi) {
  std::vector<std::vector<int>> TTT;
  tt_preprocess(V, F, TTT);
  tt_extractTT(F, TTT, TT);
  tt_extractTTi(F, TTT, TTi);
}

using Eigen::MatrixXd;
using Eigen::MatrixXi;
// The templates are defined in this source file, so other sources can link only against the type
// combinations instantiated here.
template void tt_preprocess<MatrixXd, MatrixXi>(const Eigen::PlainObjectBase<MatrixXd>&,
                                                const Eigen::PlainObjectBase<MatrixXi>&,
                                                std::vector<std::vector<int>>&);
template void tt_preprocess<MatrixXi, MatrixXi>(const Eigen::PlainObjectBase<MatrixXi>&,
                                                const Eigen::PlainObjectBase<MatrixXi>&,
                                                std::vector<std::vector<int>>&);
template void tt_extractTT<MatrixXi, MatrixXi>(const Eigen::PlainObjectBase<MatrixXi>&,
                                               const std::vector<std::vector<int>>&,
                                               Eigen::PlainObjectBase<MatrixXi>&);
template void tt_extractTTi<MatrixXi, MatrixXi>(const Eigen::PlainObjectBase<MatrixXi>&,
                                                const std::vector<std::vector<int>>&,
                                                Eigen::PlainObjectBase<MatrixXi>&);
template void tt<MatrixXd, MatrixXi, MatrixXi>(const Eigen::PlainObjectBase<MatrixXd>&,
                                               const Eigen::PlainObjectBase<MatrixXi>&,
                                               Eigen::PlainObjectBase<MatrixXi>&);
template void tt<MatrixXi, MatrixXi, MatrixXi>(const Eigen::PlainObjectBase<MatrixXi>&,
                                               const Eigen::PlainObjectBase<MatrixXi>&,
                                               Eigen::PlainObjectBase<MatrixXi>&);
template void tt<MatrixXd, MatrixXi, MatrixXi, MatrixXi>(const Eigen::PlainObjectBase<MatrixXd>&,
                                                         const Eigen::PlainObjectBase<MatrixXi>&,
                                                         Eigen::PlainObjectBase<MatrixXi>&,
                                                         Eigen::PlainObjectBase<MatrixXi>&);
template void tt<MatrixXi, MatrixXi, MatrixXi, MatrixXi>(const Eigen::PlainObjectBase<MatrixXi>&,
                                                         const Eigen::PlainObjectBase<MatrixXi>&,
                                                         Eigen::PlainObjectBase<MatrixXi>&,
                                                         Eigen::PlainObjectBase<MatrixXi>&);

}  // namespace vorl
