// NODE point files: header, data lines, markers, messages, short and long files.
#include <gtest/gtest.h>

#include <string>

#include "reader_checks.h"
#include "test_util.h"
#include "vorl/readNODE.h"

using vorl_test::capture;
using vorl_test::write_temp;

namespace {

struct Read {
  bool ok;
  Eigen::MatrixXd V;
  Eigen::MatrixXi I;
  std::string err, out;
};

Read read_text(const std::string& name, const std::string& text) {
  const std::string path = write_temp(name, text);
  Read r;
  auto c = capture([&] { r.ok = vorl::readNODE(path, r.V, r.I); });
  r.err = c.err;
  r.out = c.out;
  return r;
}

std::string path_of(const std::string& name) { return vorl_test::scratch_dir() + "/" + name; }

// A file the reader must refuse, and the message it must print (%s is the
// path).
struct Refusal {
  const char* name;
  const char* text;
  const char* message;
};

// Reads c's text and checks that it fails with c's message; the read is
// returned for any further checks.
Read expect_refused(const Refusal& c) {
  Read r = read_text(c.name, c.text);
  EXPECT_FALSE(r.ok) << c.name;
  char expect[512];
  snprintf(expect, sizeof expect, c.message, path_of(c.name).c_str());
  EXPECT_EQ(r.err, expect) << c.name;
  return r;
}

TEST(ReadNODE, PointsInFileOrderWithIndicesAsWritten) {
  const struct {
    const char* name;
    const char* text;
    int i0, i1, i2;
  } cases[] = {
      {"node-tri.node", "# three points\n3 3 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n", 1, 2, 3},
      {"node-perm.node", "3 3 0 0\n7 0 0 0\n5 1 0 0\n6 0 1 0\n", 7, 5, 6},
      // Comments and empty lines anywhere, indented lines, trailing text, no
      // final line end.
      {"node-loose.node", "\n#c\n3 3 0 0 trailing\n\n  1 0 0 0\n# x\n\t2 1 0 0 extra\n3 0 1 0", 1,
       2, 3},
      // One boundary marker per line, read and dropped.
      {"node-markers.node", "3 3 0 1\n1 0 0 0 4\n2 1 0 0 -1\n3 0 1 0 0\n", 1, 2, 3},
  };
  Eigen::MatrixXd expectV(3, 3);
  expectV << 0, 0, 0, 1, 0, 0, 0, 1, 0;
  for (const auto& c : cases) {
    Read r = read_text(c.name, c.text);
    EXPECT_TRUE(r.ok) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    ASSERT_EQ(r.V.rows(), 3) << c.name;
    ASSERT_EQ(r.V.cols(), 3) << c.name;
    EXPECT_EQ(r.V, expectV) << c.name;
    ASSERT_EQ(r.I.rows(), 3) << c.name;
    ASSERT_EQ(r.I.cols(), 1) << c.name;
    EXPECT_EQ(r.I(0), c.i0) << c.name;
    EXPECT_EQ(r.I(1), c.i1) << c.name;
    EXPECT_EQ(r.I(2), c.i2) << c.name;
  }
}

TEST(ReadNODE, CoordinatesKeepFullPrecisionAndAnyDimension) {
  Read r = read_text("node-2d.node", "2 2 0 0\n0 0.1 -1e-300\n1 1.7976931348623157e308 -0\n");
  ASSERT_TRUE(r.ok) << r.err;
  ASSERT_EQ(r.V.cols(), 2);
  EXPECT_EQ(r.V(0, 0), 0.1);
  EXPECT_EQ(r.V(0, 1), -1e-300);
  EXPECT_EQ(r.V(1, 0), 1.7976931348623157e308);

  r = read_text("node-empty.node", "0 3 0 0\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.V.rows(), 0);
  EXPECT_EQ(r.V.cols(), 3);
  EXPECT_EQ(r.I.rows(), 0);
  EXPECT_EQ(r.I.cols(), 1);

  r = read_text("node-dim0.node", "2 0 0 0\n4\n9\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.V.rows(), 2);
  EXPECT_EQ(r.V.cols(), 0);
  EXPECT_EQ(r.I(1), 9);
}

TEST(ReadNODE, HeaderErrors) {
  const Refusal cases[] = {
      {"node-attr.node", "3 3 1 0\n1 0 0 0 5\n",
       "readNODE: Error: 1 attributes found in %s. Attributes are not supported...\n"},
      {"node-three.node", "3 3 0\n1 0 0 0\n", "readNODE: Error: incorrect header in %s...\n"},
      {"node-comments.node", "# only\n#comments\n\n",
       "readNODE: Error: incorrect header in %s...\n"},
      {"node-nothing.node", "", "readNODE: Error: incorrect header in %s...\n"},
      {"node-negn.node", "-1 3 0 0\n", "readNODE: Error: incorrect header in %s...\n"},
      {"node-negd.node", "1 -3 0 0\n0\n", "readNODE: Error: incorrect header in %s...\n"},
      // A line of blanks is not skipped: it is the (bad) header.
      {"node-blankhead.node", "  \n3 3 0 0\n", "readNODE: Error: incorrect header in %s...\n"},
      // Numbers past 32 bits must not wrap to other counts: 4294967298 points
      // would read as 2, markers 4294967296 and attributes 4294967296 as 0.
      {"node-count-wraps.node", "4294967298 3 0 0\n1 .1 .1 .1\n2 5 5 5\n3 .2 .2 .2\n4 .3 .3 .3\n",
       "readNODE: Error: incorrect header in %s...\n"},
      {"node-dim-wraps.node", "1 4294967299 0 0\n1 0 0 0\n",
       "readNODE: Error: incorrect header in %s...\n"},
      {"node-attributes-wrap.node", "1 3 4294967296 0\n1 0 0 0\n",
       "readNODE: Error: incorrect header in %s...\n"},
      {"node-markers-wrap.node", "1 3 0 4294967296\n1 0 0 0\n",
       "readNODE: Error: incorrect header in %s...\n"},
      {"node-negative-wraps.node", "-4294967295 3 0 0\n1 0 0 0\n",
       "readNODE: Error: incorrect header in %s...\n"},
      {"node-int-max-plus-one.node", "2147483648 3 0 0\n",
       "readNODE: Error: incorrect header in %s...\n"},
      // Bytes that begin like a byte-order mark and are not one are kept.
      {"node-part-mark.node", "\xEF\xBB 1 3 0 0\n1 0 0 0\n",
       "readNODE: Error: incorrect header in %s...\n"},
  };
  for (const Refusal& c : cases) EXPECT_EQ(expect_refused(c).out, "");
}

TEST(ReadNODE, DataLineErrorsQuoteTheLineAfterTheHeader) {
  const Refusal cases[] = {
      {"node-twocoords.node", "3 3 0 0\n#c\n\n1 0 0\n2 1 0 0\n3 0 1 0\n",
       "readNODE Error: bad coordinates (3) in %s...\n"},
      {"node-nomarker.node", "3 3 0 1\n1 0 0 0 1\n2 1 0 0\n3 0 1 0 1\n",
       "readNODE Error: bad boundary markers (2) in %s...\n"},
      {"node-blankline.node", "3 3 0 0\n1 0 0 0\n   \n2 1 0 0\n3 0 1 0\n",
       "readNODE Error: bad index (2) in %s...\n"},
      {"node-badindex.node", "1 3 0 0\nx 0 0 0\n", "readNODE Error: bad index (1) in %s...\n"},
      {"node-badcoord.node", "1 3 0 0\n0 0 y 0\n",
       "readNODE Error: bad coordinates (1) in %s...\n"},
      // Stored wrapped, it would be another index than the one written.
      {"node-index-wraps.node", "2 3 0 0\n1 0 0 0\n4294967298 1 0 0\n",
       "readNODE Error: bad index (2) in %s...\n"},
      // Markers are dropped, but one past the int range is refused as the
      // index is, not converted with overflow.
      {"node-marker-wraps.node", "2 3 0 1\n1 0 0 0 0\n2 1 0 0 4294967296\n",
       "readNODE Error: bad boundary markers (2) in %s...\n"},
      {"node-marker-int-max-plus-one.node", "1 3 0 2\n1 0 0 0 0 2147483648\n",
       "readNODE Error: bad boundary markers (1) in %s...\n"},
      {"node-marker-below-int-min.node", "1 3 0 1\n1 0 0 0 -2147483649\n",
       "readNODE Error: bad boundary markers (1) in %s...\n"},
  };
  for (const Refusal& c : cases) expect_refused(c);
}

TEST(ReadNODE, LargestIntsStillRead) {
  Read r = read_text("node-int-max.node", "2 1 0 2147483647\n");
  EXPECT_FALSE(r.ok);  // the header is accepted; the points are missing
  EXPECT_EQ(r.err,
            "readNODE Error: 0 of 2 points found in " + path_of("node-int-max.node") + "...\n");
  r = read_text("node-extreme-index.node", "2 1 0 0\n2147483647 0\n-2147483648 1\n");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.I(0), 2147483647);
  EXPECT_EQ(r.I(1), -2147483647 - 1);
  r = read_text("node-extreme-markers.node", "2 1 0 1\n0 0 2147483647\n1 1 -2147483648\n");
  EXPECT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.V.rows(), 2);
}

TEST(ReadNODE, MarkedFileReadsAsTheSameFileWithoutTheMark) {
  const char* texts[] = {
      "3 3 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n",
      "# three points\n3 3 0 1\n1 0 0 0 4\n2 1 0 0 -1\n3 0 1 0 0\n",
      "\n\n2 2 0 0\n0 0.5 0.25\n1 1 1\n",
      "  \n3 3 0 0\n",
      "3 3 1 0\n1 0 0 0 5\n",
      "3 3 0 0\n#c\n\n1 0 0\n2 1 0 0\n3 0 1 0\n",
      "",
  };
  int n = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string name = "node-plain-" + std::to_string(n),
                      marked = "node-marked-" + std::to_string(n);
    ++n;
    const Read plain = read_text(name, text);
    const Read r = read_text(marked, vorl_test::kUtf8Mark + text);
    EXPECT_EQ(r.ok, plain.ok);
    std::string err = r.err;
    const std::string path = path_of(marked);
    if (err.find(path) != std::string::npos)
      err.replace(err.find(path), path.size(), path_of(name));
    EXPECT_EQ(err, plain.err);
    if (plain.ok) {
      EXPECT_EQ(r.V, plain.V);
      EXPECT_EQ(r.I, plain.I);
    }
  }
}

