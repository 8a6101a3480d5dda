// Feeds arbitrary bytes to the OFF reader's list and matrix forms.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "vorl/readOFF.h"

namespace {
// The input goes to a scratch file of this process, removed after each
// run; in memory (/dev/shm) where that exists, since rewriting a file on
// disk may wait for the disk every time.
const std::string& scratch_path() {
  static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/fuzz_readOFF-" + std::to_string(getpid());
  return path;
}

// The readers' messages would flood the fuzzer's log: send them to
// /dev/null. libFuzzer and the sanitizers keep the real standard error
// (their own handle and file descriptor 2).
void silence() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  FILE* null = std::fopen("/dev/null", "w");
  if (!null) std::abort();
  stderr = null;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silence();
  const std::string& path = scratch_path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::vector<std::vector<double>> V, N;
  std::vector<std::vector<int>> F;
  if (vorl::readOFF(path, V, F, N)) {
    // Rows never outnumber the bytes that could hold them.
    if (V.size() > size || F.size() > size) std::abort();
  }

  Eigen::MatrixXd MV;
  Eigen::MatrixXi MF;
  if (vorl::readOFF(path, MV, MF)) {
    for (Eigen::Index i = 0; i < MF.size(); ++i)
      if (MF(i) < 0 || MF(i) >= MV.rows()) std::abort();
  }

  Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor> RV;
  Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> RF;
  if (vorl::readOFF(path, RV, RF)) {
    for (Eigen::Index i = 0; i < RF.size(); ++i)
      if (RF(i) >= RV.rows()) std::abort();
  }
  unlink(path.c_str());
  return 0;
}
