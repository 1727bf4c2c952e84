/*
 * Checks the tree search for a cutting plane and what it rests on: index draws, candidate planes,
 * deferred shuffles and meshes shared between cut states. The search uses the thread's random
 * generator, so runs that are compared start from the same seed, and a change in the number or
 * order of draws can change the result. SearchOneIterationAtATime is a plain serial loop that
 * SearchCuttingPlane must match exactly at each tested thread count. Describe turns a finished
 * tree into plain values, so that two separate trees can be compared.
 */
#include "PlaneSearch.h"

#include "ConcavityCost.h"
#include "SolverTestSupport.h"
#include "SplitMeshByPlane.h"
#include "ThreadRandom.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tw_coacd;

TEST(TWPlaneSearch, UniformIndexRejectsOnlyTheIncompleteTopBucket)
{
	std::mt19937 Reference(99);
	ThreadRandom().seed(99);
	for (int32_t Draw = 0; Draw < 1000; ++Draw)
	{
		// The generator gives 32-bit values and 2^32 is a multiple of 8, so no draw is rejected
		// and both generators stay in step.
		EXPECT_EQ(UniformIndex(8), Reference() % 8);
	}
	// Sizes of 1 and above 2^32 are refused; 2^32 itself, the full range of one draw, is the
	// largest size accepted.
	EXPECT_THROW(UniformIndex(1), std::logic_error);
	EXPECT_THROW(UniformIndex((uint64_t(1) << 32) + 1), std::logic_error);
	ThreadRandom().seed(5);
	EXPECT_LT(UniformIndex(uint64_t(1) << 32), uint64_t(1) << 32);
}

TEST(TWPlaneSearch, CandidatesStayInsideTheBoundsAndSkipThinAxes)
{
	PartMesh Slab = TWSolverTest::MakeBoxPart({-1, -1, -0.01}, {1, 1, 0.01});
	std::vector<CutPlane> Planes;
	GenerateCandidatePlanes(Slab, 20, false, Planes);
	// The slab is 0.02 thick, too thin for a margin of 0.015 on both sides, so z gives no planes
	// and x and y give 20 each.
	ASSERT_EQ(Planes.size(), 40u);
	for (const CutPlane& Plane : Planes)
	{
		EXPECT_EQ(Plane.C, 0.0);
		// An axis plane x = p is stored with D = -p, so -D is its position. The 1e-12 allows for
		// rounding at the margin.
		EXPECT_GT(-Plane.D, -1.0 + 0.015 - 1e-12);
		EXPECT_LT(-Plane.D, 1.0 - 0.015 + 1e-12);
	}
	std::vector<CutPlane> Middle;
	GenerateCandidatePlanes(Slab, 1, false, Middle);
	// A count of 1 gives one plane for each usable axis, placed in the middle.
	ASSERT_EQ(Middle.size(), 2u);
	EXPECT_NEAR(Middle[0].D, 0.0, 1e-12);
}

TEST(TWPlaneSearch, SameSeedGivesTheSamePlaneOnAnyThread)
{
	// A U-shaped part (a box with a slot) normalised like the solver's input.
	PartMesh Left = TWSolverTest::MakeBoxPart({-1, -1, -0.5}, {-0.4, 1, 0.5});
	PartMesh Right = TWSolverTest::MakeBoxPart({0.4, -1, -0.5}, {1, 1, 0.5});
	PartMesh Both;
	Left.Combine(Right, Both);
	Both.Load({}, {});
	SolverParams Params;
	Params.MctsIterations = 30;
	// Results leave through references because the ASSERT macros need an enclosing function that
	// returns void.
	const auto Search = [&Params, &Both](CutPlane& OutPlane, double& OutQuality)
	{
		ThreadRandom().seed(Params.Seed);
		SearchNode Root(Params, MakeRootState(Params, Both));
		std::vector<CutPlane> BestPath;
		const SearchNode* Best = SearchCuttingPlane(Params, Root, BestPath);
		ASSERT_NE(Best, nullptr);
		OutPlane = Best->State.Plane;
		OutQuality = Best->Quality;
		ASSERT_FALSE(BestPath.empty());
		// OutPlane goes in as the search's choice, and the planes compared below are the ones held
		// after this refinement.
		RefinePlane(Both, Params, OutPlane, BestPath, Best->Quality, 1e-4);
	};
	CutPlane Here, There;
	double HereQuality = 0.0, ThereQuality = 0.0;
	Search(Here, HereQuality);
	// Leaves this thread's generator in another state, which must not matter to the other thread,
	// whose search seeds its own.
	ThreadRandom().seed(777);
	std::thread Other([&]() { Search(There, ThereQuality); });
	Other.join();
	EXPECT_EQ(Here.A, There.A);
	EXPECT_EQ(Here.D, There.D);
	EXPECT_EQ(HereQuality, ThereQuality);
	// The separating gap is the only cut that leaves two convex pieces.
	EXPECT_EQ(Here.A, 1.0);
	// The slot runs from x = -0.4 to 0.4, so a cut inside it has D within the same range.
	EXPECT_LT(std::fabs(Here.D), 0.4);
}

