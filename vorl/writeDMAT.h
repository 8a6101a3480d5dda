// Writer of ASCII DMAT matrix files.
#pragma once

#include <Eigen/Core>
#include <string>
#include <vector>

#include "vorl/OutputFile.h"

namespace vorl {

// Writes W as DMAT: a line "columns rows", then every entry on its own line,
// column by column, as "%0.17lg" (17 significant digits, shortest of fixed
// and exponent notation; ints print as integers). A vector is one column.
// Returns true only when the whole file was written and closed; a failed
// open, write or close prints an "IOError: writeDMAT() ..." message (no line
// end) on standard error and returns false, the target holding what it held
// before (see OutputFile).
bool writeDMAT(const std::string file_name, const Eigen::MatrixXd& W);
bool writeDMAT(const std::string file_name, const Eigen::MatrixXi& W);
bool writeDMAT(const std::string file_name, const Eigen::VectorXd& W);

// The int matrix written and closed into out but not committed, for a file
// that is one of several outputs put in place together (commit_all).
bool writeDMAT(OutputFile& out, const Eigen::MatrixXi& W);

// List form: one inner vector per row, entries as "%0.15lf". The column count
// is the length of the first row; an empty list writes "0 0". A list whose
// rows differ in length is refused before the file is opened (message on
// standard error, false). Instantiated for double.
template <typename Scalar>
bool writeDMAT(const std::string file_name, const std::vector<std::vector<Scalar>> W);

}  // namespace vorl
