// Exact pair search: the box-filtered search against all pairs, against
// CGAL's own test, and the state it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "skorrel/skorrel.h"
#include "skorrel_cases.h"
#include "skorrel_meshes.h"
#include "skorrel_probe.h"
#include "test_util.h"

using skorrel_cases::Case;
using skorrel_cases::table;
using skorrel_cases::with_base;
using skorrel_meshes::make;
using skorrel_meshes::Mesh;
using skorrel_probe::Detection;
using skorrel_probe::Pair;

namespace {

// Reads the flat list two entries at a time. Writing the bound as i + 1 < size keeps an empty list
// from wrapping the unsigned size. The set hides a pair found twice, so callers check pair_count
// separately.
std::set<Pair> unordered(const Detection& d) {
  std::set<Pair> s;
  for (std::size_t i = 0; i + 1 < d.pair_list.size(); i += 2)
    s.emplace(std::min(d.pair_list[i], d.pair_list[i + 1]),
              std::max(d.pair_list[i], d.pair_list[i + 1]));
  return s;
}

// Captures standard error even when err is null. The re-triangulated output is dropped; tests that
// need it call run() or skorrel() themselves.
Detection detect(const Mesh& m, SkorrelParam params = {}, std::string* err = nullptr) {
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF;
  Detection d;
  const auto c = vorl_test::capture([&] { d = skorrel_probe::run(m.V, m.F, params, VV, FF); });
  if (err) *err = c.err;
  return d;
}

// The bookkeeping the re-triangulation relies on.
void expect_consistent(const Mesh& m, const Detection& d) {
  // A failing ASSERT leaves only this helper, and the calling test carries on.
  ASSERT_EQ(d.pair_list.size(), 2u * d.pair_count);
  std::vector<int> seen(m.F.rows(), 0);
  for (std::size_t i = 0; i < d.offending_faces.size(); ++i) {
    const int f = d.offending_faces[i];
    // The old count is compared, so a first listing sees 0 and a second one sees 1 and fails.
    EXPECT_EQ(seen[f]++, 0) << "face " << f << " listed twice";
    EXPECT_TRUE(d.is_offending[f]);
    EXPECT_EQ(d.offending_slot[f], static_cast<int>(i));
  }
  for (int f = 0; f < m.F.rows(); ++f) {
    const bool in_pairs = std::count(d.pair_list.begin(), d.pair_list.end(), f) > 0;
    EXPECT_EQ(d.is_offending[f], in_pairs) << "face " << f;
    if (!d.is_offending[f]) {
      EXPECT_EQ(d.offending_slot[f], -1);
    }
  }
  // Each offending face must be listed under its three edges, so two such faces give 6 entries.
  // Together with the per-edge check below, this total leaves no room for a face that does not
  // belong.
  std::size_t listed = 0;
  for (const auto& e : d.edge_faces) listed += e.second.size();
  EXPECT_EQ(listed, 3 * d.offending_faces.size());
  for (int f : d.offending_faces)
    for (int k = 0; k < 3; ++k) {
      const Pair key = std::minmax(m.F(f, (k + 1) % 3), m.F(f, (k + 2) % 3));
      ASSERT_TRUE(d.edge_faces.count(key));
      const auto& list = d.edge_faces.at(key);
      EXPECT_EQ(std::count(list.begin(), list.end(), f), 1);
    }
  // Every piece is one value held by exactly the two faces of a pair.
  std::map<const void*, std::vector<int>> holders;
  // This part needs the pieces to have been stored, so a result from a skip_remeshing run must not
  // be passed in. Faces are visited in ascending order, and a value held twice by one face would
  // show up as a pair (f, f) and fail.
  for (int f = 0; f < m.F.rows(); ++f)
    for (const auto& piece : d.face_objects[f]) holders[piece.identity].push_back(f);
  const std::set<Pair> pairs = unordered(d);
  for (const auto& h : holders) {
    ASSERT_EQ(h.second.size(), 2u);
    EXPECT_TRUE(pairs.count(std::minmax(h.second[0], h.second[1])));
  }
  EXPECT_EQ(holders.size(), static_cast<std::size_t>(d.pair_count));
}

}  // namespace