TEST(TWPlaneSearch, TinyPartHasNoCandidateAndNoChild)
{
	// Each side is 0.02 long, less than the two margins of 0.015 together, so there is nowhere to
	// cut and the search returns null.
	const PartMesh Tiny = TWSolverTest::MakeBoxPart({0, 0, 0}, {0.02, 0.02, 0.02});
	SolverParams Params;
	SearchNode Root(Params, MakeRootState(Params, Tiny));
	std::vector<CutPlane> BestPath;
	EXPECT_EQ(SearchCuttingPlane(Params, Root, BestPath), nullptr);
}

namespace
{
// What a search leaves behind: the root's children in order with their planes, visits and qualities, the chosen
// child, the best path, and the next draw of the thread's generator (its state after the search).
struct FSearchOutcome
{
	// Holds A, B and D of a child's cut, followed by the D of each candidate of its pieces, child
	// after child. The mix is harmless because it is only compared with another list built the
	// same way.
	std::vector<double> ChildPlanes;
	std::vector<int32_t> ChildVisits;
	std::vector<double> ChildQualities;
	std::vector<size_t> ChildCandidates;
	// Position in the root's children, or -1 when no child was chosen. An index can be compared
	// between two trees, where node addresses cannot.
	int32_t Best = -1;
	std::vector<double> BestPath;
	uint32_t NextDraw = 0;
};

FSearchOutcome Describe(const SearchNode& Root, const SearchNode* Best, const std::vector<CutPlane>& BestPath)
{
	FSearchOutcome Outcome;
	for (size_t Index = 0; Index < Root.Children.size(); ++Index)
	{
		const SearchNode& Child = *Root.Children[Index];
		Outcome.ChildPlanes.insert(Outcome.ChildPlanes.end(), {Child.State.Plane.A, Child.State.Plane.B, Child.State.Plane.D});
		Outcome.ChildVisits.push_back(Child.Visits);
		Outcome.ChildQualities.push_back(Child.Quality);
		// The shuffled candidates of a cut child's pieces decide every later expansion below it.
		for (const PartState& Piece : Child.State.Pieces)
		{
			for (const CutPlane& Candidate : Piece.Candidates)
			{
				Outcome.ChildPlanes.push_back(Candidate.D);
			}
			Outcome.ChildCandidates.push_back(Piece.Candidates.size());
		}
		if (&Child == Best)
		{
			Outcome.Best = static_cast<int32_t>(Index);
		}
	}
	for (const CutPlane& Plane : BestPath)
	{
		Outcome.BestPath.insert(Outcome.BestPath.end(), {Plane.A, Plane.B, Plane.C, Plane.D});
	}
	// Taken last because the draw itself advances the generator. It catches a search that built
	// the same tree with a different number of draws.
	Outcome.NextDraw = static_cast<uint32_t>(ThreadRandom()());
	return Outcome;
}

// The search as its definition runs it: every iteration selects, expands one node, rolls out and backs up in turn.
FSearchOutcome SearchOneIterationAtATime(const SolverParams& Params, const PartMesh& Part)
{
	// Creating a piece shuffles its candidates with this generator, so the seed has to be set
	// before the root state is made.
	ThreadRandom().seed(Params.Seed);
	SearchNode Root(Params, MakeRootState(Params, Part));
	std::vector<CutPlane> BestPath;
	PartMesh Hull;
	Part.ComputeHull(Hull, "ch", false);
	// The exploration weight is the cost of the uncut part divided by the depth limit. It steers
	// the selections, so a different weight from the search's own could lead to a different tree.
	const double Exploration = VolumeCost(Part, Hull, Params.VolumeWeight) / Params.MctsMaxDepth;
	for (int32_t Iteration = 0; Iteration < Params.MctsIterations; ++Iteration)
	{
		std::vector<CutPlane> Simulated;
		SearchNode* Node = &Root;
		// Goes down through fully expanded nodes by best child, and stops at the first node with
		// an untried candidate after adding one child there. A terminal node is not expanded and
		// is rolled out as it stands.
		while (!Node->State.IsTerminal())
		{
			if (!Node->IsFullyExpanded())
			{
				Node = Node->Expand();
				break;
			}
			Node = Node->BestChild(true, Exploration);
		}
		const double Reward = Node->Rollout(Params, Simulated);
		// Backed up before the next iteration selects, so each selection rests on all the
		// iterations before it.
		Backup(Node, Reward, Simulated, BestPath);
	}
	// The final choice carries no exploration weight, unlike the selections inside the loop.
	const SearchNode* Best = Root.BestChild(false, 0.0);
	return Describe(Root, Best, BestPath);
}

FSearchOutcome SearchWithThreads(const SolverParams& Params, const PartMesh& Part, int32_t Threads)
{
	TWSolverTest::FThreadParallelFor Pool{Threads};
	const ParallelOptions Options = Pool.Options(Threads);
	// One thread installs no options at all, which covers the search without a host callback.
	TWSolverTest::FScopedSolveContext Solve(Threads > 1 ? &Options : nullptr);
	ThreadRandom().seed(Params.Seed);
	SearchNode Root(Params, MakeRootState(Params, Part));
	std::vector<CutPlane> BestPath;
	const SearchNode* Best = SearchCuttingPlane(Params, Root, BestPath);
	return Describe(Root, Best, BestPath);
}

// Two sides and a bottom that fills x = -0.4 to 0.4 up to y = -0.6, leaving the slot open towards
// +y. Combine only joins the lists, so the faces where the boxes touch stay inside the mesh.
PartMesh MakeUPart()
{
	PartMesh Left = TWSolverTest::MakeBoxPart({-1, -1, -0.5}, {-0.4, 1, 0.5});
	PartMesh Right = TWSolverTest::MakeBoxPart({0.4, -1, -0.5}, {1, 1, 0.5});
	PartMesh Bottom = TWSolverTest::MakeBoxPart({-0.4, -1, -0.5}, {0.4, -0.6, 0.5});
	PartMesh Sides, All;
	Left.Combine(Right, Sides);
	Sides.Combine(Bottom, All);
	All.Load({}, {});
	return All;
}
} // namespace

