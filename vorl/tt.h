// Triangle-triangle adjacency: for every edge of every face, the face across
// it and the index of that edge within the neighbour.
#pragma once

#include <Eigen/Core>
#include <vector>

namespace vorl {

// Edge i of a face runs from corner i to corner (i + 1) mod c (c = F.cols()),
// so it is the edge opposite corner i + 2 of a triangle. This is not the
// numbering of all_edges.
//
// Appends one record [min(a, b), max(a, b), face, i] per edge of every face
// to TTT (normally empty on entry), then sorts the whole list
// lexicographically: records of one undirected edge end up adjacent, in
// ascending face order. V is not read.
template <typename DerivedV, typename DerivedF>
void tt_preprocess(const Eigen::PlainObjectBase<DerivedV>& V,
                   const Eigen::PlainObjectBase<DerivedF>& F, std::vector<std::vector<int>>& TTT);

// TT is #F x c: TT(f, i) is the face across edge i of face f, -1 where no
// other record shares the edge. Edge direction is ignored, so faces with
// inconsistent orientation are linked too. An edge with k >= 3 faces links
// each record to the next in sorted order and the last one back to its
// predecessor. TTT must be the sorted list tt_preprocess made from F.
template <typename DerivedF, typename DerivedTT>
void tt_extractTT(const Eigen::PlainObjectBase<DerivedF>& F,
                  const std::vector<std::vector<int>>& TTT, Eigen::PlainObjectBase<DerivedTT>& TT);

// TTi is #F x c: TTi(f, i) is the index, within face TT(f, i), of the edge
// shared with f; -1 where TT is -1.
template <typename DerivedF, typename DerivedTTi>
void tt_extractTTi(const Eigen::PlainObjectBase<DerivedF>& F,
                   const std::vector<std::vector<int>>& TTT,
                   Eigen::PlainObjectBase<DerivedTTi>& TTi);

// Preprocess and extract in one call. V is not read.
template <typename DerivedV, typename DerivedF, typename DerivedTT>
void tt(const Eigen::PlainObjectBase<DerivedV>& V, const Eigen::PlainObjectBase<DerivedF>& F,
        Eigen::PlainObjectBase<DerivedTT>& TT);

template <typename DerivedV, typename DerivedF, typename DerivedTT, typename DerivedTTi>
void tt(const Eigen::PlainObjectBase<DerivedV>& V, const Eigen::PlainObjectBase<DerivedF>& F,
        Eigen::PlainObjectBase<DerivedTT>& TT, Eigen::PlainObjectBase<DerivedTTi>& TTi);

}  // namespace vorl
