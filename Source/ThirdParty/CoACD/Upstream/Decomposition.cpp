#include "Decomposition.h"

#include "ConcavityCost.h"
#include "HullMerge.h"
#include "ParallelWorkItems.h"
#include "PlaneSearch.h"
#include "RunContext.h"
#include "SolverParams.h"
#include "SplitMeshByPlane.h"
#include "ThreadRandom.h"

#include <stdexcept>

namespace tw_coacd
{
namespace
{
constexpr double HullGapLimit = 0.01;
constexpr double RefineTolerance = 1e-4;

// The slots of one pass: each work item writes only its own index.
struct FPassJob
{
	const SolverParams* Params = nullptr;
	// Each work item takes its own part out of the list, which the pass replaces when it ends.
	std::vector<PartMesh>* Waiting = nullptr;
	std::vector<PartMesh> AcceptedHulls;
	std::vector<PartMesh> AcceptedParts;
	std::vector<uint8_t> bAccepted;
	std::vector<PartMesh> FirstPieces;
	std::vector<uint8_t> bHasFirst;
	std::vector<PartMesh> SecondPieces;
	std::vector<uint8_t> bHasSecond;

	explicit FPassJob(size_t Count)
		: AcceptedHulls(Count), AcceptedParts(Count), bAccepted(Count, 0), FirstPieces(Count), bHasFirst(Count, 0),
		  SecondPieces(Count), bHasSecond(Count, 0)
	{
	}
};

void ProcessPart(FPassJob& Job, int32_t Index)
{
	const SolverParams& Params = *Job.Params;
	ThreadRandom().seed(Params.Seed);
	PartMesh Part = std::move((*Job.Waiting)[Index]);
	PartMesh Hull;
	Part.ComputeHull(Hull, Params.HullMethod, true);
	const auto Accept = [&]()
	{
		Job.AcceptedHulls[Index] = std::move(Hull);
		Job.AcceptedParts[Index] = std::move(Part);
		Job.bAccepted[Index] = 1;
	};
	if (IsPartWithinThreshold(Part, Hull, Params))
	{
		Accept();
		return;
	}

	SearchNode Root(Params, MakeRootState(Params, Part));
	// The tree is freed on every way out by Root's destructor.
	std::vector<CutPlane> BestPath;
	const SearchNode* Best = SearchCuttingPlane(Params, Root, BestPath);
	if (Best == nullptr)
	{
		Accept();
		return;
	}
	CutPlane Plane = Best->State.Plane;
	RefinePlane(Part, Params, Plane, BestPath, Best->Quality, RefineTolerance);
	PartMesh First, Second;
	double CutArea = 0.0;
	if (!SplitMeshByPlane(Part, First, Second, Plane, CutArea))
	{
		throw std::runtime_error("Wrong clip proposal!");
	}
	FreeSearchTree(Root);
	// Every candidate lies at least 0.01 inside the part's bounds, so each piece is narrower than its part on the
	// cut axis: the loop ends without a pass limit.
	if (!First.Triangles.empty())
	{
		Job.FirstPieces[Index] = std::move(First);
		Job.bHasFirst[Index] = 1;
	}
	if (!Second.Triangles.empty())
	{
		Job.SecondPieces[Index] = std::move(Second);
		Job.bHasSecond[Index] = 1;
	}
}
} // namespace

std::vector<PartMesh> DecomposeParts(const PartMesh& Part, const SolverParams& Params)
{
	std::vector<PartMesh> Waiting = {Part};
	std::vector<PartMesh> AcceptedHulls;
	std::vector<PartMesh> AcceptedParts;
	ReportProgress(0.15, "Decomposing mesh");
	int32_t Pass = 0;
	while (!Waiting.empty())
	{
		PollCancel();
		const size_t Count = Waiting.size();
		FPassJob Job(Count);
		Job.Params = &Params;
		Job.Waiting = &Waiting;
		RunWorkItems(
			static_cast<int32_t>(Count),
			[](void* Closure, int32_t Index) { ProcessPart(*static_cast<FPassJob*>(Closure), Index); }, &Job);

		std::vector<PartMesh> Next;
		for (size_t Index = 0; Index < Count; ++Index)
		{
			PollCancel();
			if (Job.bAccepted[Index] != 0)
			{
				AcceptedHulls.push_back(std::move(Job.AcceptedHulls[Index]));
				AcceptedParts.push_back(std::move(Job.AcceptedParts[Index]));
			}
			if (Job.bHasFirst[Index] != 0)
			{
				Next.push_back(std::move(Job.FirstPieces[Index]));
			}
			if (Job.bHasSecond[Index] != 0)
			{
				Next.push_back(std::move(Job.SecondPieces[Index]));
			}
		}
		Waiting = std::move(Next);
		++Pass;
		ReportProgress(0.15 + 0.6 * (1.0 - 1.0 / (Pass + 1)), "Decomposing mesh");
	}
	ReportProgress(0.8, "Merging convex pieces");
	MergeHulls(AcceptedParts, AcceptedHulls, Params, HullGapLimit);
	return AcceptedHulls;
}
} // namespace tw_coacd
