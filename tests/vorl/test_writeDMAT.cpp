// DMAT files: header, column-major entries, number formats, failures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "test_util.h"
#include "vorl/writeDMAT.h"

using vorl_test::capture;
using vorl_test::read_file;

namespace {

std::string scratch(const std::string& name) { return vorl_test::scratch_dir() + "/" + name; }

// Writes w under the given name and returns the file's bytes. ok starts false, so success must
// come from the writer, and both streams must stay silent. The checks are EXPECT, since ASSERT
// cannot be used in a function that returns a value.
template <typename W>
std::string written(const std::string& name, const W& w) {
  const std::string path = scratch(name);
  bool ok = false;
  auto c = capture([&] { ok = vorl::writeDMAT(path, w); });
  EXPECT_TRUE(ok) << name;
  EXPECT_EQ(c.err, "") << name;
  EXPECT_EQ(c.out, "") << name;
  return read_file(path);
}

TEST(WriteDMAT, IntMatrixColumnMajor) {
  Eigen::MatrixXi W(3, 2);
  W << 0, 5, 1, 7, 2, -1;
  // The header gives columns before rows, so 3 by 2 becomes "2 3"; then column 0 (0, 1, 2) is
  // listed before column 1 (5, 7, -1).
  EXPECT_EQ(written("dmat-int.dmat", W), "2 3\n0\n1\n2\n5\n7\n-1\n");
  EXPECT_EQ(
      written("dmat-int-big.dmat", Eigen::MatrixXi(Eigen::MatrixXi::Constant(1, 1, 2147483647))),
      "1 1\n2147483647\n");
}

TEST(WriteDMAT, DoublesWithSeventeenSignificantDigits) {
  Eigen::VectorXd W(6);
  W << 4 * M_PI, 0, -0.0, 1e-20, 0.1, 2;
  EXPECT_EQ(written("dmat-vec.dmat", W),
            "1 6\n12.566370614359172\n0\n-0\n9.9999999999999995e-21\n0.10000000000000001\n2\n");

  Eigen::MatrixXd M(2, 2);
  M << 1, -2.5, 1e22, NAN;
  // Row by row M reads 1, -2.5, 1e22, NaN; down the columns that turns into 1, 1e22, -2.5, NaN.
  EXPECT_EQ(written("dmat-mat.dmat", M), "2 2\n1\n1e+22\n-2.5\nnan\n");
}

TEST(WriteDMAT, EmptyShapes) {
  EXPECT_EQ(written("dmat-pairs0.dmat", Eigen::MatrixXi(0, 2)), "2 0\n");
  EXPECT_EQ(written("dmat-00.dmat", Eigen::MatrixXi(0, 0)), "0 0\n");
  EXPECT_EQ(written("dmat-d30.dmat", Eigen::MatrixXd(3, 0)), "0 3\n");
  // A default VectorXd has no rows but still one column, hence "1 0"; a list without rows has no
  // column to count, hence "0 0".
  EXPECT_EQ(written("dmat-vec0.dmat", Eigen::VectorXd()), "1 0\n");
  EXPECT_EQ(written("dmat-list0.dmat", std::vector<std::vector<double>>()), "0 0\n");
}

TEST(WriteDMAT, ListFormFixedFifteenDecimals) {
  std::vector<std::vector<double>> rows = {{1, 2}, {3, 4}};
  EXPECT_EQ(written("dmat-list.dmat", rows),
            "2 2\n1.000000000000000\n3.000000000000000\n2.000000000000000\n4.000000000000000\n");
  const std::string path = scratch("dmat-list-point1.dmat");
  // A braced list cannot deduce the element type, so it is spelled out. Fifteen decimals cut 0.1
  // short of the final 1 that the seventeen-digit matrix form prints.
  EXPECT_TRUE(vorl::writeDMAT<double>(path, {{0.1}}));
  EXPECT_EQ(read_file(path), "1 1\n0.100000000000000\n");
}

TEST(WriteDMAT, RaggedListIsRefusedAndNothingWritten) {
  const std::string path = scratch("dmat-ragged.dmat");
  // One list has its short row last and the other its short row first, so a check for only too
  // short or only too long rows would not pass.
  for (const auto& rows : {std::vector<std::vector<double>>{{1, 2}, {3}},
                           std::vector<std::vector<double>>{{1}, {2, 3}}}) {
    bool ok = true;
    auto c = capture([&] { ok = vorl::writeDMAT<double>(path, rows); });
    EXPECT_FALSE(ok);
    EXPECT_NE(c.err.find("writeDMAT()"), std::string::npos);
    EXPECT_FALSE(std::ifstream(path).good());
  }
}

TEST(WriteDMAT, ReplacesAnExistingFile) {
  // The old 500 bytes are far longer than the 6 bytes of new text, so any x left behind would show
  // that the file was not truncated.
  const std::string path = vorl_test::write_temp("dmat-old.dmat", std::string(500, 'x'));
  ASSERT_TRUE(vorl::writeDMAT(path, Eigen::VectorXd(Eigen::VectorXd::Constant(1, 3))));
  EXPECT_EQ(read_file(path), "1 1\n3\n");
}

TEST(WriteDMAT, OpenFailureLeavesNothingAndSaysSo) {
  const std::string path = scratch("no-such-dir/out.dmat");
  bool ok = true;
  auto c = capture([&] { ok = vorl::writeDMAT(path, Eigen::MatrixXi(1, 1)); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "IOError: writeDMAT() could not open " + path + "...");
}

TEST(WriteDMAT, FullDiskIsAFailureForEveryForm) {
  // /dev/full opens fine and fails every write (at the latest when the
  // buffer is flushed on close).
  const std::string full = "/dev/full";
  const std::string message = "IOError: writeDMAT() could not write /dev/full...";
  const Eigen::MatrixXd big = Eigen::MatrixXd::Random(3000, 3);
  const struct {
    const char* what;
    std::function<bool()> write;
  } cases[] = {
      {"small int matrix",
       [&] { return vorl::writeDMAT(full, Eigen::MatrixXi(Eigen::MatrixXi::Zero(2, 2))); }},
      {"large double matrix", [&] { return vorl::writeDMAT(full, big); }},
      {"vector", [&] { return vorl::writeDMAT(full, Eigen::VectorXd(Eigen::VectorXd::Zero(3))); }},
      {"empty vector", [&] { return vorl::writeDMAT(full, Eigen::VectorXd()); }},
      {"list",
       [&] {
         return vorl::writeDMAT<double>(full, {{1, 2}});
       }},
  };
  for (const auto& c : cases) {
    bool ok = true;
    auto out = capture([&] { ok = c.write(); });
    EXPECT_FALSE(ok) << c.what;
    // The whole text is compared, so the message must appear exactly once however many writes
    // fail.
    EXPECT_EQ(out.err, message) << c.what;
  }
}

}  // namespace
