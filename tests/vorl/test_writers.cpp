// OBJ and OFF writers: line formats, digits, polygon faces and failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "test_util.h"
#include "vorl/readOBJ.h"
#include "vorl/readOFF.h"
#include "vorl/writeOBJ.h"
#include "vorl/writeOFF.h"

using vorl_test::capture;
using vorl_test::read_file;
using vorl_test::scratch_dir;

namespace {

using RowV3 = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;
using RowV2 = Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>;
using RowU = Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Uses stat, so a directory counts as existing too; the missing-directory test relies on that.
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string scratch(const std::string& name) { return scratch_dir() + "/" + name; }

struct Triangle {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  Triangle() {
    V.resize(3, 3);
    V << 0, 0, 0, 1, 0, 0, 0, 1, 0;
    F.resize(1, 3);
    F << 0, 1, 2;
  }
};

TEST(WriteMesh, TriangleLines) {
  Triangle t;
  const std::string obj = scratch("writers-tri.obj"), off = scratch("writers-tri.off");
  ASSERT_TRUE(vorl::writeOBJ(obj, t.V, t.F));
  // OBJ counts vertices from 1, so face 0 1 2 becomes "f 1 2 3"; OFF below keeps the indices from
  // 0 and puts the corner count 3 in front.
  EXPECT_EQ(read_file(obj), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  ASSERT_TRUE(vorl::writeOFF(off, t.V, t.F));
  EXPECT_EQ(read_file(off), "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");

  // Row-major storage with unsigned indices must give the same bytes, so a writer that walks raw
  // memory in the wrong order would show here.
  RowV3 rv = t.V;
  RowU rf = t.F.cast<unsigned int>();
  const std::string off2 = scratch("writers-tri-rowmajor.off");
  ASSERT_TRUE(vorl::writeOFF(off2, rv, rf));
  EXPECT_EQ(read_file(off2), read_file(off));
}

TEST(WriteMesh, CoordinatesCarrySeventeenDigits) {
  struct Case {
    double x;
    const char* text;
  };
  // Seventeen significant digits are enough to tell any two doubles apart, so 0.1 shows its
  // rounding tail while 2 stays "2". The list also has a negative zero, whose sign must survive,
  // and the smallest subnormal.
  const std::vector<Case> cases = {
      {0.1, "0.10000000000000001"},
      {1234567.89, "1234567.8899999999"},
      {1.0 / 3.0, "0.33333333333333331"},
      {1e-5, "1.0000000000000001e-05"},
      {2.0, "2"},
      {-0.0, "-0"},
      {-1.5e300, "-1.5000000000000001e+300"},
      {5e-324, "4.9406564584124654e-324"},
  };
  for (const Case& c : cases) {
    Eigen::MatrixXd V(1, 3);
    V << c.x, 0, c.x;
    Eigen::MatrixXi F(0, 3);
    const std::string obj = scratch("writers-digits.obj"), off = scratch("writers-digits.off");
    ASSERT_TRUE(vorl::writeOBJ(obj, V, F));
    ASSERT_TRUE(vorl::writeOFF(off, V, F));
    // Both formats share this coordinate line; OBJ adds the "v " prefix, OFF the header with one
    // vertex and no faces.
    const std::string line = std::string(c.text) + " 0 " + c.text + "\n";
    EXPECT_EQ(read_file(obj), "v " + line) << c.text;
    EXPECT_EQ(read_file(off), "OFF\n1 0 0\n" + line) << c.text;
  }
}

TEST(WriteMesh, EmptyMesh) {
  Eigen::MatrixXd V(0, 3);
  Eigen::MatrixXi F(0, 3);
  const std::string obj = scratch("writers-empty.obj"), off = scratch("writers-empty.off");
  ASSERT_TRUE(vorl::writeOBJ(obj, V, F));
  // OBJ has no header, so an empty mesh is a file of zero bytes; checking that it exists tells it
  // from a file never made.
  EXPECT_TRUE(exists(obj));
  EXPECT_EQ(read_file(obj), "");
  ASSERT_TRUE(vorl::writeOFF(off, V, F));
  EXPECT_EQ(read_file(off), "OFF\n0 0 0\n");
  // A 0 by 0 mesh, as the readers give for an empty file.
  ASSERT_TRUE(vorl::writeOFF(off, Eigen::MatrixXd(), Eigen::MatrixXi()));
  EXPECT_EQ(read_file(off), "OFF\n0 0 0\n");
}

TEST(WriteMesh, PolygonsKeepEveryCorner) {
  Eigen::MatrixXd V(5, 3);
  V << 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5, 2, 0;
  Eigen::MatrixXi F(2, 4);
  F << 0, 1, 2, 3, 3, 2, 4, 0;
  const std::string obj = scratch("writers-quad.obj"), off = scratch("writers-quad.off");
  ASSERT_TRUE(vorl::writeOBJ(obj, V, F));
  // The leading newline ties the match to the start of a line. Face 3 2 4 0 becomes 4 3 5 1 after
  // adding one to each index.
  EXPECT_NE(read_file(obj).find("\nf 1 2 3 4\nf 4 3 5 1\n"), std::string::npos) << read_file(obj);
  ASSERT_TRUE(vorl::writeOFF(off, V, F));
  EXPECT_NE(read_file(off).find("\n4 0 1 2 3\n4 3 2 4 0\n"), std::string::npos) << read_file(off);

  RowU rf = F.cast<unsigned int>();
  RowV3 rv = V;
  ASSERT_TRUE(vorl::writeOFF(off, rv, rf));
  EXPECT_NE(read_file(off).find("\n4 0 1 2 3\n4 3 2 4 0\n"), std::string::npos);
}

TEST(WriteMesh, PlanarVerticesArePaddedWithZero) {
  Eigen::MatrixXd V(2, 2);
  V << 1, 2, 3, 4;
  Eigen::MatrixXi F(0, 3);
  const std::string obj = scratch("writers-2d.obj"), off = scratch("writers-2d.off");
  ASSERT_TRUE(vorl::writeOBJ(obj, V, F));
  EXPECT_EQ(read_file(obj), "v 1 2 0\nv 3 4 0\n");
  ASSERT_TRUE(vorl::writeOFF(off, V, F));
  EXPECT_EQ(read_file(off), "OFF\n2 0 0\n1 2 0\n3 4 0\n");
}

TEST(WriteMesh, FullObjFormLines) {
  RowV3 V(3, 3);
  V << 0, 0, 0, 1, 0, 0, 0.1, 1, 0;
  RowU F(1, 3);
  F << 0, 1, 2;
  RowV3 CN(1, 3);
  CN << 0, 0, 1;
  RowV2 TC(3, 2);
  TC << 0, 0, 1, 0.25, 0, 1;
  RowU FN(1, 3), FTC(1, 3);
  FN << 0, 0, 0;
  FTC << 0, 1, 2;
  const std::string obj = scratch("writers-full.obj");
  ASSERT_TRUE(vorl::writeOBJ(obj, V, F, CN, FN, TC, FTC));
  // Corners read position/texture/normal, each counted from 1, so the zero normal index of FN
  // becomes 1. The second texture coordinate comes out as one minus its value: 0 becomes 1, 0.25
  // becomes 0.75 and 1 becomes 0.
  EXPECT_EQ(read_file(obj),
            "v 0 0 0\nv 1 0 0\nv 0.10000000000000001 1 0\n"
            "vn 0 0 1\n\n"
            "vt 0 1\nvt 1 0.75\nvt 0 0\n\n"
            "f 1/1/1 2/2/1 3/3/1\n");

  // Normals without texture coordinates.
  ASSERT_TRUE(vorl::writeOBJ(obj, V, F, CN, FN, RowV2(), RowU()));
  // An empty TC and FTC drop the vt block and leave the middle slot blank, giving 1//1.
  EXPECT_EQ(read_file(obj),
            "v 0 0 0\nv 1 0 0\nv 0.10000000000000001 1 0\nvn 0 0 1\n\nf 1//1 2//1 3//1\n");
  // Positions only.
  ASSERT_TRUE(vorl::writeOBJ(obj, V, F, RowV3(), RowU(), RowV2(), RowU()));
  EXPECT_EQ(read_file(obj), "v 0 0 0\nv 1 0 0\nv 0.10000000000000001 1 0\nf 1 2 3\n");
}

TEST(WriteMesh, FullObjFormRefusesIndexMatricesOfAnotherShape) {
  RowV3 V(3, 3);
  V << 0, 0, 0, 1, 0, 0, 0, 1, 0;
  RowU F(2, 3);
  F << 0, 1, 2, 2, 1, 0;
  RowV2 TC(3, 2);
  TC.setZero();
  RowU FTC(1, 3);  // one row for two faces
  FTC << 0, 1, 2;
  const std::string obj = scratch("writers-full-mismatch.obj");
  bool ok = true;
  auto c = capture([&] { ok = vorl::writeOBJ(obj, V, F, RowV3(), RowU(), TC, FTC); });
  EXPECT_FALSE(ok);
  // This form reports on standard output, not on the error stream. Without the refusal, face 1
  // would need a texture row that FTC does not have.
  EXPECT_NE(c.out.find("Error: writeOBJ()"), std::string::npos);
  // A refusal must leave no file behind; the check means something only if nothing of this name
  // was there before the call.
  EXPECT_FALSE(exists(obj));
}

TEST(WriteMesh, MissingDirectoryGivesFalseMessageAndNoFile) {
  Triangle t;
  const std::string dir = scratch("writers-no-such-dir");
  const std::string obj = dir + "/m.obj", off = dir + "/m.off";
  bool ok = true;
  auto c = capture([&] { ok = vorl::writeOBJ(obj, t.V, t.F); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "IOError: writeOBJ() could not open " + obj + "\n");
  EXPECT_EQ(c.out, "");

  ok = true;
  c = capture([&] { ok = vorl::writeOFF(off, t.V, t.F); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "writeOFF(): could not open file " + off);

  ok = true;
  RowV3 rv = t.V;
  RowU rf = t.F.cast<unsigned int>();
  c = capture([&] { ok = vorl::writeOFF(off, rv, rf); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "writeOFF(): could not open file " + off);

  ok = true;
  c = capture([&] { ok = vorl::writeOBJ(obj, rv, rf, RowV3(), RowU(), RowV2(), RowU()); });
  EXPECT_FALSE(ok);
  // The form with normals and texture coordinates sends its message to standard output and nothing
  // to the error stream, the reverse of the two-matrix OBJ form above.
  EXPECT_EQ(c.out, "IOError: " + obj + " could not be opened for writing...");
  EXPECT_EQ(c.err, "");

  // The directory itself must still be missing, which also rules out both files inside it.
  EXPECT_FALSE(exists(dir));
}

bool same_bits(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B) {
  // Sizes are compared first so that memcmp never runs past the smaller matrix. Bytes are compared
  // because == would take 0.0 and -0.0 as equal.
  return A.rows() == B.rows() && A.cols() == B.cols() &&
         std::memcmp(A.data(), B.data(), sizeof(double) * A.size()) == 0;
}

// Reading a written mesh back gives the very same doubles and indices.
TEST(WriteMesh, RoundTripsThroughTheReadersBitForBit) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // ldexp takes these as powers of two, so magnitudes reach up to about 2e90 (2^300); the true
  // ends of the double range are set by hand in rows 1 and 2.
  std::uniform_int_distribution<int> expo(-320, 300);
  Eigen::MatrixXd V(400, 3);
  for (Eigen::Index i = 0; i < V.rows(); ++i)
    for (Eigen::Index c = 0; c < 3; ++c) V(i, c) = std::ldexp(unit(rng), expo(rng));
  V.row(0) << 0.1, 1.0 / 3.0, 1234567.89;
  V.row(1) << -0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max();
  // lowest() is already negative, so negating it gives the largest double, as in the row above.
  V.row(2) << std::numeric_limits<double>::min(), -std::numeric_limits<double>::lowest(), 1e-7;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(V.rows()) - 1);
  Eigen::MatrixXi F(300, 3);
  for (Eigen::Index i = 0; i < F.rows(); ++i) F.row(i) << pick(rng), pick(rng), pick(rng);

  const std::string obj = scratch("writers-roundtrip.obj"), off = scratch("writers-roundtrip.off");
  ASSERT_TRUE(vorl::writeOBJ(obj, V, F));
  ASSERT_TRUE(vorl::writeOFF(off, V, F));
  Eigen::MatrixXd V2;
  Eigen::MatrixXi F2;
  ASSERT_TRUE(vorl::readOBJ(obj, V2, F2));
  EXPECT_TRUE(same_bits(V, V2));
  EXPECT_EQ(F, F2);
  // Cleared so that the OBJ result cannot pass for the OFF one.
  V2.resize(0, 0);
  F2.resize(0, 0);
  ASSERT_TRUE(vorl::readOFF(off, V2, F2));
  EXPECT_TRUE(same_bits(V, V2));
  EXPECT_EQ(F, F2);

  // Quads come back as quads.
  Eigen::MatrixXi Q(2, 4);
  Q << 0, 1, 2, 3, 4, 5, 6, 7;
  ASSERT_TRUE(vorl::writeOFF(off, V, Q));
  // F2 still holds 300 triangles here, so the reader must resize it to 2 by 4.
  ASSERT_TRUE(vorl::readOFF(off, V2, F2));
  EXPECT_EQ(F2, Q);
}

// /dev/full opens but refuses every byte: the failure shows at a flush or at
// the close, and must not be reported as success.
TEST(WriteMesh, FailedWriteIsReported) {
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Triangle t;
  bool ok = true;
  // The triangle is just 32 bytes of OBJ text, few enough to sit in a buffer, so the failure may
  // first show when the file is closed.
  auto c = capture([&] { ok = vorl::writeOBJ("/dev/full", t.V, t.F); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "IOError: writeOBJ() could not write /dev/full\n");

  ok = true;
  c = capture([&] { ok = vorl::writeOFF("/dev/full", t.V, t.F); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "writeOFF(): could not write file /dev/full\n");

  RowV3 rv = t.V;
  RowU rf = t.F.cast<unsigned int>();
  ok = true;
  c = capture([&] { ok = vorl::writeOFF("/dev/full", rv, rf); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "writeOFF(): could not write file /dev/full\n");

  ok = true;
  c = capture([&] { ok = vorl::writeOBJ("/dev/full", rv, rf, RowV3(), RowU(), RowV2(), RowU()); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.out, "IOError: /dev/full could not be written...\n");

  // Even an empty OFF mesh has a header that must reach the disk.
  ok = true;
  c = capture(
      [&] { ok = vorl::writeOFF("/dev/full", Eigen::MatrixXd(0, 3), Eigen::MatrixXi(0, 3)); });
  EXPECT_FALSE(ok);
}

}  // namespace
