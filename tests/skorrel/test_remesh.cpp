// Re-triangulation and assembly: what every repaired mesh must satisfy, and
// the vertex sharing between neighbouring faces.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "skorrel/skorrel.h"
#include "skorrel_cases.h"
#include "skorrel_meshes.h"
#include "skorrel_probe.h"
#include "test_util.h"
#include "vorl/read.h"
#include "vorl/readOFF.h"
#include "vorl/writeOFF.h"

using skorrel_meshes::Mesh;

namespace {

struct Output {
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF, IF;
  std::string err;
};

Output repair(const Mesh& m) {
  Output o;
  o.err = vorl_test::capture([&] { skorrel(m.V, m.F, {}, o.VV, o.FF, o.IF); }).err;
  return o;
}

Eigen::Vector3d corner(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, int f, int c) {
  return V.row(F(f, c)).transpose();
}

// Input vertices kept bit for bit, untouched faces first and in order, and
// then, per offending face in the order of first appearance in IF, triangles
// that lie in it, face the same way and cover exactly its area.
void expect_valid_repair(const Mesh& m, const Output& o) {
  ASSERT_EQ(o.VV.cols(), 3);
  ASSERT_EQ(o.FF.cols(), 3);
  ASSERT_EQ(o.IF.cols(), 2);
  ASSERT_GE(o.VV.rows(), m.V.rows());
  for (int i = 0; i < m.V.rows(); ++i)
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(std::memcmp(&o.VV(i, c), &m.V(i, c), sizeof(double)), 0) << i << "," << c;
  ASSERT_GE(o.FF.minCoeff(), 0);
  ASSERT_LT(o.FF.maxCoeff(), o.VV.rows());

  std::vector<bool> offending(m.F.rows(), false);
  std::vector<int> slots;
  for (int r = 0; r < o.IF.rows(); ++r)
    for (int c = 0; c < 2; ++c) {
      const int f = o.IF(r, c);
      ASSERT_TRUE(f >= 0 && f < m.F.rows());
      if (!offending[f]) {
        offending[f] = true;
        slots.push_back(f);
      }
    }
  int r = 0;
  for (int f = 0; f < m.F.rows(); ++f)
    if (!offending[f]) {
      ASSERT_LT(r, o.FF.rows());
      EXPECT_EQ(o.FF.row(r++), m.F.row(f)) << "untouched face " << f;
    }

  for (const int p : slots) {
    const Eigen::Vector3d a = corner(m.V, m.F, p, 0), b = corner(m.V, m.F, p, 1),
                          c = corner(m.V, m.F, p, 2);
    const Eigen::Vector3d n = (b - a).cross(c - a);
    const double area = n.norm() / 2, scale = std::max({(b - a).norm(), (c - a).norm(), 1e-300});
    const Eigen::Vector3d unit = n.normalized();
    double covered = 0;
    int pieces = 0;
    while (covered < area * (1 - 1e-9) && r < o.FF.rows()) {
      SCOPED_TRACE("parent " + std::to_string(p) + ", new face row " + std::to_string(r));
      Eigen::Vector3d q[3];
      for (int k = 0; k < 3; ++k) {
        q[k] = corner(o.VV, o.FF, r, k);
        EXPECT_LE(std::abs(unit.dot(q[k] - a)), 1e-12 * scale) << "off the parent's plane";
        // Inside the parent: barycentric coordinates from signed areas.
        for (int e = 0; e < 3; ++e) {
          const Eigen::Vector3d u = corner(m.V, m.F, p, e), v = corner(m.V, m.F, p, (e + 1) % 3);
          EXPECT_GE((v - u).cross(q[k] - u).dot(unit), -1e-12 * scale * scale)
              << "outside the parent";
        }
      }
      const Eigen::Vector3d nq = (q[1] - q[0]).cross(q[2] - q[0]);
      EXPECT_GT(nq.dot(unit), 0) << "flipped or flat piece";
      covered += nq.norm() / 2;
      ++pieces;
      ++r;
    }
    EXPECT_NEAR(covered, area, 1e-9 * area) << "parent " << p;
    EXPECT_GE(pieces, 1);
  }
  EXPECT_EQ(r, o.FF.rows()) << "rows left over";
}

// Written as OFF and read back (exact for doubles), the repaired mesh has no
// pair left but shared corners and edges.
void expect_nothing_left(const Output& o) {
  const std::string path = vorl_test::write_temp("skorrel-recheck.off", "");
  ASSERT_TRUE(vorl::writeOFF(path, o.VV, o.FF));
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  bool read = false;
  vorl_test::capture([&] { read = vorl::readOFF(path, V, F); });
  ASSERT_TRUE(read);
  ASSERT_EQ(V, o.VV);
  ASSERT_EQ(F, o.FF);
  SkorrelParam params;
  params.skip_remeshing = true;
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF, IF;
  const auto c = vorl_test::capture([&] { skorrel(V, F, params, VV, FF, IF); });
  EXPECT_EQ(IF.rows(), 0) << "first pair left: "
                          << (IF.rows() ? IF.row(0) : Eigen::RowVector2i(-1, -1));
}

// Every directed edge once and its reverse once: closed and consistently
// oriented, so neighbouring new triangles share their vertices.
void expect_closed(const Eigen::MatrixXi& F) {
  std::map<std::pair<int, int>, int> directed;
  for (int f = 0; f < F.rows(); ++f)
    for (int k = 0; k < 3; ++k) ++directed[{F(f, k), F(f, (k + 1) % 3)}];
  for (const auto& e : directed) {
    EXPECT_EQ(e.second, 1) << e.first.first << "->" << e.first.second;
    const auto back = directed.find({e.first.second, e.first.first});
    EXPECT_TRUE(back != directed.end() && back->second == 1)
        << "open edge " << e.first.first << "->" << e.first.second;
  }
}

int rows_at(const Eigen::MatrixXd& V, const Eigen::RowVector3d& p) {
  int n = 0;
  for (int i = 0; i < V.rows(); ++i) n += V.row(i) == p;
  return n;
}

}  // namespace

