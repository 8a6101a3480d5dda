/*
 * Matrices and lists of rows become DMAT text through one shared path: each public overload ends
 * in write_columns, which prints the size line and then asks a callback for the entries, so it
 * needs no knowledge of how they are stored. Forms taking a file name make their own OutputFile
 * and commit it after a successful write; the form taking an OutputFile leaves the commit to its
 * caller.
 */
#include "vorl/writeDMAT.h"

#include <cstdio>

#include "vorl/message.h"

namespace vorl {

namespace {

OutputFile::Messages dmat_messages() {
  return {stderr, "IOError: writeDMAT() could not open %s...",
          "IOError: writeDMAT() could not write %s..."};
}

// Writes the header and every entry(i, j) in column-major order; true only
// when the whole file is written and closed.
template <typename Entry>
bool write_columns(OutputFile& out, int cols, int rows, const char* format, Entry entry) {
  return write_output(out, dmat_messages(), [&](std::FILE* file) {
    bool ok = std::fprintf(file, "%d %d\n", cols, rows) >= 0;
    for (int j = 0; j < cols && ok; ++j) {
      // For 3 rows and 2 columns the header is "2 3" and the entries follow as (0,0), (1,0),
      // (2,0), (0,1), (1,1), (2,1).
      for (int i = 0; i < rows && ok; ++i) ok = std::fprintf(file, format, entry(i, j)) >= 0;
    }
    return ok;
  });
}

template <typename Mat>
bool write_dense(OutputFile& out, const Mat& W) {
  // Int entries pass through double as well, which holds every 32-bit int exactly, so one format
  // serves both scalar types.
  return write_columns(out, static_cast<int>(W.cols()), static_cast<int>(W.rows()), "%0.17lg\n",
                       [&](int i, int j) { return static_cast<double>(W(i, j)); });
}

template <typename Mat>
bool write_dense(const std::string& file_name, const Mat& W) {
  OutputFile out(file_name);
  return write_dense(out, W) && out.commit();
}

}  // namespace

bool writeDMAT(const std::string file_name, const Eigen::MatrixXd& W) {
  return write_dense(file_name, W);
}

bool writeDMAT(const std::string file_name, const Eigen::MatrixXi& W) {
  return write_dense(file_name, W);
}

bool writeDMAT(const std::string file_name, const Eigen::VectorXd& W) {
  return write_dense(file_name, W);
}

bool writeDMAT(OutputFile& out, const Eigen::MatrixXi& W) { return write_dense(out, W); }

template <typename Scalar>
bool writeDMAT(const std::string file_name, const std::vector<std::vector<Scalar>> W) {
  const int rows = static_cast<int>(W.size());
  // The test keeps W[0] from being read on an empty list. Two empty rows give the header "0 2" and
  // no entries.
  const int cols = W.empty() ? 0 : static_cast<int>(W[0].size());
  for (int i = 0; i < rows; ++i) {
    if (static_cast<int>(W[i].size()) != cols) {
      message(stderr, "Error: writeDMAT() row %d of %d has %d entries, the first row %d...", i,
              rows, static_cast<int>(W[i].size()), cols);
      return false;
    }
  }
  OutputFile out(file_name);
  return write_columns(out, cols, rows, "%0.15lf\n",
                       [&](int i, int j) { return static_cast<double>(W[i][j]); }) &&
         out.commit();
}

template bool writeDMAT<double>(const std::string, const std::vector<std::vector<double>>);

}  // namespace vorl
