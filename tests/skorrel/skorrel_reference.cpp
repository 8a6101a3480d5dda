// Independent references for the pair search (all pairs without boxes, and
// CGAL's own self-intersection test) and for the re-triangulation's vertex
// reuse (a linear scan of the neighbours' vertices).
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <gmp.h>

#include <iterator>
#include <unordered_map>
#include <vector>

#include "skorrel/SkorrelMesh.h"
#include "skorrel_probe.h"

namespace skorrel_probe {

namespace {
using K = CGAL::Epeck;

// Must pass before any corner of face f is looked up in V. It checks the indices only, so the
// coordinates have to be finite already.
bool usable(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, int f) {
  for (int c = 0; c < 3; ++c)
    if (F(f, c) < 0 || F(f, c) >= V.rows()) return false;
  return true;
}
}  // namespace

// Builds one exact triangle per usable face, then tests each pair a < b once, which takes
// quadratic time and suits small meshes only.
std::set<Pair> all_pairs_reference(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
  const int n = static_cast<int>(F.rows());
  std::vector<K::Triangle_3> T(n);
  std::vector<bool> ok(n, false);
  for (int f = 0; f < n; ++f) {
    if (!usable(V, F, f)) continue;
    K::Point_3 p[3];
    for (int c = 0; c < 3; ++c) p[c] = K::Point_3(V(F(f, c), 0), V(F(f, c), 1), V(F(f, c), 2));
    T[f] = K::Triangle_3(p[0], p[1], p[2]);
    // A repeated index also gives a degenerate triangle, so this one test drops both kinds.
    // Skipped faces keep a default triangle that must not be read, which is what ok guards.
    ok[f] = !T[f].is_degenerate();
  }
  std::set<Pair> pairs;
  for (int a = 0; a < n; ++a) {
    if (!ok[a]) continue;
    for (int b = a + 1; b < n; ++b) {
      if (!ok[b]) continue;
      // A corner is shared when it has the same index or the same position.
      int shared = 0;
      // Holds the last match found, so it is meaningful only when exactly one corner is shared.
      K::Point_3 corner;
      // The corners of a non-degenerate triangle are distinct, so each matches at most one corner
      // of the other face and shared stays within 0 to 3. Faces {0, 1, 2} and {1, 0, 3} with
      // vertex 3 placed on vertex 2 count 3.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          if (F(a, i) == F(b, j) || T[a].vertex(i) == T[b].vertex(j)) {
            ++shared;
            corner = T[a].vertex(i);
          }
      if (shared >= 2) continue;
      if (!CGAL::do_intersect(T[a], T[b])) continue;
      if (shared == 1) {
        // Meeting at the shared corner alone is no intersection.
        const auto r = CGAL::intersection(T[a], T[b]);
        // A segment, triangle or polygon leaves p null, and the pair is kept because the faces
        // then meet beyond the corner.
        const K::Point_3* p = r ? boost::get<K::Point_3>(&*r) : nullptr;
        if (p && *p == corner) continue;
      }
      pairs.emplace(a, b);
    }
  }
  return pairs;
}

