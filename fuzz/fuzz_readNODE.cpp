// Feeds arbitrary bytes to the NODE reader through a scratch file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "vorl/readNODE.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzz::write_input("readNODE", data, size);

  Eigen::MatrixXd V;
  Eigen::MatrixXi I;
  if (vorl::readNODE(path, V, I)) {
    // Success promises every row of both outputs was filled from a line.
    if (I.cols() != 1 || V.rows() != I.rows()) abort();
    volatile double sink = 0;
    for (Eigen::Index i = 0; i < V.size(); ++i) sink = sink + V.data()[i];
    for (Eigen::Index i = 0; i < I.size(); ++i) sink = sink + I.data()[i];
  }
  unlink(path.c_str());
  return 0;
}
