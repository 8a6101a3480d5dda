#include "vorl/readNODE.h"

#include <cstdio>
#include <vector>

#include "vorl/fits_int.h"
#include "vorl/message.h"
#include "vorl/skip_utf8_bom.h"

namespace vorl {

namespace {

bool skipped(const char* line) { return line[0] == '\n' || line[0] == '#'; }

// Scans one value of the given conversion at *pos and moves *pos past it.
template <typename T>
bool scan(const char*& pos, const char* format, T& value) {
  int used = 0;
  if (sscanf(pos, format, &value, &used) != 1) return false;
  pos += used;
  return true;
}

}  // namespace

template <typename DerivedV, typename DerivedI>
bool readNODE(const std::string node_file_name, Eigen::PlainObjectBase<DerivedV>& V,
              Eigen::PlainObjectBase<DerivedI>& I) {
  const char* path = node_file_name.c_str();
  FILE* file = fopen(path, "r");
  if (file == nullptr) {
    message(stderr, "readNODE: IOError: %s could not be opened...\n", path);
    return false;
  }
  detail::skip_utf8_bom(file);

  char line[2048];
  bool have_header = false;
  while (fgets(line, sizeof line, file) != nullptr) {
    if (!skipped(line)) {
      have_header = true;
      break;
    }
  }
  // Scanned wide: a number past 32 bits is refused instead of wrapping to
  // another count (4294967298 points would read as 2).
  long long h[4] = {0, 0, 0, 0};
  if (!have_header || sscanf(line, "%lld %lld %lld %lld", &h[0], &h[1], &h[2], &h[3]) != 4 ||
      !detail::fits_int(h[0]) || !detail::fits_int(h[1]) || !detail::fits_int(h[2]) ||
      !detail::fits_int(h[3])) {
    message(stderr, "readNODE: Error: incorrect header in %s...\n", path);
    fclose(file);
    return false;
  }
  const int n = static_cast<int>(h[0]), dim = static_cast<int>(h[1]);
  const int attributes = static_cast<int>(h[2]), markers = static_cast<int>(h[3]);
  if (attributes != 0) {
    message(stderr, "readNODE: Error: %d attributes found in %s. Attributes are not supported...\n",
            attributes, path);
    fclose(file);
    return false;
  }
  if (n < 0 || dim < 0) {
    message(stderr, "readNODE: Error: incorrect header in %s...\n", path);
    fclose(file);
    return false;
  }

  // Rows are collected as they are read and copied out at the end, so a
  // header that announces more points than the file holds costs nothing.
  std::vector<double> coords;
  std::vector<int> indices;
  int line_no = 0;
  int k = 0;
  bool ok = true;
  while (k < n && fgets(line, sizeof line, file) != nullptr) {
    ++line_no;
    if (skipped(line)) continue;
    const char* pos = line;
    // An index past 32 bits is refused, not stored wrapped.
    long long index = 0;
    if (!scan(pos, "%lld%n", index) || !detail::fits_int(index)) {
      message(stderr, "readNODE Error: bad index (%d) in %s...\n", line_no, path);
      ok = false;
      break;
    }
    indices.push_back(static_cast<int>(index));
    for (int c = 0; c < dim && ok; ++c) {
      double x = 0;
      if (!scan(pos, "%lf%n", x)) {
        message(stderr, "readNODE Error: bad coordinates (%d) in %s...\n", line_no, path);
        ok = false;
      } else {
        coords.push_back(x);
      }
    }
    // Markers are dropped, but scanned as wide as the index: one past 32
    // bits must not overflow the conversion.
    for (int b = 0; b < markers && ok; ++b) {
      long long marker = 0;
      if (!scan(pos, "%lld%n", marker) || !detail::fits_int(marker)) {
        message(stderr, "readNODE Error: bad boundary markers (%d) in %s...\n", line_no, path);
        ok = false;
      }
    }
    if (!ok) break;
    ++k;
  }
  fclose(file);
  if (ok && k < n) {
    message(stderr, "readNODE Error: %d of %d points found in %s...\n", k, n, path);
    ok = false;
  }

  // Whole rows read so far, in file order (all n of them on success).
  V.resize(k, dim);
  I.resize(k, 1);
  for (int i = 0; i < k; ++i) {
    I(i, 0) = indices[i];
    for (int c = 0; c < dim; ++c) V(i, c) = coords[static_cast<size_t>(i) * dim + c];
  }
  return ok;
}

template bool readNODE<Eigen::MatrixXd, Eigen::MatrixXi>(const std::string,
                                                         Eigen::PlainObjectBase<Eigen::MatrixXd>&,
                                                         Eigen::PlainObjectBase<Eigen::MatrixXi>&);

}  // namespace vorl