TEST(TWPlaneSearch, RootChildrenExpandedAsWorkItemsGiveTheSearchOfOneIterationAtATime)
{
	struct FCase
	{
		const char* Name;
		PartMesh Part;
		int32_t Iterations;
		int32_t Depth;
	};
	const FCase Cases[] = {
		// Fewer iterations than root candidates: the search ends while the root is still being expanded.
		{"L block, root half expanded", TWSolverTest::MakeLBlock(0.5), 20, 3},
		// More: the root's children come first, then iterations that select down the tree and expand below it.
		{"L block, beyond the root", TWSolverTest::MakeLBlock(0.5), 90, 3},
		{"U part, deeper tree", MakeUPart(), 80, 4},
		// Cuts of depth one end at once: every rollout is of a terminal child.
		{"U part, depth one", MakeUPart(), 70, 1},
		// No candidate: the root is terminal and every iteration rolls out from it.
		{"tiny box", TWSolverTest::MakeBoxPart({0, 0, 0}, {0.02, 0.02, 0.02}), 5, 3},
	};
	for (const FCase& Case : Cases)
	{
		SolverParams Params;
		Params.MctsIterations = Case.Iterations;
		Params.MctsMaxDepth = Case.Depth;
		// One reference serves all the thread counts of a case, so the threaded runs must also
		// agree with each other.
		const FSearchOutcome Reference = SearchOneIterationAtATime(Params, Case.Part);
		for (const int32_t Threads : {1, 3, 8})
		{
			const FSearchOutcome Outcome = SearchWithThreads(Params, Case.Part, Threads);
			EXPECT_EQ(Outcome.ChildPlanes, Reference.ChildPlanes) << Case.Name << ", " << Threads << " threads";
			EXPECT_EQ(Outcome.ChildVisits, Reference.ChildVisits) << Case.Name << ", " << Threads << " threads";
			// Qualities are compared as exact doubles, so even adding up the same costs in another
			// order could show.
			EXPECT_EQ(Outcome.ChildQualities, Reference.ChildQualities) << Case.Name << ", " << Threads << " threads";
			EXPECT_EQ(Outcome.ChildCandidates, Reference.ChildCandidates) << Case.Name << ", " << Threads << " threads";
			EXPECT_EQ(Outcome.Best, Reference.Best) << Case.Name << ", " << Threads << " threads";
			EXPECT_EQ(Outcome.BestPath, Reference.BestPath) << Case.Name << ", " << Threads << " threads";
			EXPECT_EQ(Outcome.NextDraw, Reference.NextDraw) << Case.Name << ", " << Threads << " threads";
		}
	}
}

