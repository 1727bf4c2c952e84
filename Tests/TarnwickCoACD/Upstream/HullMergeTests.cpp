/*
 * Checks how MergeHulls brings a row of boxes down to a hull budget, which messages it sends on
 * the way, and that the number of threads does not change the result. MakeRow builds the parts and
 * their hulls, and Merge runs the merge inside a scoped solve context whose callbacks append to an
 * FMessages. The tests then compare hull counts, message texts and mesh data.
 */
#include "HullMerge.h"

#include "SolverParams.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace tw_coacd;
using TWSolverTest::MakeBoxPart;

namespace
{
struct FMessages
{
	std::vector<std::string> Texts;

	// The returned callbacks hold this object's address, so it has to stay in place and outlive
	// the solve that uses them.
	Callbacks Make()
	{
		Callbacks Result{};
		Result.User = this;
		Result.Message = [](void* User, const char* Text) { static_cast<FMessages*>(User)->Texts.push_back(Text); };
		return Result;
	}
};

// Boxes side by side along X, Gap apart: each part is its own hull.
void MakeRow(int32_t Count, double Gap, std::vector<PartMesh>& OutParts, std::vector<PartMesh>& OutHulls)
{
	for (int32_t Index = 0; Index < Count; ++Index)
	{
		// With a gap of 0.009 the boxes start at x = -1, -0.491 and 0.018.
		const double X = -1.0 + Index * (0.5 + Gap);
		OutParts.push_back(MakeBoxPart({X, -0.25, -0.25}, {X + 0.5, 0.25, 0.25}));
		PartMesh Hull;
		OutParts.back().ComputeHull(Hull, "ch", true);
		OutHulls.push_back(std::move(Hull));
	}
}

struct FMergeOutcome
{
	size_t Hulls = 0;
	std::vector<std::string> Messages;
};

// Besides returning the outcome, this expects each remaining hull to be closed, so every case in
// the table also checks the merged geometry.
FMergeOutcome Merge(int32_t Count, double Gap, int32_t MaxHulls, double Threshold = 0.05)
{
	std::vector<PartMesh> Parts, Hulls;
	MakeRow(Count, Gap, Parts, Hulls);
	SolverParams Params;
	Params.MaxHulls = MaxHulls;
	Params.Threshold = Threshold;
	// Messages and Calls are declared before the context that is given their addresses, so they
	// are destroyed after it.
	FMessages Messages;
	const Callbacks Calls = Messages.Make();
	TWSolverTest::FScopedSolveContext Solve(nullptr, &Calls);
	MergeHulls(Parts, Hulls, Params, 0.01);
	for (const PartMesh& Hull : Hulls)
	{
		EXPECT_TRUE(TWSolverTest::IsClosed(Hull));
	}
	return {Hulls.size(), Messages.Texts};
}
} // namespace

TEST(TWHullMerge, BudgetRulesAndTheirMessages)
{
	const std::string Unmet = "No further valid merges are available; the hull count limit could not be met.";
	const std::string Exceeded = "The hull count limit required exceeding the requested concavity threshold.";
	struct Case
	{
		const char* Name;
		int32_t Count;
		double Gap;
		int32_t MaxHulls;
		double Threshold;
		size_t Hulls;
		std::vector<std::string> Messages;
	};
	// A gap of 0.02 lies above the 0.01 that Merge passes to MergeHulls, and those pairs stay
	// apart even when the budget is missed. The gaps of 0.005 and 0.009 lie below it, so there the
	// budget and threshold decide.
	const Case Cases[] = {
		{"one hull", 1, 0.0, 1, 0.05, 1, {}},
		{"far apart, budget 1", 2, 0.02, 1, 0.05, 2, {Unmet}},
		{"far apart, budget met", 2, 0.02, 2, 0.05, 2, {}},
		// The union of touching boxes keeps its inner faces, whose samples lie far from the merged hull.
		{"touching, no budget", 3, 0.0, 0, 0.05, 3, {}},
		{"touching, budget 1", 3, 0.0, 1, 0.05, 1, {}},
		// Boxes 0.005 apart: merging fills the gaps, a small cost the budget may force.
		{"forced over the threshold", 3, 0.005, 1, 1e-6, 1, {}},
		{"at the budget with the cheapest pair above threshold + 0.005", 3, 0.009, 3, 1e-6, 3, {Exceeded}},
		{"under the budget over the threshold", 3, 0.009, 4, 1e-6, 3, {}},
		{"budget reached over the threshold", 3, 0.009, 2, 1e-6, 2, {Exceeded}},
	};
	for (const Case& C : Cases)
	{
		const FMergeOutcome Outcome = Merge(C.Count, C.Gap, C.MaxHulls, C.Threshold);
		EXPECT_EQ(Outcome.Hulls, C.Hulls) << C.Name;
		EXPECT_EQ(Outcome.Messages, C.Messages) << C.Name;
	}
}

TEST(TWHullMerge, ConcurrencyDoesNotChangeWhatMerges)
{
	std::vector<PartMesh> Hulls[2];
	for (int32_t Run = 0; Run < 2; ++Run)
	{
		std::vector<PartMesh> Parts;
		MakeRow(6, 0.004, Parts, Hulls[Run]);
		SolverParams Params;
		Params.MaxHulls = 2;
		// The first run uses one thread and the second eight, on identical input.
		TWSolverTest::FThreadParallelFor Pool{Run == 0 ? 1 : 8};
		const ParallelOptions Options = Pool.Options(Run == 0 ? 1 : 8);
		TWSolverTest::FScopedSolveContext Solve(&Options);
		MergeHulls(Parts, Hulls[Run], Params, 0.01);
	}
	ASSERT_EQ(Hulls[0].size(), 2u);
	ASSERT_EQ(Hulls[1].size(), 2u);
	for (size_t Index = 0; Index < 2; ++Index)
	{
		// Exact equality covers the order of points and triangles too, so a merge that gave the
		// same shape in another order would fail.
		EXPECT_EQ(Hulls[0][Index].Points, Hulls[1][Index].Points);
		EXPECT_EQ(Hulls[0][Index].Triangles, Hulls[1][Index].Triangles);
	}
}
