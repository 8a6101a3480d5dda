// The OFF reader: header, comments, records, its messages on standard
// output, the matrix forms, and the refusals of counts and indices that the
// file cannot back.
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <Eigen/Core>
#include <gtest/gtest.h>

#include "reader_checks.h"
#include "test_util.h"
#include "vorl/readOFF.h"

using vorl_test::capture;
using vorl_test::data_path;
using vorl_test::kUtf8Mark;
using vorl_test::with_path;
using vorl_test::write_temp;

namespace {

using Rows = std::vector<std::vector<double>>;
using IRows = std::vector<std::vector<int>>;

// The placeholder is filled in by with_path once the file's path is known. The same message serves
// for bad counts and for bad records.
const std::string kBad = "Error: bad line in {path}\n";
// This is only the vertex block. It has to follow a counts line that announces at least three
// vertices, and a face after it may use the indices 0 to 2.
const std::string kTri = "0 0 0\n1 0 0\n0 1 0\n";

// On failure V, F and N list the rows present when reading stopped. The record that failed is
// there as an empty row: file_ends_inside_vertices expects two vertices and then {}. A header or
// counts line that is refused leaves all three empty.
struct ListCase {
  const char* name;
  std::string text;
  bool ok;
  Rows V;
  IRows F;
  Rows N;
  std::string out;  // exact standard output; {path} is the file's path
};

// Building the table inside a function delays it until a test runs, when the string constants it
// joins have already been initialised.
const std::vector<ListCase>& list_cases() {
  // Two limits meet here. noff_counts_beyond_file announces 18 numbers with 12 bytes left and
  // expects no rows, while noff_ends_inside_vertices announces 12 with 18 bytes left, so its first
  // vertex is read. At the other end, densest_vertices packs 6 numbers into 11 bytes, because a
  // minus sign also separates numbers. A stricter estimate of the bytes needed would refuse that
  // valid file.
  static const std::vector<ListCase> cases = {
      {"counts_on_header_line", "OFF 3 1 0\n" + kTri + "3 0 1 2\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, ""},
      {"edge_count_optional", "OFF\n\n\n3 1\n" + kTri + "3 2 1 0\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{2, 1, 0}}, {}, ""},
      {"lower_case_header", "off\n0 0 0\n", false, {}, {}, {},
       "Error: {path}'s first line should be OFF or NOFF not off..."},
      {"longer_header_word", "OFFX 0 0\n", false, {}, {}, {},
       "Error: {path}'s first line should be OFF or NOFF not OFFX..."},
      {"empty_file", "", false, {}, {}, {}, "Error: {path}'s first line should be OFF or NOFF not ..."},
      {"header_word_is_not_a_format", "%s%n%d\n", false, {}, {}, {},
       "Error: {path}'s first line should be OFF or NOFF not %s%n%d..."},
      {"comment_before_counts", "OFF\n# made by hand\n## twice\n1 0 0\n0.5 -1.5e2 3\n", true,
       {{0.5, -150, 3}}, {}, {}, ""},
      {"blank_after_comment_is_the_counts_line", "OFF\n# c\n\n1 0 0\n1 2 3\n", false, {}, {}, {}, kBad},
      {"no_counts_line", "OFF\n# c\n# d\n", false, {}, {}, {}, kBad},
      {"one_count", "OFF\n3\n" + kTri, false, {}, {}, {}, kBad},
      {"negative_count", "OFF\n-1 0 0\n", false, {}, {}, {}, kBad},
      {"comments_between_records", "OFF\n3 2 0\n0 0 0\n# c\n1 0 0\n### c\n0 1 0\n3 0 1 2\n#c\n3 2 1 0\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {2, 1, 0}}, {}, ""},
      {"records_share_lines", "OFF\n3 1 0\n0 0 0 1 0 0 0 1 0\n3 0 1 2\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, ""},
      {"record_spans_lines", "OFF\n1 1 0\n1\n2\n3\n3\n0\n0\n0\n", true, {{1, 2, 3}}, {{0, 0, 0}}, {}, ""},
      {"face_colours_skipped", "OFF\n3 1 0\n" + kTri + "3 0 1 2 255 0 0 # red\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, ""},
      {"quad_and_empty_faces", "OFF\n4 3 0\n" + kTri + "1 1 0\n4 0 1 3 2\n0\n3 0 1 2\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 3, 2}, {}, {0, 1, 2}}, {}, ""},
      {"noff_normals", "NOFF\n2 0 0\n0 0 0 0 0 1\n1 0 0 0 1 0\n", true, {{0, 0, 0}, {1, 0, 0}}, {},
       {{0, 0, 1}, {0, 1, 0}}, ""},
      {"nothing_announced", "OFF\n0 0 0\n", true, {}, {}, {}, ""},
      {"indices_kept_as_written", "OFF\n3 1 0\n" + kTri + "3 -1 3 7\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{-1, 3, 7}}, {}, ""},
      // Rows come with their records: the face is never reached.
      {"file_ends_inside_vertices", "OFF\n3 1 0\n0 0 0\n1 0 0\n", false, {{0, 0, 0}, {1, 0, 0}, {}}, {}, {}, kBad},
      {"file_ends_inside_faces", "OFF\n3 2 0\n" + kTri + "3 0 1 2\n3 0 1\n", false,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {}}, {}, kBad},
      {"text_in_vertex", "OFF\n1 0 0\n1 x 3\n", false, {{}}, {}, {}, kBad},
      {"negative_valence", "OFF\n3 1 0\n" + kTri + "-3 0 1 2\n", false,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{}}, {}, kBad},
      {"index_does_not_convert", "OFF\n3 1 0\n" + kTri + "3 0 a 2\n", false,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{}}, {}, kBad},
      // Ints past 32 bits would wrap to small, valid-looking numbers.
      {"index_past_32_bits", "OFF\n3 1 0\n" + kTri + "3 0 1 4294967296\n", false,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{}}, {}, kBad},
      {"negative_index_past_32_bits", "OFF\n3 1 0\n" + kTri + "3 -4294967295 1 2\n", false,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{}}, {}, kBad},
      {"valence_past_32_bits", "OFF\n3 1 0\n" + kTri + "4294967299 0 1 2\n", false,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{}}, {}, kBad},
      {"vertex_count_past_32_bits", "OFF\n4294967299 1 0\n" + kTri + "3 0 1 2\n", false, {}, {}, {}, kBad},
      {"face_count_past_32_bits", "OFF\n3 4294967297 0\n" + kTri + "3 0 1 2\n", false, {}, {}, {}, kBad},
      {"edge_count_is_never_used", "OFF\n3 1 99999999999\n" + kTri + "3 0 1 2\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, ""},
      // A comment inside a record keeps what the record has read so far.
      {"comment_inside_vertex", "OFF\n2 0 0\n1 2 # half a vertex\n3\n4 5 6\n", true, {{1, 2, 3}, {4, 5, 6}}, {},
       {}, ""},
      {"comment_inside_face", "OFF\n3 1 0\n" + kTri + "3 0 # corners\n1 2\n", true,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, ""},
      {"comment_at_end_of_file_inside_record", "OFF\n1 0 0\n1 2 # no more", false, {{}}, {}, {}, kBad},
      // Counts the file is far too short to hold.
      {"two_billion_vertices", "OFF\n2000000000 0 0\n0 0 0\n1 0 0\n0 1 0\n", false, {}, {}, {}, kBad},
      {"two_billion_faces", "OFF\n3 2000000000 0\n" + kTri + "3 0 1 2\n", false, {}, {}, {}, kBad},
      {"noff_ends_inside_vertices", "NOFF\n2 0 0\n0 0 0 0 0 1\n1 0 0\n", false, {{0, 0, 0}, {}}, {},
       {{0, 0, 1}, {}}, kBad},
      {"noff_counts_beyond_file", "NOFF\n3 0 0\n1 2 3 4 5 6\n", false, {}, {}, {}, kBad},
      // Records at their shortest text still fit what is reserved for them.
      {"densest_vertices", "OFF\n2 0\n0-1-2-3-4-5", true, {{0, -1, -2}, {-3, -4, -5}}, {}, {}, ""},
      {"densest_faces", "OFF\n0 4\n0 0 0 0", true, {}, {{}, {}, {}, {}}, {}, ""},
      {"numbers_after_words", "OFF\n1 0\ninf1-1", true, {{HUGE_VAL, 1, -1}}, {}, {}, ""},
      // Bytes that begin like a byte-order mark and are not one are kept.
      {"part_of_a_mark_is_text", "\xEF\xBB OFF 0 0\n", false, {}, {}, {},
       "Error: {path}'s first line should be OFF or NOFF not \xEF\xBB..."},
  };
  return cases;
}

}  // namespace

TEST(ReadOFFList, CasesTable) {
  for (const ListCase& c : list_cases())
    vorl_test::check_as_written_and_marked(
        std::string(c.name) + " %s.off", c.text, [&](const std::string& path) {
          // Each list starts with a row holding 9, which no case expects. Once the file is open
          // the reader must drop old contents, even when it then refuses the header.
          Rows V{{9}}, N{{9}};
          IRows F{{9}};
          // The opposite of the expected value is set first, so a call that assigned nothing would
          // fail the check.
          bool ok = !c.ok;
          const auto out = capture([&] { ok = vorl::readOFF(path, V, F, N); });
          EXPECT_EQ(ok, c.ok);
          // This reader reports on standard output, unlike the OBJ reader, and standard error must
          // stay empty.
          EXPECT_EQ(out.out, with_path(c.out, path));
          EXPECT_EQ(out.err, "");
          // The rows are compared for failing cases too, so a change in when a row is added shows
          // up here.
          EXPECT_EQ(V, c.V);
          EXPECT_EQ(F, c.F);
          EXPECT_EQ(N, c.N);
        });
}

TEST(ReadOFFList, FortyByteFileAnnouncingTwoBillionVerticesFailsFast) {
  std::string text = "OFF\n2000000000 1 0\n0 0 0\n1 0 0\n3 0 1 2\n";
  // The text has 39 bytes, so this adds a single line end. The announced vertices would need six
  // billion numbers.
  text.resize(40, '\n');
  const std::string path = write_temp("forty-bytes.off", text);
  Rows V, N;
  IRows F;
  bool ok = true;
  // A steady clock is used because it does not jump when the system time is set.
  const auto start = std::chrono::steady_clock::now();
  const auto out = capture([&] { ok = vorl::readOFF(path, V, F, N); });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(ok);
  EXPECT_EQ(out.out, "Error: bad line in " + path + "\n");
  // Capacity is checked and not size, because a list that was reserved and then cleared would
  // still have size 0. Zero shows that the count was refused before any room was set aside.
  EXPECT_EQ(V.capacity(), 0u);
}

TEST(ReadOFFList, UnopenableFileLeavesOutputsUntouched) {
  // Filled lists show that a file which cannot be opened is noticed before the outputs are
  // cleared, in contrast to the failures in the table.
  Rows V{{1, 2, 3}}, N;
  IRows F{{0, 1, 2}};
  const std::string path = vorl_test::scratch_dir() + "/no such %s file.off";
  bool ok = true;
  const auto out = capture([&] { ok = vorl::readOFF(path, V, F, N); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(out.out, "IOError: " + path + " could not be opened...\n");
  EXPECT_EQ(out.err, "");
  EXPECT_EQ(V, (Rows{{1, 2, 3}}));
  EXPECT_EQ(F, (IRows{{0, 1, 2}}));
}

namespace {

// Everything the list reader gives for one path, with the path in its
// messages written as {path}.
struct ListRead {
  bool ok = false;
  Rows V, N;
  IRows F;
  std::string out, err;
};

// Replacing the path lets reads of the same text from two different files be compared message for
// message.
ListRead read_list(const std::string& path) {
  ListRead r;
  const auto c = capture([&] { r.ok = vorl::readOFF(path, r.V, r.F, r.N); });
  r.out = c.out;
  r.err = c.err;
  // Each search starts again at the beginning, so the loop ends only because the path is not
  // itself part of "{path}". A file path in the scratch directory meets this.
  for (std::string* s : {&r.out, &r.err})
    for (size_t at; (at = s->find(path)) != std::string::npos;)
      s->replace(at, path.size(), "{path}");
  return r;
}

}  // namespace

TEST(ReadOFFList, InputOfUnknownSizeReadsTheSame) {
  const std::string fifo = vorl_test::scratch_dir() + "/pipe.off";
  // A FIFO has no size to ask for and cannot be rewound, so the reader can neither weigh the
  // counts against the bytes left nor go back after looking for a mark. mkfifo fails if the name
  // already exists.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> texts = {
      "OFF\n3 1 0\n" + kTri + "3 0 1 2\n", "OFF\n3 1 0\n0 0 0\n",
      kUtf8Mark + "OFF\n3 1 0\n" + kTri + "3 0 1 2\n",
      // Bytes that begin like a mark and are not one stay in the header word.
      "\xEF\xBBOFF\n0 0 0\n", "\xEFOFF\n0 0 0\n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Opening a FIFO for writing waits until the other end is opened for reading, so writing on
    // the same thread would block for good. The lambda refers to text and fifo, which both outlive
    // it because of the join below.
    std::thread writer([&] {
      FILE* f = std::fopen(fifo.c_str(), "w");
      std::fputs(text.c_str(), f);
      std::fclose(f);
    });
    const ListRead piped = read_list(fifo);
    // Joining before the next round makes sure this writer has closed the FIFO, which is used
    // again for the next text. A thread that was never joined would end the program when
    // destroyed.
    writer.join();
    const ListRead stored = read_list(write_temp("stored.off", text));
    EXPECT_EQ(piped.ok, stored.ok);
    // Messages must agree for failures as well, although a pipe may be found too short only after
    // some records were read.
    EXPECT_EQ(piped.out, stored.out);
    // A failed file may stop before its records; only a success is compared.
    if (stored.ok) {
      EXPECT_EQ(piped.V, stored.V);
      EXPECT_EQ(piped.F, stored.F);
      EXPECT_EQ(piped.N, stored.N);
    }
    EXPECT_EQ(piped.err, stored.err);
  }
}

// Turned round, b bytes hold at most (b + 1) / 2 numbers, and the capacity checks divide that by
// the numbers one row needs.
TEST(ReadOFFList, FailingFileReservesNoMoreRowsThanItsBytesCouldFill) {
  // n numbers take at least 2n - 1 bytes of the file ("0 0 0", "0-0-0").
  struct Case {
    const char* name;
    std::string text;
    // This equals the number of blanks appended. The counts line's own line end is not part of it.
    size_t bytes_left;  // after the counts line
  };
  // Each file has more bytes left than numbers announced, for instance 3500 bytes for 3000
  // coordinates, yet fewer than the 5999 they need at least. The blanks contain no number, so
  // reading fails at the first record.
  const std::vector<Case> cases = {
      {"faces", "OFF\n0 1000\n" + std::string(1500, ' '), 1500},
      {"vertices", "OFF\n1000 0\n" + std::string(3500, ' '), 3500},
      {"noff_vertices", "NOFF\n1000 0\n" + std::string(7000, ' '), 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows V, N;
    IRows F;
    const std::string path = write_temp(c.name + std::string(".off"), c.text);
    const auto out = capture([&] { EXPECT_FALSE(vorl::readOFF(path, V, F, N)); });
    EXPECT_EQ(out.out, "Error: bad line in " + path + "\n");
    // A NOFF vertex carries a normal, which makes 6 numbers. With 7000 bytes the limit is 7001 /
    // 12 = 583 rows, and for plain vertices 3501 / 6 = 583, both well under the 1000 announced.
    const size_t per_vertex = c.text[0] == 'N' ? 6 : 3;
    EXPECT_LE(V.capacity(), (c.bytes_left + 1) / (2 * per_vertex));
    EXPECT_LE(N.capacity(), (c.bytes_left + 1) / (2 * per_vertex));
    // A face needs only its corner count, so one number per row is the limit: 1501 / 2 = 750 for
    // the first case.
    EXPECT_LE(F.capacity(), (c.bytes_left + 1) / 2);
  }
}

namespace {

// Two streams are kept apart because a failure can come from two places: the reader and the index
// check write to standard output, list_to_matrix to standard error.
struct MatrixCase {
  const char* name;
  std::string text;
  bool ok;
  Eigen::Index vrows, vcols, frows, fcols;  // -1: untouched
  std::string out, err;
};

}  // namespace

TEST(ReadOFFMatrix, CasesTable) {
  // Quads are accepted here, and so is a file announcing nothing, which gives 0 by 0 matrices.
  // With mixed valences V is already converted when F fails. Face numbers in messages count from
  // 0: in negative_index the second face is called face 1.
  const std::vector<MatrixCase> cases = {
      {"triangle", "OFF\n3 1 0\n" + kTri + "3 0 1 2\n", true, 3, 3, 1, 3, "", ""},
      {"quads_are_kept", "OFF\n4 1 0\n" + kTri + "1 1 0\n4 0 1 3 2\n", true, 4, 3, 1, 4, "", ""},
      {"mixed_valences", "OFF\n4 2 0\n" + kTri + "1 1 0\n3 0 1 2\n4 0 1 3 2\n", false, 4, 3, -1, -1, "",
       "Error: list_to_matrix() list elements are not all the same size: (min: 3, max: 4)\n"},
      {"noff_positions_only", "NOFF\n3 1 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n3 0 1 2\n", true, 3, 3, 1, 3,
       "", ""},
      {"nothing_announced", "OFF\n0 0 0\n", true, 0, 0, 0, 0, "", ""},
      {"reader_failure", "OFF\n3 1 0\n0 0 0\n", false, -1, -1, -1, -1, kBad, ""},
      {"negative_index", "OFF\n3 2 0\n" + kTri + "3 0 1 2\n3 0 -1 2\n", false, -1, -1, -1, -1,
       "Error: readOFF() face 1 (counting from 0) in {path} uses vertex index -1, but the file has 3 vertices\n",
       ""},
      {"index_wraps_past_32_bits", "OFF\n3 1 0\n" + kTri + "3 4294967296 1 2\n", false, -1, -1, -1, -1, kBad,
       ""},
      {"index_at_vertex_count", "OFF\n3 1 0\n" + kTri + "3 0 1 3\n", false, -1, -1, -1, -1,
       "Error: readOFF() face 0 (counting from 0) in {path} uses vertex index 3, but the file has 3 vertices\n",
       ""},
  };
  for (const MatrixCase& c : cases)
    vorl_test::check_as_written_and_marked(
        std::string("matrix %n ") + c.name + ".off", c.text, [&](const std::string& path) {
          // Matrices left at their starting shape match the -1 entries, which index errors must
          // produce for V as well as F.
          vorl_test::SentinelMatrices m;
          bool ok = !c.ok;
          const auto out = capture([&] { ok = vorl::readOFF(path, m.V, m.F); });
          EXPECT_EQ(ok, c.ok);
          EXPECT_EQ(out.out, with_path(c.out, path));
          // No path is filled in here, as the expected standard error texts contain none.
          EXPECT_EQ(out.err, c.err);
          m.expect_shapes(c.vrows, c.vcols, c.frows, c.fcols);
        });
}

TEST(ReadOFFMatrix, FixturesInBothLayouts) {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  ASSERT_TRUE(vorl::readOFF(data_path("cube-closed.off"), V, F));
  EXPECT_EQ(V.rows(), 8);
  EXPECT_EQ(F.rows(), 12);
  // OFF indices already count from 0, so they are stored as written, without the subtraction that
  // OBJ needs.
  EXPECT_EQ(F.row(0), Eigen::RowVector3i(0, 2, 3));

  Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor> RV;
  Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> RF;
  ASSERT_TRUE(vorl::readOFF(data_path("cube-closed.off"), RV, RF));
  // Copying into a column-major matrix changes the storage order but not the coefficients, so both
  // reads can be compared directly.
  EXPECT_EQ(Eigen::MatrixXd(RV), V);
  // Eigen does not mix scalar types by itself, so the unsigned indices are cast before the
  // comparison.
  EXPECT_EQ(Eigen::MatrixXi(RF.cast<int>()), F);

  // V and F still hold the triangle mesh, so this also shows that F is resized from 12 by 3 to 6
  // by 4.
  ASSERT_TRUE(vorl::readOFF(data_path("cube-quads.off"), V, F));
  EXPECT_EQ(F.rows(), 6);
  EXPECT_EQ(F.cols(), 4);

  bool ok = true;
  const auto out = capture([&] {
    // Index 5 is beyond the three vertices. The row-major form must run the same index check as
    // the other one.
    ok = vorl::readOFF(write_temp("rowmajor-bad.off", "OFF\n3 1 0\n" + kTri + "3 0 1 5\n"), RV, RF);
  });
  EXPECT_FALSE(ok);
  // Only the start is compared, because the rest of the message contains the path of the temporary
  // file.
  EXPECT_EQ(out.out.rfind("Error: readOFF() face 0 (counting from 0)", 0), 0u) << out.out;
}