TEST(TWPlaneSearch, DeferredShufflesReplayedInOrderDrawWhatCreatingThePiecesDrew)
{
	SolverParams Params;
	const PartMesh Pieces[] = {TWSolverTest::MakeLBlock(0.5), TWSolverTest::MakeBoxPart({-1, -1, -1}, {1, 1, 1}),
							   // One candidate: creating it draws nothing, and neither does its replay.
							   TWSolverTest::MakeBoxPart({0, 0, 0}, {0.05, 0.02, 0.02}),
							   TWSolverTest::MakeBoxPart({-1, -1, -0.01}, {1, 1, 0.01})};
	// First pass: the pieces shuffle as they are created, giving the lists and the following draw
	// that the replay has to reproduce.
	ThreadRandom().seed(Params.Seed);
	std::vector<std::vector<CutPlane>> Direct;
	for (const PartMesh& Piece : Pieces)
	{
		Direct.push_back(PartState(Params, std::make_shared<const PartMesh>(Piece)).Candidates);
	}
	const uint32_t DirectNext = static_cast<uint32_t>(ThreadRandom()());

	std::vector<int32_t> Counts;
	std::vector<std::vector<CutPlane>> Deferred;
	// A different seed from the first pass, so that a draw made during the deferral shows up
	// against a fresh generator with seed 777.
	ThreadRandom().seed(777);
	{
		// While this scope lives, creating a piece records its number of candidates in Counts and
		// leaves them unshuffled. The inner block ends it before the replay.
		const FScopedDeferredShuffles Scope(Counts);
		for (const PartMesh& Piece : Pieces)
		{
			Deferred.push_back(PartState(Params, std::make_shared<const PartMesh>(Piece)).Candidates);
		}
	}
	// Nothing was drawn while the shuffles were deferred.
	std::mt19937 Untouched(777);
	EXPECT_EQ(ThreadRandom()(), Untouched());
	ASSERT_EQ(Counts.size(), Deferred.size());
	// Back to the first pass's seed. The replay must follow the order of creation, because each
	// shuffle starts from the generator state the previous one left.
	ThreadRandom().seed(Params.Seed);
	for (size_t Index = 0; Index < Deferred.size(); ++Index)
	{
		EXPECT_EQ(Counts[Index], static_cast<int32_t>(Direct[Index].size()));
		std::vector<CutPlane> InOrder;
		// The deferred list must still be in generation order, since a shuffle gives the first
		// pass's result only from the same starting order.
		GenerateCandidatePlanes(Pieces[Index], Params.MctsNodes, false, InOrder);
		ASSERT_EQ(Deferred[Index].size(), InOrder.size());
		for (size_t Plane = 0; Plane < InOrder.size(); ++Plane)
		{
			EXPECT_EQ(Deferred[Index][Plane].D, InOrder[Plane].D);
		}
		ShufflePlanes(Deferred[Index]);
		ASSERT_EQ(Deferred[Index].size(), Direct[Index].size());
		for (size_t Plane = 0; Plane < Direct[Index].size(); ++Plane)
		{
			EXPECT_EQ(Deferred[Index][Plane].A, Direct[Index][Plane].A) << "piece " << Index;
			EXPECT_EQ(Deferred[Index][Plane].D, Direct[Index][Plane].D) << "piece " << Index;
		}
	}
	// The same next draw shows that the replay used up as many draws as the first pass did.
	EXPECT_EQ(static_cast<uint32_t>(ThreadRandom()()), DirectNext);
	// The scope ended: pieces shuffle as they are created again.
	ThreadRandom().seed(Params.Seed);
	EXPECT_EQ(PartState(Params, std::make_shared<const PartMesh>(Pieces[0])).Candidates.front().D, Direct[0].front().D);
}

