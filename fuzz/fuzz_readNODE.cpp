// Feeds arbitrary bytes to the NODE reader through a scratch file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vorl/readNODE.h"

namespace {
const std::string& scratch_path() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/fuzz-readNODE-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) abort();
    close(fd);
    static std::string made(tmpl);
    atexit([] { unlink(made.c_str()); });
    return made;
  }();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = scratch_path();
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  if (size > 0 && fwrite(data, 1, size, f) != size) abort();
  fclose(f);

  Eigen::MatrixXd V;
  Eigen::MatrixXi I;
  if (vorl::readNODE(path, V, I)) {
    // Success promises every row of both outputs was filled from a line.
    if (I.cols() != 1 || V.rows() != I.rows()) abort();
    volatile double sink = 0;
    for (Eigen::Index i = 0; i < V.size(); ++i) sink = sink + V.data()[i];
    for (Eigen::Index i = 0; i < I.size(); ++i) sink = sink + I.data()[i];
  }
  return 0;
}