TEST(ReadNODE, MissingFileLeavesOutputsUntouched) {
  Eigen::MatrixXd V = Eigen::MatrixXd::Constant(2, 2, 5);
  Eigen::MatrixXi I = Eigen::MatrixXi::Constant(2, 1, 3);
  const std::string path = vorl_test::scratch_dir() + "/no-such-dir/points.node";
  bool ok = true;
  auto c = capture([&] { ok = vorl::readNODE(path, V, I); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "readNODE: IOError: " + path + " could not be opened...\n");
  EXPECT_EQ(V, Eigen::MatrixXd::Constant(2, 2, 5));
  EXPECT_EQ(I, Eigen::MatrixXi::Constant(2, 1, 3));
}

TEST(ReadNODE, ExtraDataLinesAreNotStored) {
  Read r =
      read_text("node-long.node", "2 3 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 5 5 5\nnot a point\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.V.rows(), 2);
  ASSERT_EQ(r.I.rows(), 2);
  EXPECT_EQ(r.I(1), 2);
  EXPECT_EQ(r.V(1, 0), 1);
}

TEST(ReadNODE, ShortFileFailsWithoutHandingOnUnfilledRows) {
  Read r = read_text("node-short.node", "3 3 0 0\n1 0 0 0\n2 1 0 0\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err,
            "readNODE Error: 2 of 3 points found in " + path_of("node-short.node") + "...\n");
  EXPECT_EQ(r.V.rows(), 2);  // only rows that a line filled
}

TEST(ReadNODE, HugeHeaderCountsOnATinyFileFailCleanly) {
  // Neither count may drive an allocation: these must fail with the reader's
  // own message, not abort on an allocation failure.
  const Refusal cases[] = {
      {"node-billions.node", "2000000000 3 0 0\n1 0 0 0\n",
       "readNODE Error: 1 of 2000000000 points found in %s...\n"},
      {"node-wide.node", "2000000000 2000000000 0 0\n1 0 0 0\n",
       "readNODE Error: bad coordinates (1) in %s...\n"},
      {"node-wide-empty.node", "3 2000000000 0 0\n",
       "readNODE Error: 0 of 3 points found in %s...\n"},
      {"node-markers-many.node", "1 1 0 2000000000\n1 0 0 0\n",
       "readNODE Error: bad boundary markers (1) in %s...\n"},
  };
  for (const Refusal& c : cases) expect_refused(c);
  // No points at all, however wide: a valid empty set.
  Read r = read_text("node-zero-wide.node", "0 2000000000 0 0\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.V.rows(), 0);
}

TEST(ReadNODE, LongLineIsReadInPiecesOf2047Characters) {
  // The first 2047 characters are one line, the rest a line of its own: here
  // the rest holds the third coordinate, so the first piece lacks it.
  std::string text = "1 3 0 0\n1 " + std::string(2041, ' ') + "0 0 0\n";
  Read r = read_text("node-longline.node", text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err,
            "readNODE Error: bad coordinates (1) in " + path_of("node-longline.node") + "...\n");

  // Padding after the values goes to a second piece, which is never read for
  // a one-point file.
  text = "1 3 0 0\n1 0 0 0" + std::string(3000, ' ') + "\n";
  r = read_text("node-longtail.node", text);
  EXPECT_TRUE(r.ok) << r.err;
}

}  // namespace
