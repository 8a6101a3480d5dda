// Applying a permutation to a list.
#pragma once

#include <cstddef>
#include <vector>

namespace vorl {

// ordered[i] = unordered[index[i]] for every i < #index; ordered gets #index
// entries. index may repeat or skip positions but every entry must be below
// #unordered (not checked). ordered may be unordered itself.
// T = int, double, SortableRow<Eigen::VectorXi>, SortableRow<Eigen::VectorXd>.
template <class T>
void reorder(const std::vector<T>& unordered, const std::vector<size_t>& index,
             std::vector<T>& ordered);

}  // namespace vorl
