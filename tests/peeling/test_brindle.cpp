// The brindle driver's stages and energy lines, and the reading of the
// gateway's compressed-column inputs.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "peeling/brindle.h"
#include "peeling/brindle_sparse.h"
#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

using Weights = std::map<std::pair<int, int>, double>;

// Runs brindle() on 0-based rows with std::cout captured.
struct DriverRun {
  std::string printed;
  // The labelling after the run, true for an element that is outside.
  std::vector<bool> outside;
  // The PeelingError's text, or empty when none was thrown.
  std::string error;
};

// Takes outside by value, so brindle() changes this copy and the caller reads the result from
// DriverRun. dimension defaults to d but can be set apart from it, to pass the driver a dimension
// that does not match the rows.
template <int d>
DriverRun runBrindle(const Rows<d + 1>& elements, const Rows<d>& facets, std::vector<double> values,
                     const Weights& weights, const std::vector<double>& outsideCosts,
                     const std::vector<double>& insideCosts, std::vector<bool> outside,
                     int dimension = d) {
  const std::vector<double> e = toColumnMajor<d + 1>(elements);
  const std::vector<double> f = toColumnMajor<d>(facets);
  std::ostringstream captured;
  std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
  DriverRun run;
  try {
    brindle(dimension, static_cast<int>(elements.size()), e.data(), values.data(),
            static_cast<int>(facets.size()), f.data(), weights, outsideCosts, insideCosts, outside);
  } catch (const PeelingError& error) {
    run.error = error.what();
  }
  // Must come before the return: captured is a local, and std::cout would otherwise keep pointing
  // at its destroyed buffer.
  std::cout.rdbuf(previous);
  run.printed = captured.str();
  run.outside = outside;
  return run;
}

// Energies are passed as text because the stream's own number format is part of what is checked,
// for example 1.25e+06.
std::string energyLines(const std::string& before, const std::string& afterProject, int flips,
                        const std::string& afterImprove) {
  return "cut-capacity before: " + before + "\ncut-capacity after project: " + afterProject +
         "\nfinal flips (should be 0): " + std::to_string(flips) +
         "\ncut-capacity after improve: " + afterImprove + "\n";
}

TEST(BrindleTest, EmptyMesh) {
  const DriverRun run = runBrindle<2>({}, {}, {}, {}, {}, {}, {});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.printed, energyLines("0", "0", 0, "0"));
  EXPECT_TRUE(run.outside.empty());
}

// Strip of three triangles; the constrained edge (0, 1) lies on triangle 0,
// which starts outside with its neighbour: project forces it inside. Then
// triangle 2, inside and cheaper outside, moves out.
TEST(BrindleTest, ProjectsThenImproves) {
  const Rows<3> mesh = {{{0, 1, 2}}, {{1, 2, 3}}, {{2, 3, 4}}};
  Weights w = {{{0, 1}, 1.0}, {{1, 0}, 1.0}, {{1, 2}, 0.5}, {{2, 1}, 0.5}};
  const DriverRun run =
      runBrindle<2>(mesh, {{{0, 1}}}, {3, 2, 1}, w, {10, 10, 0}, {0, 20, 4}, {true, true, false});
  EXPECT_EQ(run.error, "");
  // before: 10 + 10 + 4 + (2 inside, 1 outside) 0.5 = 24.5
  // after project (0 inside): 0 + 10 + 4 + 1 + 0.5 = 15.5
  // improve: 2 moves out (change 0 - 4 - 0.5 = -4.5): 11
  EXPECT_EQ(run.printed, energyLines("24.5", "15.5", 1, "11"));
  // Triangle 0 ends inside through the constraint, although both it and triangle 1 started
  // outside; triangle 2's move is the one flip in the expected text.
  EXPECT_EQ(run.outside, (std::vector<bool>{false, true, true}));
}

TEST(BrindleTest, UnchangedLabellingShowsOneEnergy) {
  const Rows<3> mesh = {{{0, 1, 2}}, {{1, 2, 3}}};
  // Triangle 0 is inside and 1 outside, both at cost 0, so the energy is the cut weight 1250000
  // alone. Moving 0 out would remove the cut but add its outside cost of 1250000, a change of 0,
  // and the expected flip count is 0. Moving 1 inside would cost 5000000.
  const DriverRun run = runBrindle<2>(mesh, {}, {0, 0}, {{{0, 1}, 1250000.0}}, {1250000, 0},
                                      {0, 5000000}, {false, true});
  EXPECT_EQ(run.printed, energyLines("1.25e+06", "1.25e+06", 0, "1.25e+06"));
}

