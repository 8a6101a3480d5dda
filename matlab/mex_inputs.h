// Input checks shared by the gateways. Each throws vorl::mexError (see
// mexStream.h) with the message given, so it must run inside run_gateway.
#pragma once

#include <climits>
#include <cmath>
#include <cstddef>
#include <string>

#include "mexStream.h"
#include "mex_host.h"

namespace vorl {

// Refuses what mxGetPr cannot be read as: anything but a real, dense,
// double array (int, single, logical, char, sparse, complex, cell, struct),
// and arrays whose row or column count does not fit an int.
inline void require_real_dense_double(const mxArray* a, const std::string& what) {
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a))
    throw mexError(what + " must be a real, dense double matrix");
  if (mxGetM(a) > static_cast<std::size_t>(INT_MAX) ||
      mxGetN(a) > static_cast<std::size_t>(INT_MAX))
    throw mexError(what + " is too large");
}

// Refuses index entries that are not finite whole numbers in 1..count, so
// that truncating them to 0-based ints and looking them up is safe.
inline void require_one_based_indices(const double* data, std::size_t entries, int count,
                                      const std::string& message) {
  for (std::size_t k = 0; k < entries; ++k) {
    const double x = data[k];
    // Written so that NaN fails too.
    if (!(x >= 1.0 && x <= static_cast<double>(count)) || std::floor(x) != x)
      throw mexError(message);
  }
}

}  // namespace vorl
