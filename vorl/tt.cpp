/*
 * Builds face adjacency by sorting edge records instead of searching for neighbours. Preprocessing
 * turns each face edge into a record that starts with its two vertices in ascending order, and
 * sorting brings the records of a shared edge together. The extraction functions then compare each
 * record with the next one and link the two faces when the vertices match. The tt functions run
 * these steps in that order over a list of their own.
 */
#include "vorl/tt.h"

#include <algorithm>

namespace vorl {

template <typename DerivedV, typename DerivedF>
void tt_preprocess(const Eigen::PlainObjectBase<DerivedV>& /*V*/,
                   const Eigen::PlainObjectBase<DerivedF>& F, std::vector<std::vector<int>>& TTT) {
  const Eigen::Index c = F.cols();
  // Records already in TTT are kept and sorted together with the new ones, so the reservation
  // counts them too.
  TTT.reserve(TTT.size() + F.rows() * c);
  for (Eigen::Index f = 0; f < F.rows(); ++f) {
    for (Eigen::Index i = 0; i < c; ++i) {
      const int a = F(f, i);
      const int b = F(f, (i + 1) % c);
      // The smaller vertex goes first so that both directions of an edge give the same key. Face 0
      // with corners (5, 2, 7) yields {2, 5, 0, 0}, {2, 7, 0, 1} and, wrapping round to corner 0,
      // {5, 7, 0, 2}.
      TTT.push_back({std::min(a, b), std::max(a, b), static_cast<int>(f), static_cast<int>(i)});
    }
  }
  // Vectors compare element by element, so the vertex pair decides first and the face index only
  // orders records of the same edge.
  std::sort(TTT.begin(), TTT.end());
}

template <typename DerivedF, typename DerivedTT>
void tt_extractTT(const Eigen::PlainObjectBase<DerivedF>& F,
                  const std::vector<std::vector<int>>& TTT, Eigen::PlainObjectBase<DerivedTT>& TT) {
  // Entries that no pair below overwrites keep -1, which marks a border edge.
  TT.setConstant(F.rows(), F.cols(), -1);
  // Written as j + 1 < size because size() is unsigned: size() - 1 would wrap round to a huge
  // value for an empty list.
  for (size_t j = 0; j + 1 < TTT.size(); ++j) {
    const std::vector<int>& r = TTT[j];
    const std::vector<int>& s = TTT[j + 1];
    if (r[0] == s[0] && r[1] == s[1]) {
      // Records {2, 5, 0, 0} and {2, 5, 3, 1} give TT(0, 0) = 3 and TT(3, 1) = 0. If a third
      // record {2, 5, 4, 2} follows, the next step overwrites TT(3, 1) with 4 and sets TT(4, 2) =
      // 3, while TT(0, 0) stays 3.
      TT(r[2], r[3]) = s[2];
      TT(s[2], s[3]) = r[2];
    }
  }
}

template <typename DerivedF, typename DerivedTTi>
void tt_extractTTi(const Eigen::PlainObjectBase<DerivedF>& F,
                   const std::vector<std::vector<int>>& TTT,
                   Eigen::PlainObjectBase<DerivedTTi>& TTi) {
  TTi.setConstant(F.rows(), F.cols(), -1);
  // This walk must visit the pairs in the same order as tt_extractTT. On edges with three or more
  // faces later pairs overwrite earlier ones, and TTi matches TT only if both keep the same pair.
  for (size_t j = 0; j + 1 < TTT.size(); ++j) {
    const std::vector<int>& r = TTT[j];
    const std::vector<int>& s = TTT[j + 1];
    if (r[0] == s[0] && r[1] == s[1]) {
      // For the records {2, 5, 0, 0} and {2, 5, 3, 1} this sets TTi(0, 0) = 1 and TTi(3, 1) = 0.
      TTi(r[2], r[3]) = s[3];
      TTi(s[2], s[3]) = r[3];
    }
  }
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
  // Both extractions only read the sorted list, so one preprocessing pass serves them both.
  tt_extractTT(F, TTT, TT);
  tt_extractTTi(F, TTT, TTi);
}

using Eigen::MatrixXd;
using Eigen::MatrixXi;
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
