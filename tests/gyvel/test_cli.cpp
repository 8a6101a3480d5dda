// The gyvel command line, run as a separate process: usage, refused inputs
// and their exit status, output naming, the result file, thread counts and
// the timing mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../winding/meshes.h"
#include "refused_meshes.h"
#include "run_program.h"
#include "test_util.h"

using vorl_test::data_path;
using vorl_test::fresh_dir;
using vorl_test::ProgramRun;
using vorl_test::read_file;

namespace {

const std::string exe = GYVEL_EXE;
const char* const red = "\033[1m\033[31m";
const char* const green = "\033[32m";
const char* const plain = "\033[m";

ProgramRun gyvel(const std::vector<std::string>& args, const std::string& cwd = ".",
                 const std::vector<std::pair<std::string, std::string>>& env = {},
                 unsigned long address_space_limit = 0) {
  return vorl_test::run_program(exe, args, cwd, env, address_space_limit);
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A NODE file of the given points (rows of three coordinates).
std::string node_text(const std::vector<std::vector<double>>& pts, int dim = 3) {
  std::ostringstream s;
  s.precision(17);
  s << "# query points\n" << pts.size() << " " << dim << " 0 0\n";
  for (size_t i = 0; i < pts.size(); ++i) {
    s << i;
    for (double x : pts[i]) s << " " << x;
    s << "\n";
  }
  return s.str();
}

void write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::vector<double> dmat_values(const std::string& text, int& cols, int& rows) {
  std::istringstream s(text);
  s >> cols >> rows;
  std::vector<double> v;
  double x;
  while (s >> x) v.push_back(x);
  return v;
}

}  // namespace

TEST(GyvelCli, UsageWithoutArguments) {
  const ProgramRun r = gyvel({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Usage:\n  gyvel [path to .off/.obj mesh] [path to .node points]\nor (for timing)\n"
            "  gyvel [path to .off/.obj mesh]\n");
  EXPECT_EQ(r.out, "");
}

TEST(GyvelCli, RefusedInputsFailWithTheirMessage) {
  const std::string dir = fresh_dir("refused");
  write(dir + "/p.node", node_text({{0.5, 0.5, 0.5}}));
  write(dir + "/flat.node", node_text({{0.5, 0.5}, {0.1, 0.2}}, 2));
  write(dir + "/bad.node", "2 3 0 0\n0 1 2 3\n1 oops\n");
  // A point count past 32 bits: read wrapped, it would be 2 of the 4 points.
  write(dir + "/w.node", "4294967298 3 0 0\n1 .1 .1 .1\n2 5 5 5\n3 .2 .2 .2\n4 .3 .3 .3\n");
  const std::string cube = data_path("cube-closed.obj");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err_line;  // expected among the lines on standard error
    const char* not_written;
  } cases[] = {
      {"missing mesh",
       {dir + "/none.obj", dir + "/p.node"},
       red + std::string("Reading ") + dir + "/none.obj failed." + plain,
       "p.dmat"},
      {"unknown extension",
       {dir + "/p.node", dir + "/p.node"},
       red + std::string("Reading ") + dir + "/p.node failed." + plain,
       "p.dmat"},
      {"quad faces",
       {data_path("cube-quads.off"), dir + "/p.node"},
       red + std::string("F.cols() (4 != 3") + plain,
       "p.dmat"},
      {"quad faces, timing",
       {data_path("cube-quads.off")},
       red + std::string("F.cols() (4 != 3") + plain,
       "p.dmat"},
      {"missing points",
       {cube, dir + "/none.node"},
       red + std::string("Reading ") + dir + "/none.node failed." + plain,
       "none.dmat"},
      {"bad points",
       {cube, dir + "/bad.node"},
       red + std::string("Reading ") + dir + "/bad.node failed." + plain,
       "bad.dmat"},
      {"point count past 32 bits",
       {cube, dir + "/w.node"},
       red + std::string("Reading ") + dir + "/w.node failed." + plain,
       "w.dmat"},
      {"two columns", {cube, dir + "/flat.node"}, "", "flat.dmat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun r = gyvel(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, -1);
    if (!c.err_line.empty()) {
      EXPECT_NE(r.err.find(c.err_line + "\n"), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(exists(dir + "/" + c.not_written));
  }
  // The mesh was read before the face-width check and the points failure.
  const ProgramRun q = gyvel({data_path("cube-quads.off"), dir + "/p.node"});
  EXPECT_EQ(q.err.find(green + std::string("Read ") + data_path("cube-quads.off") +
                       " successfully." + plain + "\n"),
            0u);
  const ProgramRun f = gyvel({cube, dir + "/flat.node"});
  EXPECT_NE(f.err.find("P.cols() (2)"), std::string::npos) << f.err;
}

// Each kind fails as a read of its own file; a NODE file with carriage
// returns alone is one header line and no points.
TEST(GyvelCli, FileKindsOfOtherToolsAreRefused) {
  const std::string dir = fresh_dir("kinds");
  write(dir + "/p.node", node_text({{0.2, 0.2, 0.2}}));
  write(dir + "/cr.node", "2 3 0 0\r0 0.1 0.1 0.1\r1 2 2 2\r");
  std::vector<std::pair<std::string, std::string>> runs;  // mesh, points
  for (const vorl_test::RefusedMesh& m : vorl_test::refused_meshes()) {
    write(dir + "/" + m.name, m.text);
    runs.emplace_back(m.name, "p.node");
  }
  runs.emplace_back(data_path("tet-closed.obj"), "cr.node");
  for (const auto& run : runs) {
    SCOPED_TRACE(run.first + " " + run.second);
    const bool mesh_bad = run.second == "p.node";
    const ProgramRun r = gyvel({run.first, run.second}, dir);
    EXPECT_EQ(r.status, 1);
    const std::string failed = mesh_bad ? run.first : run.second;
    EXPECT_NE(r.err.find(red + std::string("Reading ") + failed + " failed." + plain + "\n"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(exists(dir + "/p.dmat"));
    EXPECT_FALSE(exists(dir + "/cr.dmat"));
  }
}

TEST(GyvelCli, OutputNamedAfterThePoints) {
  const std::string dir = fresh_dir("naming");
  mkdir((dir + "/pts").c_str(), 0755);
  mkdir((dir + "/a").c_str(), 0755);
  const std::string pts = node_text({{0.5, 0.5, 0.5}, {2, 2, 2}});
  write(dir + "/pts/p.node", pts);
  write(dir + "/p.node", pts);
  write(dir + "/a/b.c.node", pts);
  write(dir + "/plain", pts);
  const std::string cube = data_path("cube-closed.obj");
  struct Case {
    const char* arg;
    const char* announced;
    const char* file;
  } cases[] = {{"pts/p.node", "pts/p.dmat", "pts/p.dmat"},
               {"p.node", "./p.dmat", "p.dmat"},
               {"a/b.c.node", "a/b.c.dmat", "a/b.c.dmat"},
               {"plain", "./plain.dmat", "plain.dmat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    const ProgramRun r = gyvel({cube, c.arg}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("writing winding numbers to ") + c.announced + "\n");
    EXPECT_EQ(r.err, green + std::string("Read ") + cube + " successfully." + plain + "\n" + green +
                         "Read " + c.arg + " successfully." + plain + "\n");
    EXPECT_TRUE(exists(dir + "/" + c.file));
  }
}

TEST(GyvelCli, WindingNumbersOfAClosedCube) {
  const std::string dir = fresh_dir("values");
  write(dir + "/q.node",
        node_text({{0.5, 0.5, 0.5}, {0.1, 0.9, 0.2}, {3, 0.5, 0.5}, {-1, -2, -3}}));
  // Arguments after the points change nothing.
  const ProgramRun r = gyvel({data_path("cube-closed.obj"), dir + "/q.node", "extra", "more"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = read_file(dir + "/q.dmat");
  int cols = 0, rows = 0;
  const std::vector<double> w = dmat_values(text, cols, rows);
  EXPECT_EQ(cols, 1);
  EXPECT_EQ(rows, 4);
  ASSERT_EQ(w.size(), 4u);
  const double pi = std::acos(-1.0);
  EXPECT_NEAR(w[0], 4 * pi, 1e-12);
  EXPECT_NEAR(w[1], 4 * pi, 1e-12);
  // Outside the box of a closed mesh: exactly zero.
  EXPECT_NE(text.find("\n0\n0\n"), std::string::npos) << text;
}

namespace {

// A sphere of 288 triangles written as a soup, each face with three vertices
// of its own, as scanners write them; with colours, each face's vertices
// carry its colour, so copies of one corner differ in colour.
std::string sphere_soup_obj(bool colours) {
  const int nu = 16, nv = 10;
  const double pi = std::acos(-1.0);
  auto point = [&](int i, int j) {
    const double th = pi * j / nv, ph = 2 * pi * (i % nu) / nu;
    return std::vector<double>{std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph),
                               std::cos(th)};
  };
  std::vector<std::vector<std::vector<double>>> faces;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      if (j > 0) faces.push_back({point(i, j), point(i, j + 1), point(i + 1, j)});
      if (j < nv - 1) faces.push_back({point(i + 1, j), point(i, j + 1), point(i + 1, j + 1)});
    }
  std::ostringstream s;
  s.precision(17);
  for (size_t f = 0; f < faces.size(); ++f)
    for (const std::vector<double>& p : faces[f]) {
      s << "v " << p[0] << " " << p[1] << " " << p[2];
      if (colours) s << " " << (f * 37) % 256 << " " << (f * 91) % 256 << " " << (f * 13) % 256;
      s << "\n";
    }
  for (size_t f = 0; f < faces.size(); ++f)
    s << "f " << 3 * f + 1 << " " << 3 * f + 2 << " " << 3 * f + 3 << "\n";
  return s.str();
}

}  // namespace

// Vertex colours ("v x y z r g b") and an editor's byte-order mark change
// no winding number.
TEST(GyvelCli, ColouredAndMarkedInputsGiveTheSameResult) {
  const std::string dir = fresh_dir("same");
  std::vector<std::vector<double>> pts;
  for (int i = 0; i < 200; ++i)
    pts.push_back({-1.5 + 3.0 * ((i * 37) % 101) / 100.0, -1.5 + 3.0 * ((i * 53) % 97) / 96.0,
                   -1.5 + 3.0 * ((i * 71) % 89) / 88.0});
  const std::string points = node_text(pts), mark = "\xEF\xBB\xBF";
  write(dir + "/plain.obj", sphere_soup_obj(false));
  write(dir + "/plain.node", points);
  write(dir + "/coloured.obj", sphere_soup_obj(true));
  write(dir + "/marked.obj", mark + sphere_soup_obj(false));
  write(dir + "/marked.off", mark + read_file(data_path("cube-closed.off")));
  write(dir + "/marked.node", mark + points);
  struct Case {
    const char* mesh;
    const char* points;
    std::string reference_mesh;  // the same mesh without colour or mark
  } cases[] = {{"coloured.obj", "plain.node", dir + "/plain.obj"},
               {"marked.obj", "plain.node", dir + "/plain.obj"},
               {"plain.obj", "marked.node", dir + "/plain.obj"},
               {"marked.off", "plain.node", data_path("cube-closed.off")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mesh) + " " + c.points);
    ASSERT_EQ(gyvel({c.reference_mesh, dir + "/plain.node"}).status, 0);
    const std::string reference = read_file(dir + "/plain.dmat");
    const ProgramRun r = gyvel({dir + "/" + c.mesh, dir + "/" + c.points});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string name = c.points;
    EXPECT_EQ(read_file(dir + "/" + name.substr(0, name.find('.')) + ".dmat"), reference);
  }
}

TEST(GyvelCli, OffMeshAnnouncingMoreFacesThanItHoldsFailsAtASmallCost) {
  // 50 MiB: "OFF", fifty million faces announced, then blanks to the end.
  const std::string dir = fresh_dir("announced");
  const std::string mesh = dir + "/announced.off";
  const std::string header = "OFF\n0 50000000 0\n";
  const long size = 50L << 20;
  {
    FILE* f = std::fopen(mesh.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(header.c_str(), f);
    const std::string blanks(1 << 20, ' ');
    for (long left = size - long(header.size()); left > 0; left -= long(blanks.size()))
      std::fwrite(blanks.data(), 1, std::min<long>(left, long(blanks.size())), f);
    std::fclose(f);
  }
  write(dir + "/p.node", node_text({{0.5, 0.5, 0.5}}));
  const ProgramRun r = gyvel({mesh, dir + "/p.node"});
  std::remove(mesh.c_str());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.status, -1);
  EXPECT_EQ(r.out, "Error: bad line in " + mesh + "\n");
  EXPECT_FALSE(exists(dir + "/p.dmat"));
  ASSERT_GT(r.peak_rss_kb, 0);
  EXPECT_LE(r.peak_rss_kb * 1024L, 4 * size) << "peak resident size " << r.peak_rss_kb << " KiB";
}

TEST(GyvelCli, EmptyPointFileGivesEmptyResult) {
  const std::string dir = fresh_dir("empty");
  write(dir + "/none.node", "0 3 0 0\n");
  const ProgramRun r = gyvel({data_path("tet-closed.off"), dir + "/none.node"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir + "/none.dmat"), "1 0\n");
}

TEST(GyvelCli, UnwritableResultFails) {
  const std::string dir = fresh_dir("unwritable");
  write(dir + "/p.node", node_text({{0.5, 0.5, 0.5}}));
  mkdir((dir + "/p.dmat").c_str(), 0755);  // a directory where the file should go
  const ProgramRun r = gyvel({data_path("cube-closed.obj"), dir + "/p.node"});
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "writing winding numbers to " + dir + "/p.dmat\n");
  EXPECT_NE(r.err.find("IOError: writeDMAT() could not open " + dir + "/p.dmat"), std::string::npos)
      << r.err;
}

TEST(GyvelCli, NeverWritesOverAnInput) {
  const std::string dir = fresh_dir("overwrite");
  const std::string pts = node_text({{0.5, 0.5, 0.5}});
  // Points whose own name is the result's name.
  write(dir + "/p.dmat", pts);
  const ProgramRun r = gyvel({data_path("cube-closed.obj"), "p.dmat"}, dir);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(read_file(dir + "/p.dmat"), pts);
  // The result's name is a link to the mesh.
  const std::string mesh = dir + "/m.obj";
  write(mesh, read_file(data_path("cube-closed.obj")));
  write(dir + "/m.node", pts);
  ASSERT_EQ(symlink(mesh.c_str(), (dir + "/m.dmat").c_str()), 0);
  const ProgramRun s = gyvel({mesh, dir + "/m.node"});
  EXPECT_NE(s.status, 0);
  EXPECT_EQ(read_file(mesh), read_file(data_path("cube-closed.obj")));
}

TEST(GyvelCli, ResultsDoNotDependOnThreadCount) {
  const std::string dir = fresh_dir("threads");
  // An open mesh, 1000 points (one thread) and 1001 (the parallel loop).
  for (int n : {1000, 1001}) {
    std::vector<std::vector<double>> pts;
    for (int i = 0; i < n; ++i)
      pts.push_back({-0.2 + 1.4 * ((i * 37) % 101) / 100.0, -0.2 + 1.4 * ((i * 53) % 97) / 96.0,
                     -0.2 + 1.4 * ((i * 71) % 89) / 88.0});
    const std::string name = dir + "/n" + std::to_string(n);
    write(name + ".node", node_text(pts));
    std::string first;
    for (const char* threads : {"1", "8", "3"}) {
      const ProgramRun r =
          gyvel({data_path("cube-open.obj"), name + ".node"}, ".", {{"OMP_NUM_THREADS", threads}});
      ASSERT_EQ(r.status, 0) << r.err;
      const std::string text = read_file(name + ".dmat");
      if (first.empty())
        first = text;
      else
        EXPECT_EQ(text, first) << threads << " threads";
    }
  }
}

TEST(GyvelCli, TimingModeOnOneTriangle) {
  const std::string dir = fresh_dir("timing");
  write(dir + "/tri.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
  const ProgramRun r = gyvel({dir + "/tri.off"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, green + std::string("Read ") + dir + "/tri.off successfully." + plain + "\n");
  std::istringstream lines(r.out);
  std::string line;
  // Vertices of the triangle subdivided k times: one more per edge.
  const long vertices[] = {3, 6, 15, 45, 153, 561, 2145, 8385, 33153, 131841};
  long f = 1;
  int passes = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line, "'" + dir + "/tri.off' ...");
    ASSERT_TRUE(std::getline(lines, line));
    // "V F maxerr t_all t_tree; ..." with the three reals in scientific form.
    ASSERT_LT(passes, 10);
    ASSERT_GE(line.size(), 5u);
    ASSERT_EQ(line.substr(line.size() - 5), "; ...") << line;
    std::istringstream fields(line.substr(0, line.size() - 5));
    long nv = 0, nf = 0;
    std::string reals[3], rest;
    ASSERT_TRUE(fields >> nv >> nf >> reals[0] >> reals[1] >> reals[2]) << line;
    EXPECT_FALSE(fields >> rest) << line;
    EXPECT_EQ(nv, vertices[passes]);
    EXPECT_EQ(nf, f);
    for (const std::string& x : reals) {
      EXPECT_NE(x.find("e"), std::string::npos) << line;
      EXPECT_NE(x.find("."), std::string::npos) << line;
    }
    EXPECT_LT(std::stod(reals[0]), 1e-9);  // the largest error
    ++passes;
    f *= 4;
  }
  EXPECT_EQ(passes, 10);
}

// The sanitizers reserve far more address space than any limit leaves: under
// them these cases are skipped, not left out, so that both builds list the
// same tests. The hierarchy is built by the whole team, whose stacks count
// against the limit, so the team is fixed at eight threads.
TEST(GyvelCli, TimingModeStopsBeforeAPassThatDoesNotFit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "no address-space limit under the sanitizers";
#endif
  const std::string dir = fresh_dir("timing-limit");
  write(dir + "/tri.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
  // Pass 10 (262144 faces) does not fit in 120 MiB of address space.
  const ProgramRun r = gyvel({dir + "/tri.off"}, ".", {{"OMP_NUM_THREADS", "8"}}, 120ul << 20);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.size() % 2, 1u);
  EXPECT_LT(lines.size(), 20u);
  EXPECT_EQ(lines.back().rfind("stopping: the next subdivision (", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("MiB available."), std::string::npos) << lines.back();
  for (size_t i = 0; i + 1 < lines.size(); i += 2) EXPECT_EQ(lines[i], "'" + dir + "/tri.off' ...");
}

// The estimate is what a pass takes, not twice that: under ulimit -v 400000
// a closed 132-face mesh is run up to its 540,672-face subdivision (which
// builds and queries in well under the limit), and the timing mode stops
// only before the 2,162,688-face one, which would run out of memory.
TEST(GyvelCli, TimingModeRunsEveryPassThatFits) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "no address-space limit under the sanitizers";
#endif
  const std::string dir = fresh_dir("timing-fits");
  const vorl_test::Mesh m = vorl_test::uv_sphere(6, 12);
  ASSERT_EQ(m.F.rows(), 132);
  std::ostringstream off;
  off.precision(17);
  off << "OFF\n" << m.V.rows() << " " << m.F.rows() << " 0\n";
  for (Eigen::Index i = 0; i < m.V.rows(); ++i)
    off << m.V(i, 0) << " " << m.V(i, 1) << " " << m.V(i, 2) << "\n";
  for (Eigen::Index f = 0; f < m.F.rows(); ++f)
    off << "3 " << m.F(f, 0) << " " << m.F(f, 1) << " " << m.F(f, 2) << "\n";
  write(dir + "/sphere.off", off.str());
  const ProgramRun r =
      gyvel({dir + "/sphere.off"}, ".", {{"OMP_NUM_THREADS", "8"}}, 400000ul << 10);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 15u) << r.out;
  EXPECT_EQ(lines[13].rfind("270338 540672 ", 0), 0u) << lines[13];
  EXPECT_EQ(lines[14].rfind("stopping: the next subdivision (2162688 faces) needs about ", 0), 0u)
      << lines[14];
}
