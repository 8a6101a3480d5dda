// Feeds arbitrary bytes to the OFF reader's list and matrix forms.
#include <unistd.h>

#include <Eigen/Core>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "vorl/readOFF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzz::write_input("readOFF", data, size);

  std::vector<std::vector<double>> V, N;
  std::vector<std::vector<int>> F;
  // Bounds the row counts by the input length: a 20-byte file that announces a million vertices
  // must not come back as success with 21 or more rows.
  if (vorl::readOFF(path, V, F, N)) {
    // Rows never outnumber the bytes that could hold them.
    if (V.size() > size || F.size() > size) std::abort();
  }

  Eigen::MatrixXd MV;
  Eigen::MatrixXi MF;
  if (vorl::readOFF(path, MV, MF)) {
    // Runs zero times for a mesh without faces, so vertices alone pass this check.
    for (Eigen::Index i = 0; i < MF.size(); ++i)
      if (MF(i) < 0 || MF(i) >= MV.rows()) std::abort();
  }

  Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor> RV;
  Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> RF;
  if (vorl::readOFF(path, RV, RF)) {
    // A negative index would wrap to a huge unsigned value, so the upper test covers it.
    for (Eigen::Index i = 0; i < RF.size(); ++i)
      if (RF(i) >= RV.rows()) std::abort();
  }
  unlink(path.c_str());
  return 0;
}
