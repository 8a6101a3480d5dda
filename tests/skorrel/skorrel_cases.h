// Small meshes, one fault or corner rule each, with dyadic coordinates so
// that every intersection point is exact in doubles.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "skorrel_meshes.h"
#include "skorrel_probe.h"

namespace skorrel_cases {

using skorrel_meshes::make;
using skorrel_meshes::Mesh;
using skorrel_probe::Pair;

// The triangle z = 0, x, y >= 0, x + y <= 2, as vertices 0, 1, 2.
inline const std::vector<std::array<double, 3>> kBase = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};

// Puts extra behind the three kBase vertices, so extra[k] is vertex 3 + k and faces must index it
// that way. With an empty extra the faces can use just 0, 1 and 2, as the combinatorial duplicate
// does.
inline Mesh with_base(std::vector<std::array<double, 3>> extra,
                      std::vector<std::array<int, 3>> faces) {
  std::vector<std::array<double, 3>> v = kBase;
  v.insert(v.end(), extra.begin(), extra.end());
  return make(v, faces);
}

// One mesh with the outcome the search must give on it. The empty values count too: no pairs means
// none may be found, and no messages means standard error must stay empty.
struct Case {
  std::string name;
  Mesh mesh;
  // Written as (smaller, larger), since found pairs are sorted that way before the comparison. The
  // size of the set must also equal pair_count.
  std::set<Pair> pairs;
  std::vector<std::string> messages;  // each must appear on standard error
  std::string piece;                  // kind stored for the first pair, if any
};

// Builds the whole table anew on each call, so a caller that keeps iterators or references into it
// must hold the returned vector. Face 0 is the base triangle in every case.
inline std::vector<Case> table() {
  // In the polygon case the second triangle covers x <= 1.5, y <= 1 and x + y >= 0.5. Cut with the
  // base triangle, that leaves a hexagon with corners (0.5, 0), (1.5, 0), (1.5, 0.5), (1, 1), (0,
  // 1) and (0, 0.5).
  return {
      {"disjoint",
       with_base({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {{0, 1, 2}, {3, 4, 5}}),
       {},
       {},
       ""},
      {"transversal",
       with_base({{0.25, 0.5, -1}, {1, 0.5, -1}, {0.5, 0.5, 1}}, {{0, 1, 2}, {3, 4, 5}}),
       {{0, 1}},
       {},
       "segment"},
      {"shared corner apart",
       with_base({{-1, 0, 1}, {0, -1, 1}}, {{0, 1, 2}, {0, 3, 4}}),
       {},
       {},
       ""},
      {"shared corner crossing",
       with_base({{1, 0.5, -1}, {1, 0.5, 1}}, {{0, 1, 2}, {0, 3, 4}}),
       {{0, 1}},
       {},
       "segment"},
      {"shared corner coplanar",
       with_base({{1, -0.5, 0}, {1, 0.5, 0}}, {{0, 1, 2}, {0, 3, 4}}),
       {{0, 1}},
       {"\033[1m\033[31mCoplanar at: "},
       "triangle"},
      {"shared edge folded", with_base({{0.5, 0.5, 0}}, {{0, 1, 2}, {2, 1, 3}}), {}, {}, ""},
      {"combinatorial duplicate",
       with_base({}, {{0, 1, 2}, {2, 0, 1}}),
       {},
       {"are combinatorial duplicates\033[m"},
       ""},
      {"geometrical duplicate",
       with_base({{0, 2, 0}, {2, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {3, 4, 5}}),
       {},
       {"are geometrical duplicates\033[m"},
       ""},
      {"two by index one by position",
       with_base({{0, 2, 0}}, {{0, 1, 2}, {1, 0, 3}}),
       {},
       {"are geometrical duplicates"},
       ""},
      {"boxes only touch",
       with_base({{2, 2, 0}, {3, 2, 0}, {2, 3, 0}}, {{0, 1, 2}, {3, 4, 5}}),
       {},
       {},
       ""},
      {"corner on face",
       with_base({{0.5, 0.5, 0}, {0.5, 0, 1}, {0, 0.5, 1}}, {{0, 1, 2}, {3, 4, 5}}),
       {{0, 1}},
       {},
       "point"},
      {"corner on corner by position",
       with_base({{0, 0, 0}, {-1, 0, 1}, {0, -1, 1}}, {{0, 1, 2}, {3, 4, 5}}),
       {},
       {},
       ""},
      {"coplanar polygon overlap",
       with_base({{-0.5, 1, 0}, {1.5, -1, 0}, {1.5, 1, 0}}, {{0, 1, 2}, {3, 4, 5}}),
       {{0, 1}},
       {},
       "polygon"},
      // Each pair crosses, and in each face the two segments cross at
      // (0.5, 0.5, 0), which becomes a vertex of no piece.
      {"crossing cross",
       with_base({{0.25, 0.5, -1},
                  {1, 0.5, -1},
                  {0.5, 0.5, 1},
                  {0.5, 0.125, -1},
                  {0.5, 1.125, -1},
                  {0.5, 0.125, 3}},
                 {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}),
       {{0, 1}, {0, 2}, {1, 2}},
       {},
       "segment"},
      {"crossing fan",
       with_base({{0.25, 0.5, -1}, {1, 0.5, -1}, {0.5, 0.5, 1}, {0.5, 0.25, 1}},
                 {{0, 1, 2}, {3, 4, 5}, {3, 5, 6}}),
       {{0, 1}, {0, 2}},
       {},
       "segment"},
  };
}

}  // namespace skorrel_cases