TEST(SkorrelRemesh, TableMeshesAreRepairedCleanly) {
  for (const auto& c : skorrel_cases::table()) {
    SCOPED_TRACE(c.name);
    const Output o = repair(c.mesh);
    EXPECT_EQ(o.IF.rows(), static_cast<int>(c.pairs.size()));
    expect_valid_repair(c.mesh, o);
    expect_nothing_left(o);
  }
}

TEST(SkorrelRemesh, VerticesOfFacesWithoutSharedEdgeAreNotMerged) {
  const auto t = skorrel_cases::table();
  auto find = [&](const std::string& name) {
    for (const auto& c : t)
      if (c.name == name) return c.mesh;
    return Mesh{};
  };
  // Both faces get both ends of the crossing segment, each its own copy.
  const Output crossing = repair(find("transversal"));
  EXPECT_EQ(crossing.VV.rows(), 6 + 4);
  EXPECT_EQ(rows_at(crossing.VV, {0.375, 0.5, 0}), 2);
  EXPECT_EQ(rows_at(crossing.VV, {0.75, 0.5, 0}), 2);
  // A corner resting on the other face: one new vertex in that face, and the
  // corner keeps its own index.
  const Output touching = repair(find("corner on face"));
  EXPECT_EQ(touching.VV.rows(), 6 + 1);
  EXPECT_EQ(rows_at(touching.VV, {0.5, 0.5, 0}), 2);
}

TEST(SkorrelRemesh, CoplanarPolygonOutlineIsImprinted) {
  Mesh m;
  for (const auto& c : skorrel_cases::table())
    if (c.name == "coplanar polygon overlap") m = c.mesh;
  const Output o = repair(m);
  EXPECT_EQ(o.err.find("unknown kind"), std::string::npos) << o.err;
  // The hexagon where the two triangles overlap.
  const std::vector<Eigen::RowVector3d> hexagon = {{0.5, 0, 0}, {1.5, 0, 0}, {1.5, 0.5, 0},
                                                   {1, 1, 0},   {0, 1, 0},   {0, 0.5, 0}};
  int found = 0;
  for (std::size_t k = 0; k < hexagon.size(); ++k) {
    const Eigen::RowVector3d a = hexagon[k], b = hexagon[(k + 1) % hexagon.size()];
    int uses = 0;
    for (int f = 0; f < o.FF.rows(); ++f)
      for (int e = 0; e < 3; ++e) {
        const Eigen::RowVector3d u = o.VV.row(o.FF(f, e)), v = o.VV.row(o.FF(f, (e + 1) % 3));
        uses += (u == a && v == b) || (u == b && v == a);
      }
    // Once on each side of the edge within each of the two faces, or once per
    // face where the edge is on that face's own border.
    EXPECT_GE(uses, 2) << "hexagon edge " << k;
    found += uses > 0;
  }
  EXPECT_EQ(found, 6);
}

