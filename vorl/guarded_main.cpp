/*
 * Cleans up by hand, then ends the process without unwinding.
 */
#include "vorl/guarded_main.h"

#include <unistd.h>

#include <cstdio>

#include "vorl/OutputFile.h"

namespace vorl {

void exit_out_of_memory(const char* program) {
  OutputFile::remove_all_temporaries();
  end_message_lines();
  std::fprintf(stderr, "Error: %s: out of memory\n", program);
  // _exit() writes out no stdio buffers, so pending output would be lost without this.
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace vorl
