// Small mesh files of kinds that other tools write and that every program
// refuses as a failed read; the README's list of what is read names each
// kind.
#pragma once

#include <string>
#include <vector>

namespace vorl_test {

struct RefusedMesh {
  const char* name;  // file name, its extension choosing the reader
  const char* text;
};

inline const std::vector<RefusedMesh>& refused_meshes() {
  static const std::vector<RefusedMesh> meshes = {
      // Colour OFF: only "OFF" and "NOFF" are header words.
      {"colour.off",
       "COFF\n4 4 0\n0 0 0 255 0 0 255\n1 0 0 255 0 0 255\n0 1 0 255 0 0 255\n"
       "0 0 1 255 0 0 255\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n"},
      // A comment line before the header word.
      {"comment-first.off",
       "# written by a modeller\nOFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
       "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n"},
      // Faces of two sizes in one file.
      {"mixed.off", "OFF\n5 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 2 0\n4 0 1 2 3\n3 1 4 2\n"},
      {"mixed.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 0\nf 1 2 3 4\nf 2 5 3\n"},
      // Line ends of a lone carriage return: the whole file is one line.
      {"cr.off", "OFF\r4 4 0\r0 0 0\r1 0 0\r0 1 0\r0 0 1\r3 0 2 1\r3 0 1 3\r3 0 3 2\r3 1 2 3\r"},
      {"cr.obj", "v 0 0 0\rv 1 0 0\rv 0 1 0\rv 0 0 1\rf 1 3 2\rf 1 2 4\rf 1 4 3\rf 2 3 4\r"},
  };
  return meshes;
}

}  // namespace vorl_test