// Checks each case against both the quadratic reference and the hand-written pairs, so an error
// shared by the search and the reference still shows.
TEST(SkorrelDetection, TableAgreesWithAllPairsAndExpectations) {
  for (const Case& c : table()) {
    SCOPED_TRACE(c.name);
    std::string err;
    const Detection d = detect(c.mesh, {}, &err);
    EXPECT_EQ(unordered(d), skorrel_probe::all_pairs_reference(c.mesh.V, c.mesh.F));
    EXPECT_EQ(unordered(d), c.pairs);
    EXPECT_EQ(d.pair_count, static_cast<int>(c.pairs.size())) << "a pair counted twice";
    for (const std::string& msg : c.messages) EXPECT_NE(err.find(msg), std::string::npos) << err;
    if (c.messages.empty()) {
      EXPECT_EQ(err, "");
    }
    expect_consistent(c.mesh, d);
    if (!c.piece.empty()) {
      // The kind is read from the first face of the first pair as found, which need not be face 0.
      const int fa = d.pair_list[0];
      ASSERT_FALSE(d.face_objects[fa].empty());
      EXPECT_EQ(d.face_objects[fa][0].kind, c.piece);
    }
  }
}

// Corners are compared as sets because the order in which a piece lists them does not matter here.
// The comparison with doubles is exact, which the dyadic coordinates allow.
TEST(SkorrelDetection, PiecesHaveTheExpectedCorners) {
  auto corners = [](const Detection& d, int f) {
    std::set<std::array<double, 3>> s;
    for (const auto& p : d.face_objects[f][0].points) s.insert(p);
    return s;
  };
  const auto t = table();
  // The name must be in the table, since the result of the search is dereferenced without a check.
  // It returns a copy of the case.
  auto find = [&](const std::string& name) {
    return *std::find_if(t.begin(), t.end(), [&](const Case& c) { return c.name == name; });
  };
  using S = std::set<std::array<double, 3>>;
  // Two edges of face 1 run from z = -1 to z = 1 and so cross z = 0 at their midpoints: x = (0.25
  // + 0.5) / 2 = 0.375 and x = (1 + 0.5) / 2 = 0.75.
  EXPECT_EQ(corners(detect(find("transversal").mesh), 0), (S{{0.375, 0.5, 0}, {0.75, 0.5, 0}}));
  // From the shared corner to where the opposite edge pierces the other face.
  EXPECT_EQ(corners(detect(find("shared corner crossing").mesh), 1), (S{{0, 0, 0}, {1, 0.5, 0}}));
  // Face 1 spans y from -0.5 to 0.5 at x = 1. The base triangle keeps only the half with y >= 0,
  // which gives the corner (1, 0, 0).
  EXPECT_EQ(corners(detect(find("shared corner coplanar").mesh), 0),
            (S{{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}));
  EXPECT_EQ(corners(detect(find("corner on face").mesh), 0), (S{{0.5, 0.5, 0}}));
}

TEST(SkorrelDetection, PairFoundFromTheOtherFaceIsCountedInThatOrder) {
  // In both meshes only the edge of face 1 opposite the shared corner meets
  // face 0, so whatever order the boxes come in, the pair is (1, 0).
  const auto t = table();
  for (const char* name : {"shared corner crossing", "shared corner coplanar"}) {
    SCOPED_TRACE(name);
    const auto c = *std::find_if(t.begin(), t.end(), [&](const Case& k) { return k.name == name; });
    std::string err;
    const Detection d = detect(c.mesh, {}, &err);
    EXPECT_EQ(d.pair_list, (std::vector<int>{1, 0}));
    // Faces take their slots in the order in which the pairs name them, so face 1 comes first here
    // too.
    EXPECT_EQ(d.offending_faces, (std::vector<int>{1, 0}));
    if (std::string(name) == "shared corner coplanar") {
      EXPECT_EQ(err, "\033[1m\033[31mCoplanar at: 1 & 0.\033[m\n");
    }
  }
}

TEST(SkorrelDetection, CoplanarOverlapIsStoredAsPolygon) {
  // A triangle and its copy turned by a sixth of a turn: the overlap is a
  // hexagon.
  std::vector<std::array<double, 3>> v;
  // Cosines and sines are rounded, so the test counts the corners of the overlap and does not
  // compare their positions. With z = 0 throughout, the two faces are still exactly coplanar.
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3;
    v.push_back({std::cos(a), std::sin(a), 0});
  }
  const Mesh m = make(v, {{0, 2, 4}, {1, 3, 5}});
  const Detection d = detect(m);
  EXPECT_EQ(unordered(d), (std::set<Pair>{{0, 1}}));
  EXPECT_EQ(unordered(d), skorrel_probe::all_pairs_reference(m.V, m.F));
  ASSERT_EQ(d.face_objects[0].size(), 1u);
  EXPECT_EQ(d.face_objects[0][0].kind, "polygon");
  EXPECT_EQ(d.face_objects[0][0].points.size(), 6u);
}