TEST(SkorrelRemesh, InterpenetratingClosedMeshesStayClosed) {
  // Dyadic boxes: exact intersection points, so the re-check is exact too.
  const Mesh boxes = skorrel_meshes::join(skorrel_meshes::cube(4, {0, 0, 0}, 1),
                                          skorrel_meshes::cube(2, {0.375, 0.3125, 0.5625}, 1));
  const Output b = repair(boxes);
  EXPECT_GT(b.IF.rows(), 0);
  expect_valid_repair(boxes, b);
  expect_closed(b.FF);
  expect_nothing_left(b);
  // Each point of the intersection curve once for each box, no more.
  for (int i = boxes.V.rows(); i < b.VV.rows(); ++i)
    EXPECT_EQ(rows_at(b.VV, b.VV.row(i)), 2) << "new vertex " << i;

  const Mesh spheres = skorrel_meshes::two_spheres(4);
  const Output s = repair(spheres);
  EXPECT_GT(s.IF.rows(), 20);
  expect_valid_repair(spheres, s);
  expect_closed(s.FF);
}

// Bit for bit what the linear scan over the neighbours' vertices gives: the
// fixtures, the table, closed meshes crossing each other and large faces
// crossed by many small ones (whose diagonal is crossed too, so vertices are
// reused along it).
TEST(SkorrelRemesh, VertexReuseMatchesLinearScan) {
  struct Named {
    std::string name;
    Mesh mesh;
    bool reuses;  // some vertex must take a neighbour's number
  };
  std::vector<Named> meshes;
  for (const char* file :
       {"cross-selfintersecting.off", "cross-selfintersecting.obj", "degenerate.off",
        "fin-nonmanifold.off", "cube-closed.obj", "tet-closed.off"}) {
    Mesh m;
    bool read = false;
    vorl_test::capture([&] { read = vorl::read(vorl_test::data_path(file), m.V, m.F); });
    ASSERT_TRUE(read) << file;
    meshes.push_back({file, m, false});
  }
  for (const auto& c : skorrel_cases::table()) meshes.push_back({c.name, c.mesh, false});
  meshes.push_back({"boxes",
                    skorrel_meshes::join(skorrel_meshes::cube(4, {0, 0, 0}, 1),
                                         skorrel_meshes::cube(2, {0.375, 0.3125, 0.5625}, 1)),
                    true});
  for (int n : {4, 16, 50})
    meshes.push_back({"two spheres " + std::to_string(n), skorrel_meshes::two_spheres(n), true});
  for (int n : {100, 700, 2000})
    meshes.push_back({"comb " + std::to_string(n), skorrel_meshes::comb(n), true});

  for (const Named& m : meshes) {
    SCOPED_TRACE(m.name);
    Eigen::MatrixXd VV, refVV;
    Eigen::MatrixXi FF, IF, refFF, refIF;
    int reused = 0;
    vorl_test::capture([&] {
      skorrel(m.mesh.V, m.mesh.F, {}, VV, FF, IF);
      skorrel_probe::skorrel_by_linear_scan(m.mesh.V, m.mesh.F, refVV, refFF, refIF, &reused);
    });
    ASSERT_EQ(VV.rows(), refVV.rows());
    ASSERT_EQ(VV.cols(), refVV.cols());
    EXPECT_EQ(std::memcmp(VV.data(), refVV.data(), sizeof(double) * VV.size()), 0);
    EXPECT_EQ(FF, refFF);
    EXPECT_EQ(IF, refIF);
    if (m.reuses) {
      EXPECT_GT(reused, 0);
    }
  }
}
