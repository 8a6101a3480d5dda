/*
 * Parses OBJ text into lists of vertices, texture coordinates, normals and faces, and builds
 * matrices from them. The list reader works line by line, choosing a branch by the first word, and
 * stores the file's 1-based indices as 0-based ones without checking that they name an element.
 * Both matrix overloads call it first, then compare the indices they keep with the list sizes,
 * which are known only after the whole file is read, then convert the lists and finally insist on
 * triangles. A failure may leave the outputs partly filled.
 */
#include "vorl/readOBJ.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

#include "vorl/list_to_matrix.h"
#include "vorl/message.h"
#include "vorl/skip_utf8_bom.h"

namespace vorl {

namespace {

constexpr int kLineBuffer = 2048;

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Splits off the whitespace-delimited words of s.
std::vector<std::string> words(const char* s) {
  std::vector<std::string> out;
  while (*s) {
    while (*s && is_blank(*s)) ++s;
    const char* b = s;
    while (*s && !is_blank(*s)) ++s;
    // Trailing whitespace, such as the line end fgets keeps, leaves an empty span here that must
    // not become a word.
    if (s > b) out.emplace_back(b, s);
  }
  return out;
}

// The first index that is not between 1 and count (as written in the file),
// searched face by face; false when every index is valid.
template <typename Index>
bool find_bad_index(const std::vector<std::vector<Index>>& faces, size_t count, size_t& face,
                    long long& written) {
  // With 8 elements the stored indices 0 to 7 pass; a stored 8 is reported as 9, the number seen
  // in the file.
  for (size_t j = 0; j < faces.size(); ++j)
    for (Index i : faces[j])
      if (i < 0 || static_cast<size_t>(i) >= count) {
        face = j;
        written = static_cast<long long>(i) + 1;
        return true;
      }
  return false;
}

// Refuses faces whose indices name no element of a list of the given size;
// prints which face and which index.
template <typename Index>
bool check_indices(const std::string& path, const std::vector<std::vector<Index>>& faces,
                   size_t count, const char* what, const char* plural) {
  size_t face = 0;
  long long written = 0;
  if (!find_bad_index(faces, count, face, written)) return true;
  message(stderr,
          "Error: readOBJ() face %zu (counting from 1) in %s uses %s index %lld, but the file has "
          "%zu %s\n",
          face + 1, path.c_str(), what, written, count, plural);
  return false;
}

// Appends the 0-based form of an index written 1-based; false when that
// does not fit an Index.
template <typename Index>
bool push_index(long long written, std::vector<Index>& out) {
  // For a 32-bit int, 2147483648 still fits as 2147483647, and 2147483649 is refused. Testing the
  // lower bound first also keeps written - 1 from overflowing at the smallest long long.
  if (written <= static_cast<long long>(std::numeric_limits<Index>::min()) ||
      written - 1 > static_cast<long long>(std::numeric_limits<Index>::max()))
    return false;
  out.push_back(static_cast<Index>(written - 1));
  return true;
}

void triangle_only_message(long cols) {
  message(stderr,
          "Error: readOBJ(filename,V,F) is meant for reading triangle-only meshes. This mesh has "
          "faces all with size %ld. See readOBJ for other options.\n",
          cols);
}

}  // namespace

template <typename Scalar, typename Index>
bool readOBJ(std::string path, std::vector<std::vector<Scalar>>& V, std::vector<std::vector<Scalar>>& TC,
             std::vector<std::vector<Scalar>>& N, std::vector<std::vector<Index>>& F,
             std::vector<std::vector<Index>>& FTC, std::vector<std::vector<Index>>& FN) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) {
    message(stderr, "IOError: %s could not be opened...\n", path.c_str());
    return false;
  }
  // The lists are cleared only once the file is open, so a failed open leaves the caller's data
  // alone.
  V.clear();
  TC.clear();
  N.clear();
  F.clear();
  FTC.clear();
  FN.clear();
  // Left in the first line, a mark would be read as part of its keyword.
  detail::skip_utf8_bom(file);

  char line[kLineBuffer];
  int line_no = 0;
  bool ok = true;
  while (ok && std::fgets(line, kLineBuffer, file)) {
    ++line_no;
    const char* s = line;
    while (*s && is_blank(*s)) ++s;
    const char* e = s;
    while (*e && !is_blank(*e)) ++e;
    const std::string key(s, e);
    if (key.empty()) continue;
    // Values start at the keyword's length from the line's start, not
    // after the keyword: an indented keyword is read as a value.
    const char* values = line + key.size();

    if (key == "v") {
      double x[4];
      // The number of values converted becomes the row length, 3 or 4. With no value at all sscanf
      // returns EOF, which the test below refuses as well.
      const int n = std::sscanf(values, "%lf %lf %lf %lf\n", &x[0], &x[1], &x[2], &x[3]);
      if (n != 3 && n != 4) {
        message(stderr, "Error: readOBJ() vertex on line %d should have 3 or 4 coordinates",
                line_no);
        ok = false;
        break;
      }
      V.emplace_back(x, x + n);
    } else if (key == "vn") {
      double x[3];
      const int n = std::sscanf(values, "%lf %lf %lf\n", &x[0], &x[1], &x[2]);
      if (n != 3) {
        message(stderr, "Error: readOBJ() normal on line %d should have 3 coordinates", line_no);
        ok = false;
        break;
      }
      N.emplace_back(x, x + 3);
    } else if (key == "vt") {
      double x[3];
      const int n = std::sscanf(values, "%lf %lf %lf\n", &x[0], &x[1], &x[2]);
      if (n != 2 && n != 3) {
        message(stderr, "Error: readOBJ() vertex on line %d should have 2 or 3 coordinates",
                line_no);
        ok = false;
        break;
      }
      // Rows keep their 2 or 3 entries. A file that mixes both lengths, or has 3 where the target
      // TC has two columns, fails later in list_to_matrix.
      TC.emplace_back(x, x + n);
    } else if (key == "f") {
      std::vector<Index> f, ftc, fn;
      for (const std::string& token : words(values)) {
        // Scanned wide so that a number past 32 bits is refused instead of
        // wrapping to a small index; 1-based in the file, so 0 and negative
        // numbers give negative indices, caught by the matrix readers' check.
        long long a = 0, b = 0, c = 0;
        const char* t = token.c_str();
        bool fits = true;
        // The fullest pattern goes first, because "5/2/7" would also satisfy the shorter ones and
        // lose indices. "5//7" converts only one number under the first two patterns, since no
        // number follows the first slash, and so reaches the third.
        if (std::sscanf(t, "%lld/%lld/%lld", &a, &b, &c) == 3) {
          fits = push_index(a, f) && push_index(b, ftc) && push_index(c, fn);
        } else if (std::sscanf(t, "%lld/%lld", &a, &b) == 2) {
          fits = push_index(a, f) && push_index(b, ftc);
        } else if (std::sscanf(t, "%lld//%lld", &a, &c) == 2) {
          fits = push_index(a, f) && push_index(c, fn);
        } else if (std::sscanf(t, "%lld", &a) == 1) {
          fits = push_index(a, f);
        } else {
          fits = false;
        }
        if (!fits) {
          message(stderr, "Error: readOBJ() face on line %d has invalid element format\n", line_no);
          ok = false;
          break;
        }
      }
      // The break above leaves only the token loop; this one ends the line loop before a half-read
      // face can be stored.
      if (!ok) break;
      // Corners must agree on what they carry: "1/1 2/2 3" gives three vertex but two texture
      // indices and is refused. An f line without corners fails too.
      if (f.empty() || (!ftc.empty() && ftc.size() != f.size()) || (!fn.empty() && fn.size() != f.size())) {
        message(stderr, "Error: readOBJ() face on line %d has invalid format\n", line_no);
        ok = false;
        break;
      }
      // The three lists grow together, so row j of each belongs to face j, even where its texture
      // or normal row is empty.
      F.push_back(std::move(f));
      FTC.push_back(std::move(ftc));
      FN.push_back(std::move(fn));
    } else if (key[0] == '#') {
      // comment
    } else {
      // An unknown keyword only warns and reading goes on. The format has no final line end
      // because line normally still holds its own.
      message(stderr, "Warning: readOBJ() ignored non-comment line %d:\n  %s", line_no, line);
    }
  }
  // fgets stops alike at the end of the file and on a read error.
  if (ok && std::ferror(file)) {
    message(stderr, "IOError: %s could not be read...\n", path.c_str());
    ok = false;
  }
  std::fclose(file);
  return ok;
}