TEST(SkorrelDetection, DegenerateAndBrokenFacesAreReportedAndLeftOut) {
  // The crossing pair of the table plus faces that no exact test accepts,
  // each of them overlapping the crossing: collinear corners on a line that
  // touches the base, a repeated index, indices out of range, and corners at
  // infinity or NaN (GMP traps on them).
  const double inf = std::numeric_limits<double>::infinity();
  // The extra vertices get the indices 3 to 10, so 9 is the infinite corner and 10 the NaN one,
  // while 40 and -3 lie outside the 11 vertices.
  const Mesh m = with_base(
      {{0.25, 0.5, -1},
       {1, 0.5, -1},
       {0.5, 0.5, 1},
       {1.5, 0.5, -2},
       {1.5, 0.5, 0},
       {1.5, 0.5, 2},
       {inf, 0.5, 0},
       {0.5, std::nan(""), 0}},
      {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 0, 5}, {1, 2, 40}, {1, 2, -3}, {9, 1, 3}, {10, 2, 4}});
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF;
  Detection d;
  const auto c = vorl_test::capture([&] { d = skorrel_probe::run(m.V, m.F, {}, VV, FF); });
  EXPECT_EQ(unordered(d), (std::set<Pair>{{0, 1}}));
  for (const char* msg :
       {"Facet 2 has collinear corners", "Facet 3 repeats a vertex index",
        "Facet 4 has a vertex index out of range", "Facet 5 has a vertex index out of range",
        "Facet 6 has a corner that is not finite", "Facet 7 has a corner that is not finite"})
    EXPECT_NE(
        c.err.find(std::string("\033[1m\033[31m") + msg + " and is left out of the search\033[m\n"),
        std::string::npos)
        << msg << "\n"
        << c.err;
  expect_consistent(m, d);
  // Left-out faces are kept as they are, ahead of the new triangles.
  ASSERT_GE(FF.rows(), 6);
  // Faces 0 and 1 are re-triangulated and leave the front, so input face f moves to row f - 2.
  for (int f = 2; f < 8; ++f) EXPECT_EQ(FF.row(f - 2), m.F.row(f));
  // The shape checks come before any vertex is looked up.
  const Mesh narrow{Eigen::MatrixXd::Zero(3, 2), (Eigen::MatrixXi(1, 3) << 0, 1, 2).finished()};
  const auto n =
      vorl_test::capture([&] { d = skorrel_probe::run(narrow.V, narrow.F, {}, VV, FF); });
  EXPECT_NE(n.err.find("Facet 0 is not a triangle in 3D"), std::string::npos) << n.err;
}

// Sphere coordinates are rounded, but both searches read the same doubles and decide with exact
// predicates, so the sets must match completely. The meshes must be manifold, or CGAL's side
// cannot be built.
TEST(SkorrelDetection, ClosedMeshAgreesWithCgal) {
  for (const Mesh& m :
       {skorrel_meshes::two_spheres(4), skorrel_meshes::sphere(5),
        skorrel_meshes::join(skorrel_meshes::cube(4, {0, 0, 0}, 1),
                             skorrel_meshes::cube(2, {0.375, 0.3125, 0.5625}, 1))}) {
    std::set<Pair> cgal;
    ASSERT_TRUE(skorrel_probe::cgal_self_intersections(m.V, m.F, cgal));
    const Detection d = detect(m);
    EXPECT_EQ(unordered(d), cgal);
    EXPECT_EQ(d.pair_count, static_cast<int>(cgal.size()));
    expect_consistent(m, d);
  }
  std::set<Pair> cgal;
  skorrel_probe::cgal_self_intersections(skorrel_meshes::two_spheres(4).V,
                                         skorrel_meshes::two_spheres(4).F, cgal);
  // Keeps the comparison above from passing merely because both sides found next to nothing.
  EXPECT_GT(cgal.size(), 20u);
}

