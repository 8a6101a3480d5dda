// Feeds arbitrary bytes to the OBJ reader's list and matrix forms.
#include <unistd.h>

#include <Eigen/Core>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "vorl/readOBJ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzz::write_input("readOBJ", data, size);

  std::vector<std::vector<double>> V, TC, N;
  std::vector<std::vector<int>> F, FTC, FN;
  // The result is ignored because rejecting the bytes is a valid outcome; this call only has to
  // come back without crashing.
  vorl::readOBJ(path, V, TC, N, F, FTC, FN);

  Eigen::MatrixXd MV;
  Eigen::MatrixXi MF;
  if (vorl::readOBJ(path, MV, MF)) {
    // Accepted faces must name existing vertices.
    for (Eigen::Index i = 0; i < MF.size(); ++i)
      if (MF(i) < 0 || MF(i) >= MV.rows()) std::abort();
  }

  Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor> RV, CN;
  Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor> RTC;
  Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> RF, RFN, RFTC;
  if (vorl::readOBJ(path, RV, RF, CN, RFN, RTC, RFTC)) {
    // Indices are unsigned here, so one upper test is enough: a -1 stored as unsigned int becomes
    // 4294967295 and fails it too.
    for (Eigen::Index i = 0; i < RF.size(); ++i)
      if (RF(i) >= RV.rows()) std::abort();
  }
  // All three reads are given the same path, so the file is removed only after the last.
  unlink(path.c_str());
  return 0;
}