template bool readOBJ<double, int>(std::string, std::vector<std::vector<double>>&,
                                   std::vector<std::vector<double>>&, std::vector<std::vector<double>>&,
                                   std::vector<std::vector<int>>&, std::vector<std::vector<int>>&,
                                   std::vector<std::vector<int>>&);

bool readOBJ(std::string path, Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
             Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  std::vector<std::vector<double>> vV, vTC, vN;
  std::vector<std::vector<int>> vF, vFTC, vFN;
  if (!readOBJ(path, vV, vTC, vN, vF, vFTC, vFN)) return false;
  if (!check_indices(path, vF, vV.size(), "vertex", "vertices")) return false;
  if (!list_to_matrix(vV, V)) return false;
  // A mix of triangles and quads is refused here for unequal rows, while quads alone convert and
  // fail the column test below. V has already been replaced in both cases.
  if (!list_to_matrix(vF, F)) return false;
  // A file without faces ends here too, as the empty list leaves F with 0 columns.
  if (F.cols() != 3) {
    triangle_only_message(static_cast<long>(F.cols()));
    return false;
  }
  return true;
}

bool readOBJ(std::string path, Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>& V,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& F,
             Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>& CN,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& FN,
             Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>>& TC,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& FTC) {
  std::vector<std::vector<double>> vV, vTC, vN;
  std::vector<std::vector<int>> vF, vFTC, vFN;
  if (!readOBJ(path, vV, vTC, vN, vF, vFTC, vFN)) return false;
  // This has to precede the conversion: in the unsigned matrices a negative index would look like
  // a huge positive one.
  if (!check_indices(path, vF, vV.size(), "vertex", "vertices") || !check_indices(path, vFTC, vTC.size(), "texture", "texture coordinates") ||
      !check_indices(path, vFN, vN.size(), "normal", "normals"))
    return false;
  if (!list_to_matrix(vV, V)) return false;
  if (!list_to_matrix(vF, F)) return false;
  // When the file has no normals, CN keeps what the caller passed in; TC behaves the same way.
  if (!vN.empty() && !list_to_matrix(vN, CN)) return false;
  // vFN has one row per face even if no face names a normal, and FN then becomes #F by 0. Normals
  // on only some faces make the rows unequal and the read fail.
  if (!vFN.empty() && !list_to_matrix(vFN, FN)) return false;
  if (!vTC.empty() && !list_to_matrix(vTC, TC)) return false;
  if (!vFTC.empty() && !list_to_matrix(vFTC, FTC)) return false;
  if (F.cols() != 3) {
    triangle_only_message(static_cast<long>(F.cols()));
    return false;
  }
  return true;
}

}  // namespace vorl