TEST(SkorrelDetection, SpheresAgreeWithAllPairs) {
  // Two spheres of 180 faces give 360 faces and 64620 pairs for the quadratic reference, hence the
  // smaller subdivision.
  const Mesh m = skorrel_meshes::two_spheres(3);
  EXPECT_EQ(unordered(detect(m)), skorrel_probe::all_pairs_reference(m.V, m.F));
}

TEST(SkorrelDetection, StopAtFirstHitCountsOnePair) {
  const Mesh m = skorrel_meshes::two_spheres(4);
  const std::set<Pair> all = unordered(detect(m));
  SkorrelParam params;
  params.stop_at_first_hit = true;
  const Detection d = detect(m, params);
  EXPECT_EQ(d.pair_count, 1);
  ASSERT_EQ(d.pair_list.size(), 2u);
  // Which pair is hit first is left open; it only has to be one that the full search also finds.
  EXPECT_TRUE(all.count(std::minmax(d.pair_list[0], d.pair_list[1])));
  expect_consistent(m, d);

  // The constructor carries on: the one pair is re-triangulated.
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF, IF;
  skorrel(m.V, m.F, params, VV, FF, IF);
  EXPECT_EQ(IF.rows(), 1);
  EXPECT_GT(FF.rows(), m.F.rows());
}

// Without re-triangulation the search must still find the same pairs in the same order, but store
// no pieces.
TEST(SkorrelDetection, SkipRemeshingGivesTheSamePairList) {
  const Mesh m = skorrel_meshes::two_spheres(4);
  const Detection full = detect(m);
  SkorrelParam params;
  params.skip_remeshing = true;
  const Detection counted = detect(m, params);
  EXPECT_EQ(counted.pair_list, full.pair_list);
  EXPECT_EQ(counted.offending_faces, full.offending_faces);
  for (const auto& list : counted.face_objects) EXPECT_TRUE(list.empty());

  // Filled with sizes and values that no result would have, so the checks below show that
  // skorrel() leaves both outputs untouched in this mode.
  Eigen::MatrixXd VV = Eigen::MatrixXd::Constant(2, 2, 7.0);
  Eigen::MatrixXi FF = Eigen::MatrixXi::Constant(1, 1, 7), IF;
  skorrel(m.V, m.F, params, VV, FF, IF);
  EXPECT_EQ(VV, Eigen::MatrixXd::Constant(2, 2, 7.0));
  EXPECT_EQ(FF, Eigen::MatrixXi::Constant(1, 1, 7));
  ASSERT_EQ(IF.rows(), full.pair_count);
  for (int r = 0; r < IF.rows(); ++r) {
    // Row r of IF holds entries 2r and 2r + 1 of the flat list, in the order found and not sorted.
    EXPECT_EQ(IF(r, 0), full.pair_list[2 * r]);
    EXPECT_EQ(IF(r, 1), full.pair_list[2 * r + 1]);
  }
}

// Neighbouring faces of a sphere share edges and corners, so this also checks that such contact is
// not reported. The outputs must then equal the input.
TEST(SkorrelDetection, CleanMeshLeavesNothingBehind) {
  const Mesh m = skorrel_meshes::sphere(4);
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF, IF;
  const auto c = vorl_test::capture([&] { skorrel(m.V, m.F, {}, VV, FF, IF); });
  EXPECT_EQ(c.err, "");
  EXPECT_EQ(IF.rows(), 0);
  // An empty result still has two columns, so callers can rely on the shape of IF.
  EXPECT_EQ(IF.cols(), 2);
  EXPECT_EQ(VV, m.V);
  EXPECT_EQ(FF, m.F);
  const Detection d = detect(m);
  EXPECT_TRUE(d.offending_faces.empty());
  EXPECT_TRUE(d.edge_faces.empty());
}
