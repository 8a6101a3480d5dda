/*
 * Gathers list entries by position into a new order, working from a private copy of the input.
 */
#include "vorl/reorder.h"

#include <Eigen/Core>

#include "vorl/SortableRow.h"

namespace vorl {

template <class T>
void reorder(const std::vector<T>& unordered, const std::vector<size_t>& index,
             std::vector<T>& ordered) {
  // The copy lets ordered and unordered be the same list.
  const std::vector<T> copy = unordered;
  // When both arguments are one list, a short index cuts off entries here that the loop may still
  // need; it reads them from copy.
  ordered.resize(index.size());
  // Entries (5, 7, 9) with index (2, 0, 0) give (9, 5, 5).
  for (size_t i = 0; i < index.size(); ++i) ordered[i] = copy[index[i]];
}

// The template body is visible only in this file, so another element type needs its own line here
// to link.
template void reorder<int>(const std::vector<int>&, const std::vector<size_t>&, std::vector<int>&);
template void reorder<double>(const std::vector<double>&, const std::vector<size_t>&,
                              std::vector<double>&);
template void reorder<SortableRow<Eigen::VectorXi>>(
    const std::vector<SortableRow<Eigen::VectorXi>>&, const std::vector<size_t>&,
    std::vector<SortableRow<Eigen::VectorXi>>&);
template void reorder<SortableRow<Eigen::VectorXd>>(
    const std::vector<SortableRow<Eigen::VectorXd>>&, const std::vector<size_t>&,
    std::vector<SortableRow<Eigen::VectorXd>>&);

}  // namespace vorl
