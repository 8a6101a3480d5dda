#include "vorl/readOFF.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "vorl/fits_int.h"
#include "vorl/list_to_matrix.h"
#include "vorl/message.h"
#include "vorl/skip_utf8_bom.h"

namespace vorl {

namespace {

constexpr int kLineBuffer = 1000;

void skip_whitespace(FILE* f) {
  int c;
  while ((c = std::getc(f)) != EOF && std::isspace(c)) {
  }
  if (c != EOF) std::ungetc(c, f);
}

// Skips whitespace and comments ("#" up to, not including, the line end)
// before the next number, so a comment may stand between any two numbers
// of a record without dropping those already read.
bool skip_to_number(FILE* f) {
  for (;;) {
    skip_whitespace(f);
    const int c = std::getc(f);
    if (c == EOF) return false;
    if (c != '#') {
      std::ungetc(c, f);
      return true;
    }
    int d;
    while ((d = std::getc(f)) != EOF && d != '\n') {
    }
    if (d == EOF) return false;
    std::ungetc(d, f);
  }
}

bool read_double(FILE* f, double& x) { return skip_to_number(f) && std::fscanf(f, "%lg", &x) == 1; }
// Scanned wide: an int past 32 bits fails instead of wrapping to another
// number.
bool read_int(FILE* f, int& x) {
  long long v = 0;
  if (!skip_to_number(f) || std::fscanf(f, "%lld", &v) != 1 || !detail::fits_int(v)) return false;
  x = static_cast<int>(v);
  return true;
}

// Bytes left from the current position, or -1 when the input's size is not
// known (not a regular file).
long long bytes_left(FILE* f) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const long pos = std::ftell(f);
  if (pos < 0) return -1;
  return static_cast<long long>(st.st_size) - pos;
}

void bad_line(const std::string& path) { message(stdout, "Error: bad line in %s\n", path.c_str()); }

template <typename Index>
bool check_indices(const std::string& path, const std::vector<std::vector<Index>>& F, size_t count) {
  for (size_t j = 0; j < F.size(); ++j)
    for (Index i : F[j])
      if (i < 0 || static_cast<size_t>(i) >= count) {
        message(stdout,
                "Error: readOFF() face %zu (counting from 0) in %s uses vertex index %lld, but the "
                "file has %zu vertices\n",
                j, path.c_str(), static_cast<long long>(i), count);
        return false;
      }
  return true;
}

template <typename DerivedV, typename DerivedF>
bool read_matrices(const std::string& path, Eigen::PlainObjectBase<DerivedV>& V,
                   Eigen::PlainObjectBase<DerivedF>& F) {
  std::vector<std::vector<double>> vV, vN;
  std::vector<std::vector<int>> vF;
  if (!readOFF(path, vV, vF, vN)) return false;
  if (!check_indices(path, vF, vV.size())) return false;
  if (!list_to_matrix(vV, V)) return false;
  return list_to_matrix(vF, F);
}

}  // namespace

template <typename Scalar, typename Index>
bool readOFF(std::string path, std::vector<std::vector<Scalar>>& V, std::vector<std::vector<Index>>& F,
             std::vector<std::vector<Scalar>>& N) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) {
    message(stdout, "IOError: %s could not be opened...\n", path.c_str());
    return false;
  }
  V.clear();
  F.clear();
  N.clear();

  // Header: the first word, of any length, after an editor's byte-order mark.
  detail::skip_utf8_bom(file);
  skip_whitespace(file);
  std::string header;
  for (int c; (c = std::getc(file)) != EOF;) {
    if (std::isspace(c)) {
      std::ungetc(c, file);
      break;
    }
    header.push_back(static_cast<char>(c));
  }
  const bool normals = header == "NOFF";
  if (!normals && header != "OFF") {
    message(stdout, "Error: %s's first line should be OFF or NOFF not %s...", path.c_str(),
            header.c_str());
    std::fclose(file);
    return false;
  }
  skip_whitespace(file);

  // Comment lines, then the counts line.
  char line[kLineBuffer];
  int nv = -1, nf = -1;
  for (;;) {
    if (!std::fgets(line, kLineBuffer, file)) break;
    if (line[0] == '#') continue;
    long long v = -1, f = -1, e = 0;  // the edge count is never used
    if (std::sscanf(line, "%lld %lld %lld", &v, &f, &e) >= 2 && detail::fits_int(v) &&
        detail::fits_int(f)) {
      nv = static_cast<int>(v);
      nf = static_cast<int>(f);
    }
    break;
  }
  if (nv < 0 || nf < 0) {
    bad_line(path);
    std::fclose(file);
    return false;
  }

  // Every number of a record takes at least one byte of the file: counts a
  // file cannot back are refused before they size anything.
  const int per_vertex = normals ? 6 : 3;
  const long long left = bytes_left(file);
  const bool sized = left >= 0;
  if (sized && static_cast<long long>(nv) * per_vertex + nf > left) {
    bad_line(path);
    std::fclose(file);
    return false;
  }
  // Rows are added as records are read, onto no more room than the bytes
  // left could fill: n numbers take at least 2n - 1 bytes (two numbers meet
  // without a separator only where the second starts with a sign or a
  // point, "0-0", "1.5.5", or the first is a word such as "inf"). So a file
  // that fails costs a small multiple of its own size, not its counts' worth.
  // Input of unknown size (a pipe) grows one row at a time.
  if (sized) {
    const long long vertex_rows = std::min<long long>(nv, (left + 1) / (2 * per_vertex));
    V.reserve(static_cast<size_t>(vertex_rows));
    if (normals) N.reserve(static_cast<size_t>(vertex_rows));
    F.reserve(static_cast<size_t>(std::min<long long>(nf, (left + 1) / 2)));
  }

  // A failed record leaves an empty row of its own after those read.
  auto fail = [&] {
    bad_line(path);
    std::fclose(file);
    return false;
  };

  for (int i = 0; i < nv; ++i) {
    V.emplace_back();
    if (normals) N.emplace_back();
    double x[6];
    for (int k = 0; k < per_vertex; ++k)
      if (!read_double(file, x[k])) return fail();
    V[i].assign(x, x + 3);
    if (normals) N[i].assign(x + 3, x + 6);
  }

  for (int j = 0; j < nf; ++j) {
    F.emplace_back();
    int k = 0;
    if (!read_int(file, k) || k < 0) return fail();
    std::vector<Index> face;
    for (int c = 0; c < k; ++c) {
      int index = 0;
      if (!read_int(file, index)) return fail();
      face.push_back(static_cast<Index>(index));
    }
    // Whatever follows the last index on its line (colours, say) is skipped.
    if (k > 0) {
      int d;
      while ((d = std::getc(file)) != EOF && d != '\n') {
      }
      if (d != EOF) std::ungetc(d, file);
    }
    F[j] = std::move(face);
  }

  std::fclose(file);
  return true;
}

template bool readOFF<double, int>(std::string, std::vector<std::vector<double>>&, std::vector<std::vector<int>>&,
                                   std::vector<std::vector<double>>&);

bool readOFF(std::string path, Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
             Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  return read_matrices(path, V, F);
}

bool readOFF(std::string path, Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>& V,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& F) {
  return read_matrices(path, V, F);
}

}  // namespace vorl
