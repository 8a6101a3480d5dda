// Building a hierarchy that runs out of memory part way leaks no node: every
// allocation through operator new is failed in turn (a sample of them) and
// the live count must come back to where it was.
#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "meshes.h"
#include "winding/AABB.h"

namespace {

std::atomic<long> live{0};        // allocations not yet freed
std::atomic<long> countdown{-1};  // fail when it reaches 0; -1: never
std::atomic<long> made{0};        // allocations since the last reset

void* allocate(std::size_t n) {
  if (countdown.load() >= 0 && countdown.fetch_sub(1) == 0) throw std::bad_alloc();
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  ++live;
  ++made;
  return p;
}

void release(void* p) {
  if (!p) return;
  --live;
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

TEST(HierarchyAllocation, FailedBuildLeaksNothing) {
  // Open, so every node has a cap. 800 faces give a tree with inner nodes
  // built on one thread; 8000 faces on 8 threads fail inside subtrees that
  // other threads are building.
  struct Case {
    const char* name;
    vorl_test::Mesh mesh;
    int threads;
  } cases[] = {
      {"800 faces", vorl_test::without_faces(vorl_test::uv_sphere(20, 21), {5, 77, 300, 301, 640}),
       1},
      {"8000 faces",
       vorl_test::without_faces(vorl_test::uv_sphere(64, 64), {5, 77, 300, 301, 640, 4000, 7000}),
       8},
  };
  const int old_threads = omp_get_max_threads();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    omp_set_num_threads(c.threads);
    const vorl_test::Mesh& m = c.mesh;
    made = 0;
    {
      AABB<Eigen::Vector3d> root(m.V, m.F);
      root.grow();
      ASSERT_FALSE(root.children.empty());
    }
    const long total = made.load();
    ASSERT_GT(total, 100);
    int failed = 0;
    for (long k = 0; k < total; k += 1 + total / 300) {
      const long before = live.load();
      countdown = k;
      try {
        AABB<Eigen::Vector3d> root(m.V, m.F);
        root.grow();
      } catch (const std::bad_alloc&) {
        ++failed;
      }
      countdown = -1;
      ASSERT_EQ(live.load(), before) << "allocation " << k << " failed";
    }
    EXPECT_GT(failed, 100);
  }
  omp_set_num_threads(old_threads);
}
