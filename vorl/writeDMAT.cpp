/*
 * Writes matrices and nested lists as DMAT text. Each public form reduces its input to a size, a
 * number format and an accessor, and write_columns does all the file work, committing the output
 * only after a successful close.
 */
#include "vorl/writeDMAT.h"

#include <cstdio>

#include "vorl/OutputFile.h"
#include "vorl/message.h"

namespace vorl {

namespace {

// Writes the header and every entry(i, j) in column-major order; true only
// when the whole file is in place, and otherwise the target as it was.
template <typename Entry>
bool write_columns(const std::string& file_name, int cols, int rows, const char* format,
                   Entry entry) {
  OutputFile out(file_name);
  FILE* file = out.open() ? fopen(out.path().c_str(), "w") : nullptr;
  if (file == nullptr) {
    message(stderr, "IOError: writeDMAT() could not open %s...", file_name.c_str());
    return false;
  }
  // Columns come first: {{1, 2}, {3, 4}, {5, 6}} gives "2 3", followed by 1, 3, 5, 2, 4, 6.
  bool ok = fprintf(file, "%d %d\n", cols, rows) >= 0;
  for (int j = 0; j < cols && ok; ++j) {
    // entry must return a double, since fprintf cannot convert an argument to suit the format.
    for (int i = 0; i < rows && ok; ++i) ok = fprintf(file, format, entry(i, j)) >= 0;
  }
  ok = !ferror(file) && ok;
  // fclose stands before && so that the file is closed even after a failed write. It also flushes
  // buffered data, so an error may first show here.
  ok = fclose(file) == 0 && ok;
  ok = ok && out.commit();
  if (!ok) message(stderr, "IOError: writeDMAT() could not write %s...", file_name.c_str());
  return ok;
}

template <typename Mat>
bool write_dense(const std::string& file_name, const Mat& W) {
  return write_columns(file_name, static_cast<int>(W.cols()), static_cast<int>(W.rows()),
                       "%0.17lg\n", [&](int i, int j) { return static_cast<double>(W(i, j)); });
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

template <typename Scalar>
bool writeDMAT(const std::string file_name, const std::vector<std::vector<Scalar>> W) {
  const int rows = static_cast<int>(W.size());
  const int cols = W.empty() ? 0 : static_cast<int>(W[0].size());
  // The accessor below reads W[i][j] for every j < cols, so a shorter row would be read past its
  // end.
  for (int i = 0; i < rows; ++i) {
    if (static_cast<int>(W[i].size()) != cols) {
      message(stderr, "Error: writeDMAT() row %d of %d has %d entries, the first row %d...", i,
              rows, static_cast<int>(W[i].size()), cols);
      return false;
    }
  }
  return write_columns(file_name, cols, rows, "%0.15lf\n",
                       [&](int i, int j) { return static_cast<double>(W[i][j]); });
}

template bool writeDMAT<double>(const std::string, const std::vector<std::vector<double>>);

}  // namespace vorl
