// skorrel MESH: finds the intersecting face pairs of a triangle mesh with
// exact arithmetic, re-triangulates the faces that take part in one, and
// writes MESH-IF.dmat (the pairs) and MESH-skorrel.obj or .off (the new mesh)
// beside the input.
#include <gmp.h>

#include <Eigen/Core>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>

#include "skorrel/skorrel.h"
#include "vorl/guarded_main.h"
#include "vorl/message.h"
#include "vorl/pathinfo.h"
#include "vorl/read.h"
#include "vorl/same_file.h"
#include "vorl/writeDMAT.h"
#include "vorl/writeOBJ.h"
#include "vorl/writeOFF.h"

namespace {

// GMP's own allocator aborts when memory runs out, and GMP cannot be
// unwound through: the exact arithmetic ends the program the way any other
// allocation failure does.
void* gmp_allocate(size_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) vorl::exit_out_of_memory("skorrel");
  return p;
}

void* gmp_reallocate(void* old, size_t, size_t size) {
  void* p = std::realloc(old, size);
  if (p == nullptr && size > 0) vorl::exit_out_of_memory("skorrel");
  return p;
}

void gmp_free(void* p, size_t) { std::free(p); }

// Refuses what the search cannot take: anything but triangles with at least
// three coordinates per vertex (x, y, z are searched; the colour an OBJ file
// may add is not), and indices outside the vertex list.
bool check_mesh(const std::string& path, Eigen::MatrixXd& V, Eigen::MatrixXi& F) {
  if (V.rows() == 0) V.resize(0, 3);
  if (F.rows() == 0) F.resize(0, 3);
  if (V.cols() < 3) {
    std::cerr << "Error: skorrel: " << path << " has vertices with " << V.cols()
              << " coordinates; 3 are needed." << std::endl;
    return false;
  }
  if (F.cols() != 3) {
    std::cerr << "Error: skorrel: " << path << " has faces with " << F.cols()
              << " corners; only triangle meshes are supported." << std::endl;
    return false;
  }
  for (int f = 0; f < F.rows(); ++f)
    for (int c = 0; c < 3; ++c)
      if (F(f, c) < 0 || F(f, c) >= V.rows()) {
        std::cerr << "Error: skorrel: face " << f << " of " << path << " refers to vertex "
                  << F(f, c) << ", but there are " << V.rows() << " vertices." << std::endl;
        return false;
      }
  return true;
}

int run(const std::string& path) {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  const bool read = vorl::read(path, V, F);
  vorl::end_message_lines();
  if (!read) {
    std::cerr << "\033[1m\033[31m"
              << "Reading " << path << " failed."
              << "\033[m" << std::endl;
    return 1;
  }
  std::cout << "\033[32m"
            << "Read " << path << " successfully."
            << "\033[m" << std::endl;
  if (!check_mesh(path, V, F)) return 1;

  std::string dirname, basename, extension, filename;
  vorl::pathinfo(path, dirname, basename, extension, filename);
  const std::string prefix = dirname + "/" + filename;
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string pairs_path = prefix + "-IF.dmat";
  const std::string mesh_path = prefix + (extension == "obj" ? "-skorrel.obj" : "-skorrel.off");
  // Both outputs, before any work: neither may be the input under a link.
  const struct {
    const std::string& path;
    const char* what;
  } outputs[] = {{pairs_path, "pair list"}, {mesh_path, "mesh"}};
  for (const auto& out : outputs) {
    if (vorl::same_file(out.path, path)) {
      std::cerr << "\033[1m\033[31m"
                << "Not writing " << out.what << " to " << out.path << ": it is an input file."
                << "\033[m" << std::endl;
      return 1;
    }
  }

  SkorrelParam params;
  params.skip_remeshing = false;
  params.stop_at_first_hit = false;
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF, IF;
  skorrel(V, F, params, VV, FF, IF);
  V = VV;
  F = FF;

  // The two files are one result: both are written, and put in place only
  // once both are complete, so that a failed write leaves both as they were.
  vorl::OutputFile pairs_out(pairs_path), mesh_out(mesh_path);
  std::cout << "writing pair list to " << pairs_path << std::endl;
  const bool pairs_written = vorl::writeDMAT(pairs_out, IF);
  vorl::end_message_lines();
  std::cout << "writing mesh to " << mesh_path << std::endl;
  const bool mesh_written =
      extension == "obj" ? vorl::writeOBJ(mesh_out, V, F) : vorl::writeOFF(mesh_out, V, F);
  const bool committed = pairs_written && mesh_written && vorl::commit_all({&pairs_out, &mesh_out});
  vorl::end_message_lines();
  return committed ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc <= 1) {
    std::cerr << "Usage:" << std::endl << "  skorrel [path to .off/.obj mesh]" << std::endl;
    return 1;
  }
  mp_set_memory_functions(gmp_allocate, gmp_reallocate, gmp_free);
  return vorl::guarded_main("skorrel", [&] { return run(argv[1]); });
}