TEST(BrindleTest, Tetrahedra) {
  // The fan around the edge (0, 1), all outside, and t0's boundary face
  // constrained: t0 is forced inside and nothing else pays.
  const Weights w = zeroWeights<3>(kTetFan);
  // The face is given as (3, 2, 1) while t0 is (0, 1, 2, 3), so it has to be matched whatever the
  // order of its vertices. All weights are 0, so forcing t0 inside adds just its inside cost: 0
  // becomes 2. Moving it back out would save 2, but the constraint holds it inside.
  const DriverRun run = runBrindle<3>(kTetFan, {{{3, 2, 1}}}, {1, 0, 0, 0}, w, {0, 0, 0, 0},
                                      {2, 2, 2, 2}, {true, true, true, true});
  EXPECT_EQ(run.printed, energyLines("0", "2", 0, "2"));
  EXPECT_EQ(run.outside, (std::vector<bool>{false, true, true, true}));
}

TEST(BrindleTest, OtherDimensionChangesNothing) {
  // The last argument asks for dimension 4 with triangle data: the driver returns without a line
  // printed or a label changed.
  const DriverRun run = runBrindle<2>({{{0, 1, 2}}}, {}, {0}, {}, {0}, {0}, {true}, 4);
  EXPECT_EQ(run.printed, "");
  EXPECT_EQ(run.outside, std::vector<bool>{true});
}

TEST(BrindleTest, MissingWeightEndsBeforeTheLine) {
  // Cut between 1 (inside) and 0 (outside), but only (0, 1) is stored.
  const Rows<3> mesh = {{{0, 1, 2}}, {{1, 2, 3}}};
  const DriverRun run =
      runBrindle<2>(mesh, {}, {0, 0}, {{{0, 1}, 2.0}}, {0, 0}, {0, 0}, {true, false});
  EXPECT_EQ(run.printed, "");
  // Weights are looked up as (inside, outside), here (1, 0), and the stored (0, 1) does not stand
  // in for it. isReport accepts any line number, so edits to the model's source do not break this
  // test.
  EXPECT_TRUE(isReport(run.error, "m_SmoothnessTerm.count(std::pair<int,int>(e,n)) == 1"))
      << run.error;
}

TEST(BrindleTest, ModelFailuresComeWithTheirMessage) {
  const DriverRun run = runBrindle<2>({{{0, 1, 2}}}, {{{5, 6}}}, {0}, {}, {0}, {0}, {false});
  EXPECT_EQ(run.error, "some constrained facets are not element facets");
  // Vertices 5 and 6 belong to no triangle, and the empty output shows that the model refuses the
  // edge before the first energy is printed.
  EXPECT_EQ(run.printed, "");
}

// ---- Compressed columns ----

template <class Index>
std::string checkError(long long rows, long long cols, const std::vector<Index>& ir,
                       const std::vector<Index>& jc, long long nzmax) {
  // Turns the outcome into text, so that valid input can be compared with "" in the same table as
  // the refusals.
  try {
    brindle_sparse::check("Fifth", rows, cols, ir.data(), jc.data(), nzmax);
  } catch (const vorl::mexError& e) {
    return e.what();
  }
  return "";
}

struct CscCase {
  const char* name;
  std::vector<std::int64_t> ir;
  // One start per column plus a final entry that gives the number of stored entries.
  std::vector<std::int64_t> jc;
  // Room in the index array, which may be larger than the number of entries stored.
  long long nzmax;
  const char* error;
};

