// Reading the sparse inputs of the brindle gateway from their compressed
// columns: for each column j, the stored entries jc[j] .. jc[j+1]-1 with row
// indices ir[] and values pr[]. The host's arrays are checked before any
// index is used, so a malformed matrix is refused instead of read out of
// bounds. Index is the host's index type (signed in Octave, unsigned in
// MATLAB).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "matlab/mexStream.h"

namespace brindle_sparse {

// Throws vorl::mexError naming `which` ("Fifth", "Sixth") unless the column
// starts begin at 0, never decrease and end within nzmax slots, and every
// stored row index lies in 0..rows-1.
template <class Index>
void check(const char* which, long long rows, long long cols, const Index* ir, const Index* jc,
           long long nzmax) {
  const std::string name = which;
  if (cols == 0) return;
  if (jc == nullptr) throw vorl::mexError(name + " argument has no column starts");
  if (static_cast<long long>(jc[0]) != 0)
    throw vorl::mexError(name + " argument has column starts that do not begin at 0");
  for (long long j = 0; j < cols; ++j) {
    if (static_cast<long long>(jc[j + 1]) < static_cast<long long>(jc[j]))
      throw vorl::mexError(name + " argument has decreasing column starts");
  }
  const long long stored = static_cast<long long>(jc[cols]);
  if (stored > nzmax)
    throw vorl::mexError(name + " argument stores more entries than it has room for");
  if (stored > 0 && ir == nullptr) throw vorl::mexError(name + " argument has no row indices");
  for (long long k = 0; k < stored; ++k) {
    const long long i = static_cast<long long>(ir[k]);
    if (i < 0 || i >= rows) throw vorl::mexError(name + " argument has a row index out of range");
  }
}

// The smoothness weights of a checked E x E matrix: key (i, j) for every
// stored entry of column j at row i, in storage order. An explicitly stored
// zero is a weight of 0.0; an entry stored twice is refused.
template <class Index>
std::map<std::pair<int, int>, double> smoothness(int E, const double* pr, const Index* ir,
                                                 const Index* jc) {
  std::map<std::pair<int, int>, double> SmoothnessTerm;
  for (int j = 0; j < E; ++j) {
    for (long long k = static_cast<long long>(jc[j]); k < static_cast<long long>(jc[j + 1]); ++k) {
      const int i = static_cast<int>(ir[k]);
      if (SmoothnessTerm.count(std::pair<int, int>(i, j)) != 0)
        throw vorl::mexError("SmoothnessTerm.count(std::pair<int,int>(i,j))==0");
      SmoothnessTerm.emplace(std::pair<int, int>(i, j), pr[k]);
    }
  }
  return SmoothnessTerm;
}

// The data costs of a checked E x 2 matrix: column 0 the inside costs,
// column 1 the outside costs; an entry not stored is 0.
template <class Index>
void dataCosts(int E, const double* pr, const Index* ir, const Index* jc,
               std::vector<double>& dataTermOutside, std::vector<double>& dataTermInside) {
  dataTermOutside.assign(static_cast<std::size_t>(E), 0.0);
  dataTermInside.assign(static_cast<std::size_t>(E), 0.0);
  for (int column = 0; column < 2; ++column) {
    std::vector<double>& costs = column == 0 ? dataTermInside : dataTermOutside;
    for (long long k = static_cast<long long>(jc[column]);
         k < static_cast<long long>(jc[column + 1]); ++k)
      costs[static_cast<std::size_t>(ir[k])] = pr[k];
  }
}

}  // namespace brindle_sparse
