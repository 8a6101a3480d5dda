// Small meshes for the peeling model, and a helper that feeds them to init in
// the gateway's form (column-major doubles, 1-based indices).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <regex>
#include <string>
#include <vector>

#include "peeling/Peeling.h"

namespace peeling_test {

template <int n>
using Rows = std::vector<std::array<int, n>>;

// 0-based rows to the 1-based column-major doubles init reads.
template <int n>
std::vector<double> toColumnMajor(const Rows<n>& rows) {
  const std::size_t r = rows.size();
  std::vector<double> data(r * n);
  for (std::size_t i = 0; i < r; ++i)
    for (int c = 0; c < n; ++c) data[i + c * r] = rows[i][c] + 1.0;
  return data;
}

template <int d>
void initModel(Peeling<d>& model, const Rows<d + 1>& elements, const Rows<d>& facets = {},
               std::vector<double> values = {}) {
  if (values.empty()) values.assign(elements.size(), 0.0);
  const std::vector<double> e = toColumnMajor<d + 1>(elements);
  const std::vector<double> f = toColumnMajor<d>(facets);
  model.init(static_cast<int>(elements.size()), e.data(), values.data(),
             static_cast<int>(facets.size()), f.data());
}

// Eight-argument form: costs default to zero, weights as given.
template <int d>
void initModel(Peeling<d>& model, const Rows<d + 1>& elements, const Rows<d>& facets,
               std::vector<double> values, const typename Peeling<d>::SmoothnessMap& weights,
               std::vector<double> outsideCosts = {}, std::vector<double> insideCosts = {}) {
  if (values.empty()) values.assign(elements.size(), 0.0);
  if (outsideCosts.empty()) outsideCosts.assign(elements.size(), 0.0);
  if (insideCosts.empty()) insideCosts.assign(elements.size(), 0.0);
  const std::vector<double> e = toColumnMajor<d + 1>(elements);
  const std::vector<double> f = toColumnMajor<d>(facets);
  model.init(static_cast<int>(elements.size()), e.data(), values.data(),
             static_cast<int>(facets.size()), f.data(), weights, outsideCosts, insideCosts);
}

// Weight 0.0 for both orders of every pair of neighbours.
template <int d>
typename Peeling<d>::SmoothnessMap zeroWeights(const Rows<d + 1>& elements) {
  Peeling<d> probe;
  initModel<d>(probe, elements);
  typename Peeling<d>::SmoothnessMap w;
  for (int i = 0; i < probe.getNumElements(); ++i)
    for (int k = 0; k <= d; ++k) {
      const int n = probe.m_elemNeighbors[i].getV(k);
      if (n >= 0) w[{i, n}] = 0.0;
    }
  return w;
}

template <int n>
Tuple<n> tuple(const std::array<int, n>& v) {
  Tuple<n> t;
  for (int i = 0; i < n; ++i) t.setV(i, v[i]);
  return t;
}

template <int n>
std::array<int, n> entries(const Tuple<n>& t) {
  std::array<int, n> v;
  for (int i = 0; i < n; ++i) v[i] = t.getV(i);
  return v;
}

// The report text of a PeelingError thrown by f, or "" when none is thrown.
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const PeelingError& e) {
    return e.what();
  }
  return "";
}

// Whether `text` is the assertion report for `expression`, at any line.
inline bool isReport(const std::string& text, const std::string& expression) {
  const std::string prefix = "Peeling:";
  const std::string middle = ": failed assertion `" + expression + "'\n";
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t i = prefix.size();
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i > digits && text.substr(i) == middle;
}

// A strip of n triangles (i, i+1, i+2): triangle i shares an edge with i+1.
inline Rows<3> strip(int n) {
  Rows<3> rows;
  for (int i = 0; i < n; ++i) rows.push_back({{i, i + 1, i + 2}});
  return rows;
}

// Two triangles sharing the edge (1, 2).
inline const Rows<3> kTwoTriangles = {{{0, 1, 2}}, {{2, 1, 3}}};

// A closed fan of four triangles around vertex 0; ti shares an edge with
// t(i+1) and t3 with t0.
inline const Rows<3> kClosedFan = {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}, {{0, 4, 1}}};

// A closed fan of four tetrahedra around the edge (0, 1).
inline const Rows<4> kTetFan = {{{0, 1, 2, 3}}, {{0, 1, 3, 4}}, {{0, 1, 4, 5}}, {{0, 1, 5, 2}}};

// An open fan T0, T1, T2 around the edge (0, 1), with T0 and T2 also joined
// around vertex 0 (through A, B, C on vertex 6) and around vertex 1 (through
// A', B', C' on vertex 7), and T1 joined to both chains: taking T1 out leaves
// every vertex neighbourhood connected but splits the edge (0, 1).
inline const Rows<4> kEdgeSplit = {
    {{0, 1, 2, 3}}, {{0, 1, 3, 4}}, {{0, 1, 4, 5}},  // T0 T1 T2
    {{0, 2, 3, 6}}, {{0, 3, 4, 6}}, {{0, 4, 5, 6}},  // A B C
    {{1, 2, 3, 7}}, {{1, 3, 4, 7}}, {{1, 4, 5, 7}},  // A' B' C'
};

}  // namespace peeling_test