// Works through the offending faces in slot order and numbers the vertices of each triangulation,
// looking for equal points in the neighbours done before it. The slot order therefore decides
// which face creates a number and which ones reuse it.
void skorrel_by_linear_scan(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, Eigen::MatrixXd& VV,
                            Eigen::MatrixXi& FF, Eigen::MatrixXi& IF, int* reused) {
  using M = SkorrelMesh;
  Eigen::MatrixXd unused_VV;
  Eigen::MatrixXi unused_FF;
  M mesh(V, F, {}, unused_VV, unused_FF);
  *reused = 0;
  IF.resize(mesh.pair_count, 2);
  auto it = mesh.pair_list.begin();
  for (int r = 0; r < mesh.pair_count; ++r) {
    IF(r, 0) = *it++;
    IF(r, 1) = *it++;
  }

  const int n = static_cast<int>(mesh.offending_faces.size());
  // Per slot, every finite vertex's 3D position and number, in iteration order.
  std::vector<std::vector<std::pair<M::Point_3, int>>> seen(n);
  std::vector<M::Point_3> added;
  std::vector<std::array<int, 3>> rows;
  for (int i = 0; i < n; ++i) {
    const int o = mesh.offending_faces[i];
    const M::Triangle_3& T = mesh.triangles[o];
    M::CDT cdt;
    mesh.projected_delaunay(T, mesh.face_objects[o], cdt);
    const M::Plane_3 plane(T.vertex(0), T.vertex(1), T.vertex(2));
    std::unordered_map<const M::CDT::Vertex*, int> number;
    int j = 0;
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v, ++j) {
      const M::Point_3 p = plane.to_3d(v->point());
      // The first three finite vertices are taken to be the face's own corners in F's order and
      // keep their input numbers. This depends on projected_delaunay() inserting the corners
      // first.
      int id = j < 3 ? F(o, j) : -1;
      for (int k = 0; k < 3 && id < 0; ++k) {
        // The edge opposite corner k, smaller index first as edge_faces is keyed. For a face (7,
        // 3, 5), k = 0, 1, 2 gives (3, 5), (5, 7) and (3, 7).
        const auto edge = std::minmax(F(o, (k + 1) % 3), F(o, (k + 2) % 3));
        for (const int g : mesh.edge_faces.at(edge)) {
          if (g == o) continue;
          // Slots not yet reached are still empty here, so a match can come only from a face
          // triangulated earlier.
          for (const auto& w : seen[mesh.offending_slot[g]])
            if (w.first == p) {
              id = w.second;
              break;
            }
          if (id >= 0) break;
        }
        if (id >= 0) ++*reused;
      }
      if (id < 0) {
        // Taken before the push, so the first added point gets V.rows(), the index of its row in
        // VV.
        id = static_cast<int>(V.rows() + added.size());
        added.push_back(p);
      }
      number[&*v] = id;
      // Corners and reused vertices are recorded as well, so a later neighbour can match any
      // vertex of this face.
      seen[i].emplace_back(p, id);
    }
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
      rows.push_back({number[&*f->vertex(0)], number[&*f->vertex(1)], number[&*f->vertex(2)]});
  }

  // The n offending faces drop out and their triangles follow the kept faces, which stay in input
  // order.
  FF.resize(F.rows() - n + rows.size(), 3);
  int r = 0;
  for (int f = 0; f < F.rows(); ++f)
    if (!mesh.is_offending[f]) FF.row(r++) = F.row(f);
  for (const auto& t : rows) FF.row(r++) << t[0], t[1], t[2];
  VV.resize(V.rows() + added.size(), 3);
  VV.topRows(V.rows()) = V;
  for (std::size_t k = 0; k < added.size(); ++k) {
    const auto& e = CGAL::exact(added[k]);
    VV.row(V.rows() + k) << mpq_get_d(e.x().get_mpq_t()), mpq_get_d(e.y().get_mpq_t()),
        mpq_get_d(e.z().get_mpq_t());
  }
}

bool cgal_self_intersections(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F,
                             std::set<Pair>& pairs) {
  using EK = CGAL::Epick;
  using Mesh = CGAL::Surface_mesh<EK::Point_3>;
  Mesh mesh;
  std::vector<Mesh::Vertex_index> v;
  for (int i = 0; i < V.rows(); ++i)
    v.push_back(mesh.add_vertex(EK::Point_3(V(i, 0), V(i, 1), V(i, 2))));
  for (int f = 0; f < F.rows(); ++f) {
    const Mesh::Face_index added = mesh.add_face(v[F(f, 0)], v[F(f, 1)], v[F(f, 2)]);
    // The face index has to equal the row of F, because the pairs reported below are read as row
    // numbers. On failure, pairs is left as it was.
    if (added == Mesh::null_face() || static_cast<int>(added) != f) return false;
  }
  std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> found;
  CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(found));
  pairs.clear();
  for (const auto& p : found)
    pairs.emplace(std::min<int>(p.first, p.second), std::max<int>(p.first, p.second));
  return true;
}

}  // namespace skorrel_probe
