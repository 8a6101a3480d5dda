#include "winding/exterior_edges.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vorl/all_edges.h"

namespace {

// LSD radix sort of keys below 2^bits, 11 bits a pass, through one scratch
// buffer. Equal keys are indistinguishable, so the order is that of a
// comparison sort.
void radix_sort(std::vector<std::uint64_t>& keys, int bits) {
  const int digit = 11;
  const std::size_t buckets = std::size_t(1) << digit;
  const int passes = (bits + digit - 1) / digit;
  std::vector<std::uint64_t> scratch(keys.size());
  std::vector<std::size_t> count(buckets * passes, 0);
  for (const std::uint64_t k : keys)
    for (int p = 0; p < passes; ++p) ++count[p * buckets + ((k >> (p * digit)) & (buckets - 1))];
  for (int p = 0; p < passes; ++p) {
    std::size_t* c = &count[p * buckets];
    // A digit that every key shares moves nothing.
    if (std::find(c, c + buckets, keys.size()) != c + buckets) continue;
    std::size_t sum = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      const std::size_t n = c[b];
      c[b] = sum;
      sum += n;
    }
    for (const std::uint64_t k : keys) scratch[c[(k >> (p * digit)) & (buckets - 1)]++] = k;
    keys.swap(scratch);
  }
}

// Appends the net boundary of edges sorted by undirected key: `key(i)` gives
// the edge's key with the direction in its lowest bit (1 when it runs from
// the smaller index to the larger), `ends(i)` the smaller and larger index.
template <class Keys, class Ends>
void net_edges(std::size_t n, Keys key, Ends ends, Eigen::MatrixXi& E) {
  std::vector<int> rows;  // x, y, net count of every edge that does not cancel
  for (std::size_t i = 0; i < n;) {
    const auto undirected = key(i) >> 1;
    long net = 0;
    std::size_t j = i;
    for (; j < n && (key(j) >> 1) == undirected; ++j) net += (key(j) & 1) ? 1 : -1;
    if (net != 0) {
      int x, y;
      ends(i, x, y);
      rows.push_back(x);
      rows.push_back(y);
      rows.push_back(int(net));
    }
    i = j;
  }
  Eigen::Index total = 0;
  for (std::size_t r = 2; r < rows.size(); r += 3) total += rows[r] < 0 ? -rows[r] : rows[r];
  E.resize(total, 2);
  Eigen::Index out = 0;
  for (std::size_t r = 0; r < rows.size(); r += 3) {
    const int x = rows[r], y = rows[r + 1], net = rows[r + 2];
    for (int k = 0; k < net; ++k, ++out) {
      E(out, 0) = x;
      E(out, 1) = y;
    }
    for (int k = 0; k < -net; ++k, ++out) {
      E(out, 0) = y;
      E(out, 1) = x;
    }
  }
}

}  // namespace

void exterior_edges(const Eigen::MatrixXi& F, Eigen::MatrixXi& E) {
  Eigen::MatrixXi all;
  vorl::all_edges(F, all);
  const std::size_t n = std::size_t(all.rows());
  if (n == 0) {
    E.resize(0, 2);
    return;
  }
  const int lo = all.leftCols(2).minCoeff();
  const std::uint64_t range = std::uint64_t(std::int64_t(all.leftCols(2).maxCoeff()) - lo) + 1;

  // Every edge as one integer: (smaller, larger) numbered lexicographically,
  // then the direction. Sorting these puts the traversals of each edge side
  // by side in ascending key order, the order of an ordered map's walk.
  if (range <= (std::uint64_t(1) << 31)) {
    std::vector<std::uint64_t> keys(n);
    for (std::size_t e = 0; e < n; ++e) {
      const int s = all(e, 0), d = all(e, 1);
      const std::uint64_t a = std::uint64_t(std::int64_t(std::min(s, d)) - lo);
      const std::uint64_t b = std::uint64_t(std::int64_t(std::max(s, d)) - lo);
      keys[e] = ((a * range + b) << 1) | (s < d ? 1 : 0);
    }
    int bits = 1;
    while (bits < 64 && (range * range) > (std::uint64_t(1) << (bits - 1))) ++bits;
    if (n < 4096)
      std::sort(keys.begin(), keys.end());
    else
      radix_sort(keys, bits);
    net_edges(
        n, [&](std::size_t i) { return keys[i]; },
        [&](std::size_t i, int& x, int& y) {
          const std::uint64_t k = keys[i] >> 1;
          x = int(std::int64_t(k / range) + lo);
          y = int(std::int64_t(k % range) + lo);
        },
        E);
    return;
  }

  // Indices spread over more than 2^31 values: pack both ends into 128 bits.
  typedef unsigned __int128 Key;
  std::vector<Key> keys(n);
  for (std::size_t e = 0; e < n; ++e) {
    const int s = all(e, 0), d = all(e, 1);
    const std::uint64_t a = std::uint32_t(std::min(s, d)) ^ 0x80000000u;
    const std::uint64_t b = std::uint32_t(std::max(s, d)) ^ 0x80000000u;
    keys[e] = (Key((a << 32) | b) << 1) | (s < d ? 1 : 0);
  }
  std::sort(keys.begin(), keys.end());
  net_edges(
      n, [&](std::size_t i) { return keys[i]; },
      [&](std::size_t i, int& x, int& y) {
        const std::uint64_t k = std::uint64_t(keys[i] >> 1);
        x = int(std::uint32_t(k >> 32) ^ 0x80000000u);
        y = int(std::uint32_t(k) ^ 0x80000000u);
      },
      E);
}

Eigen::MatrixXi exterior_edges(const Eigen::MatrixXi& F) {
  Eigen::MatrixXi E;
  exterior_edges(F, E);
  return E;
}