TEST(BrindleSparseTest, MalformedColumnsAreRefused) {
  // 3 x 3 matrices.
  const CscCase cases[] = {
      {"valid", {0, 2, 1}, {0, 2, 2, 3}, 3, ""},
      {"valid with spare room", {0}, {0, 0, 1, 1}, 8, ""},
      {"row index past the end",
       {0, 3, 1},
       {0, 2, 2, 3},
       3,
       "Fifth argument has a row index out of range"},
      {"negative row index", {-1}, {0, 1, 1, 1}, 1, "Fifth argument has a row index out of range"},
      {"decreasing column starts",
       {0, 1, 2},
       {0, 2, 1, 3},
       3,
       "Fifth argument has decreasing column starts"},
      {"first column start not 0",
       {0, 1},
       {1, 1, 2, 2},
       2,
       "Fifth argument has column starts that do not begin at 0"},
      {"more entries than room",
       {0, 1, 2},
       {0, 1, 2, 3},
       2,
       "Fifth argument stores more entries than it has room for"},
  };
  // With 3 rows the valid indices are 0 to 2, so 3 is the first one refused. In the decreasing
  // case the starts 0, 2, 1, 3 still end at the right total, so comparing just the last start with
  // the entry count would miss the step from 2 to 1.
  for (const CscCase& c : cases)
    EXPECT_EQ(checkError(3, 3, c.ir, c.jc, c.nzmax), c.error) << c.name;

  // MATLAB's unsigned indices: a wrapped-around value is out of range too.
  const std::vector<std::size_t> ir = {static_cast<std::size_t>(-1)};
  // Column 0 holds the one entry, so its huge row index is actually looked at.
  const std::vector<std::size_t> jc = {0, 1, 1, 1};
  EXPECT_EQ(checkError(3, 3, ir, jc, 1), "Fifth argument has a row index out of range");
  // No columns: nothing to read.
  EXPECT_EQ(checkError<std::int64_t>(0, 0, {}, {0}, 0), "");
}

TEST(BrindleSparseTest, SmoothnessKeysStoredZerosAndDuplicates) {
  // (row, column): (1, 0) = 2, (0, 1) = 0 stored explicitly.
  const std::vector<std::int64_t> ir = {1, 0};
  const std::vector<std::int64_t> jc = {0, 1, 2};
  const std::vector<double> pr = {2.0, 0.0};
  const Weights w = brindle_sparse::smoothness(2, pr.data(), ir.data(), jc.data());
  // Column 0 holds row 1 with 2, giving key (1, 0); column 1 holds row 0 with 0, giving key (0,
  // 1). The stored zero must stay in the map, because the model asserts that a weight it needs is
  // present and does not take a missing one as 0.
  EXPECT_EQ(w, (Weights{{{1, 0}, 2.0}, {{0, 1}, 0.0}}));

  // Row 1 stored twice in column 0.
  const std::vector<std::int64_t> irTwice = {1, 1};
  // Starts 0, 2, 2 put both entries in column 0, so the key (1, 0) comes up twice with the values
  // 2 and 0. The call must refuse this rather than add them up or keep one.
  const std::vector<std::int64_t> jcTwice = {0, 2, 2};
  try {
    brindle_sparse::smoothness(2, pr.data(), irTwice.data(), jcTwice.data());
    // Without this line the test would pass silently if nothing were thrown.
    ADD_FAILURE() << "duplicate accepted";
  } catch (const vorl::mexError& e) {
    EXPECT_STREQ(e.what(), "SmoothnessTerm.count(std::pair<int,int>(i,j))==0");
  }
}

TEST(BrindleSparseTest, DataCostColumns) {
  // 5 x 2 storing only (4, 1) = 3 (0-based): element 4's outside cost.
  const std::vector<std::int64_t> ir = {4};
  const std::vector<std::int64_t> jc = {0, 0, 1};
  const std::vector<double> pr = {3.0};
  // The leftover 9 shows that old contents are replaced and the vector is resized.
  std::vector<double> outsideCosts = {9}, insideCosts;
  // Starts 0, 0, 1 leave column 0 empty and put the single entry in column 1, which holds the
  // outside costs. Entries that are not stored come out as 0, so both vectors end with 5 elements.
  brindle_sparse::dataCosts(5, pr.data(), ir.data(), jc.data(), outsideCosts, insideCosts);
  EXPECT_EQ(outsideCosts, (std::vector<double>{0, 0, 0, 0, 3}));
  EXPECT_EQ(insideCosts, (std::vector<double>{0, 0, 0, 0, 0}));
}

}  // namespace
