// One matrix row with a lexicographic order, so that rows can be sorted and
// made unique like scalars.
#pragma once

#include <Eigen/Core>

// T is Eigen::VectorXi or Eigen::VectorXd. Rows are compared entry by entry;
// the first unequal pair decides, and of two rows with an equal common prefix
// the shorter comes first. For double rows -0.0 equals 0.0, and a NaN entry
// is neither less than, greater than nor equal to anything (itself
// included), so a row holding NaN equals no row; vorl::sort still orders
// such rows consistently.
template <typename T>
class SortableRow {
 public:
  T data;

  SortableRow() {}
  SortableRow(const T& data) : data(data) {}

  bool operator<(const SortableRow& that) const {
    const Eigen::Index m = data.size() < that.data.size() ? data.size() : that.data.size();
    for (Eigen::Index i = 0; i < m; ++i) {
      if (!(data(i) == that.data(i))) return data(i) < that.data(i);
    }
    return data.size() < that.data.size();
  }

  bool operator==(const SortableRow& that) const {
    if (data.size() != that.data.size()) return false;
    for (Eigen::Index i = 0; i < data.size(); ++i) {
      if (!(data(i) == that.data(i))) return false;
    }
    return true;
  }

  bool operator!=(const SortableRow& that) const { return !(*this == that); }
};
