/*
 * Runs the exact search once and copies its results into plain standard library values that tests
 * can compare without CGAL. Constructing the mesh object does the searching; run() then copies out
 * the pair list, the per-face state and the edge map. Each stored CGAL object passes through
 * describe(), which names its kind and rounds its corners, and run() then adds the address that
 * identifies it.
 */
#include "skorrel_probe.h"

#include <gmp.h>

#include "skorrel/SkorrelMesh.h"

namespace skorrel_probe {
namespace {

using Point_3 = SkorrelMesh::Point_3;

// CGAL::exact forces the lazy number down to its rational. mpq_get_d then truncates, so a value
// that a double can hold comes through unchanged.
double to_d(const SkorrelMesh::Kernel::FT& x) { return mpq_get_d(CGAL::exact(x).get_mpq_t()); }

std::array<double, 3> to_d(const Point_3& p) { return {to_d(p.x()), to_d(p.y()), to_d(p.z())}; }

// object_cast gives null for any type but the held one, so at most one branch matches.
Piece describe(const CGAL::Object& obj) {
  Piece piece;
  if (const auto* p = CGAL::object_cast<Point_3>(&obj)) {
    piece.kind = "point";
    piece.points = {to_d(*p)};
  } else if (const auto* s = CGAL::object_cast<SkorrelMesh::Segment_3>(&obj)) {
    piece.kind = "segment";
    piece.points = {to_d(s->source()), to_d(s->target())};
  } else if (const auto* t = CGAL::object_cast<SkorrelMesh::Triangle_3>(&obj)) {
    piece.kind = "triangle";
    for (int k = 0; k < 3; ++k) piece.points.push_back(to_d(t->vertex(k)));
  } else if (const auto* v = CGAL::object_cast<std::vector<Point_3>>(&obj)) {
    piece.kind = "polygon";
    for (const Point_3& q : *v) piece.points.push_back(to_d(q));
  } else {
    piece.kind = "other";
  }
  return piece;
}

}  // namespace

Detection run(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, const SkorrelParam& params,
              Eigen::MatrixXd& VV, Eigen::MatrixXi& FF) {
  const SkorrelMesh mesh(V, F, params, VV, FF);
  Detection d;
  d.pair_count = mesh.pair_count;
  d.pair_list.assign(mesh.pair_list.begin(), mesh.pair_list.end());
  d.is_offending = mesh.is_offending;
  d.offending_slot = mesh.offending_slot;
  d.offending_faces = mesh.offending_faces;
  for (const auto& e : mesh.edge_faces)
    d.edge_faces[e.first].assign(e.second.begin(), e.second.end());
  for (const auto& list : mesh.face_objects) {
    // Faces without pieces get an empty list too, which keeps the outer index equal to the face
    // number.
    d.face_objects.emplace_back();
    for (const CGAL::Object& obj : list) {
      Piece piece = describe(obj);
      // CGAL::Object shares its value between copies; the address of the
      // held value tells whether two faces hold one piece.
      if (const auto* p = CGAL::object_cast<Point_3>(&obj))
        piece.identity = p;
      else if (const auto* s = CGAL::object_cast<SkorrelMesh::Segment_3>(&obj))
        piece.identity = s;
      else if (const auto* t = CGAL::object_cast<SkorrelMesh::Triangle_3>(&obj))
        piece.identity = t;
      else if (const auto* v = CGAL::object_cast<std::vector<Point_3>>(&obj))
        piece.identity = v;
      // The identity may only be compared, never followed, since the mesh is destroyed when run()
      // returns.
      d.face_objects.back().push_back(piece);
    }
  }
  return d;
}

}  // namespace skorrel_probe