namespace
{
// Checks every node below Parent: the pieces its cut left alone are the parent's own meshes, and its two new pieces
// are, point for point, the split of the parent's worst piece by its plane.
void ExpectChildrenShareUncutPieces(const SearchNode& Parent, int32_t& OutChecked)
{
	for (const std::unique_ptr<SearchNode>& Child : Parent.Children)
	{
		const SearchState& Before = Parent.State;
		const SearchState& After = Child->State;
		// A child whose cost is marked as not measurable is not compared with a split, but the
		// recursion below still visits its children.
		if (After.PathCost != NotMeasurable)
		{
			// A cut replaces the worst piece by two, so 3 pieces become 4.
			ASSERT_EQ(After.Pieces.size(), Before.Pieces.size() + 1);
			size_t Kept = 0;
			for (size_t Index = 0; Index < Before.Pieces.size(); ++Index)
			{
				if (Index != size_t(Before.WorstIndex))
				{
					// Comparing the pointers tests for the same mesh object and not merely equal
					// contents. Kept pieces come first, in the parent's order, so Kept ends as the
					// index of the first new piece.
					EXPECT_EQ(After.Pieces[Kept++].Piece, Before.Pieces[Index].Piece) << "an uncut piece is shared, not copied";
				}
			}
			PartMesh First, Second;
			CutPlane Plane = After.Plane;
			double CutArea = 0.0;
			// The split is made afresh from the parent's worst piece, and its two halves must
			// match the stored ones in order as well as in content.
			ASSERT_TRUE(SplitMeshByPlane(*Before.Pieces[size_t(Before.WorstIndex)].Piece, First, Second, Plane, CutArea));
			const PartMesh& NewFirst = *After.Pieces[Kept].Piece;
			const PartMesh& NewSecond = *After.Pieces[Kept + 1].Piece;
			EXPECT_EQ(NewFirst.Points, First.Points);
			EXPECT_EQ(NewFirst.Triangles, First.Triangles);
			EXPECT_EQ(NewSecond.Points, Second.Points);
			EXPECT_EQ(NewSecond.Triangles, Second.Triangles);
			++OutChecked;
		}
		ExpectChildrenShareUncutPieces(*Child, OutChecked);
	}
}
} // namespace

TEST(TWPlaneSearch, CutStatesShareTheirUncutPiecesAndHoldTheSplitsOfTheirPlanes)
{
	SolverParams Params;
	Params.MctsIterations = 60;
	Params.MctsMaxDepth = 4;
	const PartMesh Part = MakeUPart();
	ThreadRandom().seed(Params.Seed);
	SearchNode Root(Params, MakeRootState(Params, Part));
	std::vector<CutPlane> BestPath;
	ASSERT_NE(SearchCuttingPlane(Params, Root, BestPath), nullptr);
	int32_t Checked = 0;
	ExpectChildrenShareUncutPieces(Root, Checked);
	// Keeps the test from passing on an almost empty tree: with 60 iterations, more than 30 cuts
	// must have been compared.
	EXPECT_GT(Checked, Params.MctsIterations / 2) << "the tree has cuts below the root";
}
