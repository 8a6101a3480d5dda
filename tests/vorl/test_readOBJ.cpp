// The OBJ reader: line handling, face token forms, messages, and the
// matrix forms' conversions and index checks.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <Eigen/Core>
#include <gtest/gtest.h>

#include "reader_checks.h"
#include "test_util.h"
#include "vorl/readOBJ.h"

using vorl_test::capture;
using vorl_test::data_path;
using vorl_test::with_path;
using vorl_test::write_temp;

namespace {

using Rows = std::vector<std::vector<double>>;
using IRows = std::vector<std::vector<int>>;

// The brace lists in the case table fill these members by position: vertices, texture coordinates,
// normals, then the three index lists. Moving a member would shift every table row without a
// compile error wherever the types match. Indices are held counted from 0, one less than in the
// OBJ text.
struct Lists {
  Rows V, TC, N;
  IRows F, FTC, FN;
};

struct ListCase {
  const char* name;
  std::string text;
  bool ok;
  Lists expect;
  // Line ends count too: the messages about short vertices, normals and texture coordinates have
  // none, while those about faces end in one.
  std::string err;  // exact standard error
};

std::string lines_long_blank() {
  // 3000 characters: read as two pieces, the second one blank.
  std::string s = "v 1 2 3";
  s.append(3000 - s.size() - 1, ' ');
  return s + "\n";
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<ListCase>& list_cases() {
  // In the face lists {} means no faces, but {{}} means one face without such indices. "f 1/4 2/5
  // 3/6" therefore gives F {0, 1, 2}, FTC {3, 4, 5} and one empty FN row. One is subtracted before
  // the value has to fit an int: 2147483648 is accepted and stored as 2147483647, and -2147483647
  // becomes the smallest int. This reader does not check indices against the vertex count, so a
  // written 0 is stored as -1.
  static const std::vector<ListCase> cases = {
      {"indented_vertex_fails", "  v 1 2 3\n", false, {},
       "Error: readOBJ() vertex on line 1 should have 3 or 4 coordinates"},
      {"tab_after_keyword", "v\t1 2 3\n", true, {{{1, 2, 3}}, {}, {}, {}, {}, {}}, ""},
      {"fifth_value_ignored", "v 1 2 3 4 5\n", true, {{{1, 2, 3, 4}}, {}, {}, {}, {}, {}}, ""},
      {"comment_after_vertex", "v 1 2 3 # note\n", true, {{{1, 2, 3}}, {}, {}, {}, {}, {}}, ""},
      {"two_coordinates", "v 0 0 0\n\nv 1 2\n", false, {{{0, 0, 0}}, {}, {}, {}, {}, {}},
       "Error: readOBJ() vertex on line 3 should have 3 or 4 coordinates"},
      {"normal_short", "vn 1 2\n", false, {},
       "Error: readOBJ() normal on line 1 should have 3 coordinates"},
      {"texture_short", "vt 0.5\n", false, {},
       "Error: readOBJ() vertex on line 1 should have 2 or 3 coordinates"},
      {"texture_and_normal", "vt 0.5 0.25\nvt 1 2 3 4\nvn 0 0 1\n", true,
       {{}, {{0.5, 0.25}, {1, 2, 3}}, {{0, 0, 1}}, {}, {}, {}}, ""},
      {"face_comment_is_a_token", "f 1 2 3 # note\n", false, {},
       "Error: readOBJ() face on line 1 has invalid element format\n"},
      {"face_position_texture", "f 1/4 2/5 3/6\n", true, {{}, {}, {}, {{0, 1, 2}}, {{3, 4, 5}}, {{}}}, ""},
      {"face_position_normal", "f 1//7 2//8 3//9\n", true, {{}, {}, {}, {{0, 1, 2}}, {{}}, {{6, 7, 8}}}, ""},
      {"face_all_three", "f 1/2/3 4/5/6 7/8/9\n", true,
       {{}, {}, {}, {{0, 3, 6}}, {{1, 4, 7}}, {{2, 5, 8}}}, ""},
      {"face_mixed_tokens_same_counts", "f 1/4 2/5/ 3/6\n", true, {{}, {}, {}, {{0, 1, 2}}, {{3, 4, 5}}, {{}}}, ""},
      {"face_normal_count_differs", "f 1/1/1 2/2 3/3\n", false, {},
       "Error: readOBJ() face on line 1 has invalid format\n"},
      {"face_texture_count_differs", "f 1/1 2/2 3\n", false, {},
       "Error: readOBJ() face on line 1 has invalid format\n"},
      {"face_without_tokens", "f\n", false, {}, "Error: readOBJ() face on line 1 has invalid format\n"},
      {"face_trailing_text_and_slash", "f 1x 2/5/ 3/6/\nf 4 5 6 7\n", false, {},
       "Error: readOBJ() face on line 1 has invalid format\n"},
      {"face_trailing_letters", "f 1x 2y 3z 4\nf 2/5/ 3/6/\n", true,
       {{}, {}, {}, {{0, 1, 2, 3}, {1, 2}}, {{}, {4, 5}}, {{}, {}}}, ""},
      {"face_zero_kept_by_list_reader", "f 0 1 2\n", true, {{}, {}, {}, {{-1, 0, 1}}, {{}}, {{}}}, ""},
      // Numbers past 32 bits would wrap to small, valid-looking indices.
      {"index_past_32_bits", "f 1 2 4294967297\n", false, {},
       "Error: readOBJ() face on line 1 has invalid element format\n"},
      {"texture_index_past_32_bits", "f 1/1 2/4294967298 3/1\n", false, {},
       "Error: readOBJ() face on line 1 has invalid element format\n"},
      {"negative_index_past_32_bits", "f -4294967295//1 2//1 3//1\n", false, {},
       "Error: readOBJ() face on line 1 has invalid element format\n"},
      {"largest_storable_index", "f 2147483648 -2147483647\n", true,
       {{}, {}, {}, {{2147483647, -2147483647 - 1}}, {{}}, {{}}}, ""},
      {"failing_face_adds_nothing", "v 0 0 0\nf 1 1 1\nf 1 a 1\n", false,
       {{{0, 0, 0}}, {}, {}, {{0, 0, 0}}, {{}}, {{}}},
       "Error: readOBJ() face on line 3 has invalid element format\n"},
      {"names_and_comments_warn", "o thing\ng group\n# c\n##c\n   # indented\n", true, {},
       "Warning: readOBJ() ignored non-comment line 1:\n  o thing\n"
       "Warning: readOBJ() ignored non-comment line 2:\n  g group\n"},
      {"keywords_are_case_sensitive", "V 1 2 3\n", true, {},
       "Warning: readOBJ() ignored non-comment line 1:\n  V 1 2 3\n"},
      {"echoed_line_is_not_a_format", "usemtl 100% %s %n %d\n", true, {},
       "Warning: readOBJ() ignored non-comment line 1:\n  usemtl 100% %s %n %d\n"},
      {"long_line_counts_twice", lines_long_blank() + "v 1\n", false, {{{1, 2, 3}}, {}, {}, {}, {}, {}},
       "Error: readOBJ() vertex on line 3 should have 3 or 4 coordinates"},
      // Bytes that begin like a byte-order mark and are not one are kept.
      {"part_of_a_mark_is_text", "\xEF\xBBv 1 2 3\nv 4 5 6\n", true, {{{4, 5, 6}}, {}, {}, {}, {}, {}},
       "Warning: readOBJ() ignored non-comment line 1:\n  \xEF\xBBv 1 2 3\n"},
  };
  return cases;
}

}  // namespace

// The lambda may run for more than one path, so it creates its outputs anew and nothing carries
// over from one read to the next.
TEST(ReadOBJList, CasesTable) {
  for (const ListCase& c : list_cases())
    vorl_test::check_as_written_and_marked(
        std::string(c.name) + ".obj", c.text, [&](const std::string& path) {
          Lists got;
          // Starting from the opposite of the expected result makes the check fail if the call
          // never assigns ok.
          bool ok = !c.ok;
          const auto out = capture(
              [&] { ok = vorl::readOBJ(path, got.V, got.TC, got.N, got.F, got.FTC, got.FN); });
          EXPECT_EQ(ok, c.ok);
          // The whole stream is compared, so an extra warning fails the case as surely as a wrong
          // message.
          EXPECT_EQ(out.err, c.err);
          EXPECT_EQ(out.out, "");
          // Failed reads keep the rows of the lines before the failing one.
          {
            // These comparisons run for failing cases as well, which pins down how much of a file
            // is kept after an error.
            EXPECT_EQ(got.V, c.expect.V);
            EXPECT_EQ(got.TC, c.expect.TC);
            EXPECT_EQ(got.N, c.expect.N);
            EXPECT_EQ(got.F, c.expect.F);
            EXPECT_EQ(got.FTC, c.expect.FTC);
            EXPECT_EQ(got.FN, c.expect.FN);
          }
          // The three face lists must stay parallel, even after a failure, so that one face number
          // finds its row in each of them.
          EXPECT_EQ(got.F.size(), got.FTC.size());
          EXPECT_EQ(got.F.size(), got.FN.size());
        });
}

TEST(ReadOBJList, UnopenableFileLeavesOutputsUntouched) {
  Lists got;
  // Recognisable rows are put in first: a reader that cleared its outputs before opening the file
  // would be caught by the last two checks.
  got.V = {{9, 9, 9}};
  got.F = {{1, 2, 3}};
  // The name holds printf conversions. A message that used the path as its format, rather than as
  // an argument, would not print it unchanged.
  const std::string path = vorl_test::scratch_dir() + "/missing %s %n.obj";
  bool ok = true;
  const auto out = capture([&] { ok = vorl::readOBJ(path, got.V, got.TC, got.N, got.F, got.FTC, got.FN); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(out.err, "IOError: " + path + " could not be opened...\n");
  // The parentheses are needed because the preprocessor would otherwise split the macro argument
  // at the commas inside the braces.
  EXPECT_EQ(got.V, (Rows{{9, 9, 9}}));
  EXPECT_EQ(got.F, (IRows{{1, 2, 3}}));
}

// A path that opens but cannot be read (a directory) must not read as an
// empty mesh.
TEST(ReadOBJList, ReadErrorIsAFailure) {
  const std::string dir = vorl_test::scratch_dir() + "/unreadable %s.obj";
  // mkdir fails if the name is already taken, so this test needs a scratch directory in which an
  // earlier run left no such entry.
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  Lists got;
  bool ok = true;
  const auto out = capture([&] { ok = vorl::readOBJ(dir, got.V, got.TC, got.N, got.F, got.FTC, got.FN); });
  EXPECT_FALSE(ok);
  // On Linux opening a directory for reading succeeds and the first read fails, so the message
  // differs from the one for a file that cannot be opened.
  EXPECT_EQ(out.err, "IOError: " + dir + " could not be read...\n");
  EXPECT_EQ(out.out, "");
}

namespace {

// A failure does not always leave both matrices alone. V is converted before F, so
// triangles_and_quads expects V at 4 by 3 and F untouched. An index out of range must leave both
// untouched, which means the indices are checked before either conversion.
struct MatrixCase {
  const char* name;
  std::string text;
  bool ok;
  Eigen::Index vrows, vcols, frows, fcols;  // -1: untouched (still the 1 by 1 sentinel)
  std::string err;                          // exact; {path} stands for the file's path
};

const char* kTri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

}  // namespace

TEST(ReadOBJMatrix, CasesTable) {
  // A std::string is needed here because two character pointers cannot be joined with +.
  const std::string tri = kTri;
  const std::vector<MatrixCase> cases = {
      {"triangle", tri + "f 1 2 3\n", true, 3, 3, 1, 3, ""},
      {"four_value_vertices", "v 0 0 0 1\nv 1 0 0 1\nv 0 1 0 1\nf 1 2 3\n", true, 3, 4, 1, 3, ""},
      {"mixed_vertex_widths", "v 0 0 0 1\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", false, -1, -1, -1, -1,
       "Error: list_to_matrix() list elements are not all the same size: (min: 3, max: 4)\n"},
      {"quads", tri + "v 1 1 0\nf 1 2 4 3\n", false, 4, 3, 1, 4,
       "Error: readOBJ(filename,V,F) is meant for reading triangle-only meshes. This mesh has faces all "
       "with size 4. See readOBJ for other options.\n"},
      {"triangles_and_quads", tri + "v 1 1 0\nf 1 2 3\nf 1 2 4 3\n", false, 4, 3, -1, -1,
       "Error: list_to_matrix() list elements are not all the same size: (min: 3, max: 4)\n"},
      {"no_faces", "o name\ng group\n# only comments\n", false, 0, 0, 0, 0,
       "Warning: readOBJ() ignored non-comment line 1:\n  o name\n"
       "Warning: readOBJ() ignored non-comment line 2:\n  g group\n"
       "Error: readOBJ(filename,V,F) is meant for reading triangle-only meshes. This mesh has faces all "
       "with size 0. See readOBJ for other options.\n"},
      {"reader_failure", tri + "f 1 2 x\n", false, -1, -1, -1, -1,
       "Error: readOBJ() face on line 4 has invalid element format\n"},
      {"index_zero", tri + "f 1 2 3\nf 0 1 2\n", false, -1, -1, -1, -1,
       "Error: readOBJ() face 2 (counting from 1) in {path} uses vertex index 0, but the file has 3 vertices\n"},
      {"index_past_the_end", tri + "f 1 2 4\n", false, -1, -1, -1, -1,
       "Error: readOBJ() face 1 (counting from 1) in {path} uses vertex index 4, but the file has 3 vertices\n"},
      {"index_wraps_past_32_bits", tri + "f 4294967297 2 3\n", false, -1, -1, -1, -1,
       "Error: readOBJ() face on line 4 has invalid element format\n"},
      {"negative_index", tri + "f -1 1 2\n", false, -1, -1, -1, -1,
       "Error: readOBJ() face 1 (counting from 1) in {path} uses vertex index -1, but the file has 3 vertices\n"},
      {"faces_without_vertices", "f 1 2 3\n", false, -1, -1, -1, -1,
       "Error: readOBJ() face 1 (counting from 1) in {path} uses vertex index 1, but the file has 0 vertices\n"},
  };
  // The "%s" in the file name reaches the messages that quote the path, so these cases also show
  // that the path is printed literally.
  for (const MatrixCase& c : cases)
    vorl_test::check_as_written_and_marked(
        std::string("mat %s ") + c.name + ".obj", c.text, [&](const std::string& path) {
          // The matrices start at a shape of 1 by 1, which lets expect_shapes tell an untouched
          // matrix from one resized to 0 by 0, as no_faces expects.
          vorl_test::SentinelMatrices m;
          bool ok = !c.ok;
          const auto out = capture([&] { ok = vorl::readOBJ(path, m.V, m.F); });
          EXPECT_EQ(ok, c.ok);
          // The expected text gets the path of this particular read, since the lambda is handed
          // its path by the helper.
          EXPECT_EQ(out.err, with_path(c.err, path));
          EXPECT_EQ(out.out, "");
          m.expect_shapes(c.vrows, c.vcols, c.frows, c.fcols);
        });
}

TEST(ReadOBJMatrix, ClosedTetrahedronFixture) {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  // The read has to succeed before the values are compared, as Eigen's == expects both sides to
  // have the same shape.
  ASSERT_TRUE(vorl::readOBJ(data_path("tet-closed.obj"), V, F));
  EXPECT_EQ(V, (Eigen::MatrixXd(4, 3) << 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1).finished());
  // Rows follow the file's numbering less one: 0, 2, 1 stands for the corners 1, 3, 2.
  EXPECT_EQ(F, (Eigen::MatrixXi(4, 3) << 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3).finished());
}

namespace {
using RowMajor3d = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;
using RowMajor2d = Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>;
using RowMajorXu = Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// These targets are stricter than the dynamic matrices above: the column counts of V, CN and TC
// are fixed at compile time, and the index type is unsigned, so it cannot represent a negative
// index.
struct RowMajorOut {
  RowMajor3d V, CN;
  RowMajor2d TC;
  RowMajorXu F, FN, FTC;
  // The argument order differs from the list form: each index matrix follows its values here,
  // while the lists pass all values first. Several arguments share a type, so a swap would still
  // compile.
  bool read(const std::string& path) { return vorl::readOBJ(path, V, F, CN, FN, TC, FTC); }
};
}  // namespace

TEST(ReadOBJRowMajor, ReadsTexturesAndNormals) {
  const std::string path = write_temp("rowmajor.obj", std::string(kTri) +
                                                          "vt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
                                                          "f 1/1/1 2/2/1 3/3/1\n");
  RowMajorOut o;
  ASSERT_TRUE(o.read(path));
  EXPECT_EQ(o.V, (RowMajor3d(3, 3) << 0, 0, 0, 1, 0, 0, 0, 1, 0).finished());
  EXPECT_EQ(o.F, (RowMajorXu(1, 3) << 0, 1, 2).finished());
  EXPECT_EQ(o.CN, (RowMajor3d(1, 3) << 0, 0, 1).finished());
  // All three corners name the only normal, so its index 0 is repeated, while the texture indices
  // below differ from corner to corner.
  EXPECT_EQ(o.FN, (RowMajorXu(1, 3) << 0, 0, 0).finished());
  EXPECT_EQ(o.TC, (RowMajor2d(3, 2) << 0, 0, 1, 0, 0, 1).finished());
  EXPECT_EQ(o.FTC, (RowMajorXu(1, 3) << 0, 1, 2).finished());
}

// Each index case names element 2 of a list with one entry: texture 2 in "2/2" and normal 2 in
// "3//2". Four coordinates do not fit the three columns of V. Quads are refused although F has a
// dynamic column count.
TEST(ReadOBJRowMajor, RefusesWhatItsTargetsCannotHold) {
  struct Case {
    const char* name;
    std::string text;
    // Only the beginning is compared, which leaves the path and the details of the message open.
    const char* err_start;
  };
  const std::string tri = kTri;
  const std::vector<Case> cases = {
      {"texture_index_out_of_range", tri + "vt 0 0\nf 1/1 2/2 3/1\n", "Error: readOBJ() face 1 (counting from 1)"},
      {"normal_index_out_of_range", tri + "vn 0 0 1\nf 1//1 2//1 3//2\n", "Error: readOBJ() face 1 (counting from 1)"},
      {"four_coordinates", "v 0 0 0 1\nv 1 0 0 1\nv 0 1 0 1\nf 1 2 3\n", "Error: list_to_matrix()"},
      {"quads", tri + "v 1 1 0\nf 1 2 4 3\n", "Error: readOBJ(filename,V,F) is meant for reading triangle-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowMajorOut o;
    bool ok = true;
    const auto out = capture([&] { ok = o.read(write_temp(std::string(c.name) + ".obj", c.text)); });
    EXPECT_FALSE(ok);
    // Searching backwards from position 0 can match only there, so a result of 0 means that the
    // text starts with err_start.
    EXPECT_EQ(out.err.rfind(c.err_start, 0), 0u) << out.err;
  }
}
