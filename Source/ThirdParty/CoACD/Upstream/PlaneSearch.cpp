#include "PlaneSearch.h"

#include "ConcavityCost.h"
#include "ParallelWorkItems.h"
#include "RunContext.h"
#include "SplitMeshByPlane.h"
#include "ThreadRandom.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
constexpr double MinimumSpacing = 0.01;
constexpr double MinimumMargin = 0.015;
constexpr double EndTolerance = 1e-6;
constexpr double RefinementMargin = 0.01;
constexpr int32_t RefinementIterations = 10;
constexpr double AxisTolerance = 1e-4;

// The candidate counts of the piece states this thread creates while their shuffles are deferred; null otherwise.
thread_local std::vector<int32_t>* GDeferredShuffles = nullptr;

double PieceCost(const PartMesh& Piece, const SolverParams& Params)
{
	PartMesh Hull;
	Piece.ComputeHull(Hull, "ch", false);
	return VolumeCost(Piece, Hull, Params.VolumeWeight);
}

// Makes Mesh as a new one is, with its point and triangle buffers kept for reuse.
void ResetKeepingCapacity(PartMesh& Mesh)
{
	Mesh.Bounds = {};
	Mesh.Centroid = {};
	Mesh.Rotation = {};
	Mesh.Points.clear();
	Mesh.Triangles.clear();
}

bool Clip(const PartMesh& Piece, const CutPlane& Plane, PartMesh& OutFirst, PartMesh& OutSecond)
{
	CutPlane Working = Plane;
	double CutArea = 0.0;
	return SplitMeshByPlane(Piece, OutFirst, OutSecond, Working, CutArea);
}

CutPlane AxisPlane(int32_t Axis, double Position)
{
	CutPlane Plane(Axis == 0 ? 1.0 : 0.0, Axis == 1 ? 1.0 : 0.0, Axis == 2 ? 1.0 : 0.0, -Position);
	return Plane;
}

// Index of the first largest entry, scanning with a running maximum that starts at Start.
int32_t FirstLargest(const std::vector<double>& Costs, double Start, double& OutLargest)
{
	int32_t Index = 0;
	OutLargest = Start;
	for (size_t Entry = 0; Entry < Costs.size(); ++Entry)
	{
		if (Costs[Entry] > OutLargest)
		{
			OutLargest = Costs[Entry];
			Index = static_cast<int32_t>(Entry);
		}
	}
	return Index;
}
} // namespace

uint64_t UniformIndex(uint64_t N)
{
	if (N < 2 || N > (uint64_t(1) << 32))
	{
		throw std::logic_error("Shuffle draw outside 2 to 2^32 values.");
	}
	constexpr uint64_t Largest = 4294967295u;
	const uint64_t Bucket = Largest / N;
	std::mt19937& Random = ThreadRandom();
	uint64_t T = Random();
	if (T / N >= Bucket && Largest % N != N - 1)
	{
		do
		{
			T = Random();
		} while (T / N >= Bucket);
	}
	return T % N;
}

void ShufflePlanes(std::vector<CutPlane>& Planes)
{
	const uint64_t Count = Planes.size();
	for (uint64_t I = 2; I <= Count; ++I)
	{
		const uint64_t K = UniformIndex(I);
		if (K != I - 1)
		{
			std::swap(Planes[I - 1], Planes[K]);
		}
	}
}

void GenerateCandidatePlanes(const PartMesh& Piece, int32_t Count, bool bShuffle, std::vector<CutPlane>& OutPlanes)
{
	for (int32_t Axis = 0; Axis < 3; ++Axis)
	{
		const double Low = Piece.Bounds[2 * Axis];
		const double High = Piece.Bounds[2 * Axis + 1];
		const double Spacing = std::max(std::fabs(Low - High) / (Count + 1), MinimumSpacing);
		const double Margin = std::max(Spacing, MinimumMargin);
		for (double Position = Low + Margin; High - Margin + EndTolerance >= Position; Position += Spacing)
		{
			OutPlanes.push_back(AxisPlane(Axis, Position));
		}
	}
	if (bShuffle && OutPlanes.size() >= 2)
	{
		ShufflePlanes(OutPlanes);
	}
}

PartState::PartState(const SolverParams& InParams, std::shared_ptr<const PartMesh> InPiece)
	: Params(&InParams), Piece(std::move(InPiece))
{
	GenerateCandidatePlanes(*Piece, Params->MctsNodes, GDeferredShuffles == nullptr, Candidates);
	if (GDeferredShuffles != nullptr)
	{
		GDeferredShuffles->push_back(static_cast<int32_t>(Candidates.size()));
	}
}

FScopedDeferredShuffles::FScopedDeferredShuffles(std::vector<int32_t>& Counts) : Previous(GDeferredShuffles)
{
	GDeferredShuffles = &Counts;
}

FScopedDeferredShuffles::~FScopedDeferredShuffles()
{
	GDeferredShuffles = Previous;
}

bool SearchState::IsTerminal() const
{
	return Depth >= Params->MctsMaxDepth || Pieces[WorstIndex].Candidates.empty();
}

void SearchState::UpdateWorst()
{
	WorstIndex = FirstLargest(Costs, 0.0, WorstCost);
}

void SearchState::ApplyCut(int32_t Index, std::shared_ptr<const PartMesh> First, std::shared_ptr<const PartMesh> Second)
{
	const double FirstCost = PieceCost(*First, *Params);
	const double SecondCost = PieceCost(*Second, *Params);
	ApplyCut(Index, std::move(First), std::move(Second), FirstCost, SecondCost);
}

void SearchState::ApplyCut(int32_t Index, std::shared_ptr<const PartMesh> First, std::shared_ptr<const PartMesh> Second,
						   double FirstCost, double SecondCost)
{
	Costs.erase(Costs.begin() + Index);
	Pieces.erase(Pieces.begin() + Index);
	Costs.push_back(FirstCost);
	Costs.push_back(SecondCost);
	Pieces.emplace_back(*Params, std::move(First));
	Pieces.emplace_back(*Params, std::move(Second));
	UpdateWorst();
	PathCost += WorstCost;
	Depth += 1;
}

SearchState SearchState::NextState()
{
	PartState& Target = Pieces[WorstIndex];
	const CutPlane Plane = Target.Candidates[Target.NextPlane];
	++Target.NextPlane;
	return StateAfterCut(Plane);
}

SearchState SearchState::StateAfterCut(const CutPlane& Plane) const
{
	auto First = std::make_shared<PartMesh>();
	auto Second = std::make_shared<PartMesh>();
	SearchState Next = *this;
	// A failed cut keeps the attempted plane so that the state is never mistaken for a real cut.
	Next.Plane = Plane;
	if (!Clip(*Pieces[WorstIndex].Piece, Plane, *First, *Second))
	{
		Next.PathCost = NotMeasurable;
		Next.Depth = Params->MctsMaxDepth;
		return Next;
	}
	Next.ApplyCut(WorstIndex, std::move(First), std::move(Second));
	return Next;
}

SearchState MakeRootState(const SolverParams& Params, const PartMesh& Part)
{
	SearchState Root;
	Root.Params = &Params;
	Root.WorstCost = NotMeasurable;
	Root.Costs.push_back(NotMeasurable);
	Root.Pieces.emplace_back(Params, std::make_shared<const PartMesh>(Part));
	return Root;
}

SearchNode::SearchNode(const SolverParams& InParams, SearchState InState)
	: Quality(NotMeasurable), State(std::move(InState)), Params(&InParams)
{
}

bool SearchNode::IsFullyExpanded() const
{
	return Children.size() == State.Pieces[State.WorstIndex].Candidates.size();
}

SearchNode* SearchNode::Expand()
{
	auto Child = std::make_unique<SearchNode>(*Params, State.NextState());
	Child->Parent = this;
	Children.push_back(std::move(Child));
	return Children.back().get();
}

SearchNode* SearchNode::BestChild(bool bExploring, double ExplorationConstant) const
{
	const double Factor = bExploring ? ExplorationConstant / std::sqrt(2.0) : 0.0;
	SearchNode* Best = nullptr;
	double BestScore = 0.0;
	for (const std::unique_ptr<SearchNode>& Child : Children)
	{
		const double Score = Child->Quality - Factor * std::sqrt(2.0 * std::log(static_cast<double>(Visits)) / Child->Visits);
		if (Best == nullptr || Score < BestScore)
		{
			Best = Child.get();
			BestScore = Score;
		}
	}
	return Best;
}

double SearchNode::Rollout(const SolverParams& InParams, std::vector<CutPlane>& OutSimulatedPath) const
{
	SearchState Simulated = State;
	while (Simulated.Depth < InParams.MctsMaxDepth && !Simulated.Pieces[Simulated.WorstIndex].Candidates.empty())
	{
		PollCancel();
		const PartState& WorstState = Simulated.Pieces[Simulated.WorstIndex];
		// Held here: the cut below replaces the piece that owns it.
		const std::shared_ptr<RolloutSplit> Split = WorstState.Rollout;
		if (!Split->bKnown)
		{
			std::vector<CutPlane> Planes;
			GenerateCandidatePlanes(*WorstState.Piece, 1, false, Planes);
			double BestCost = NotMeasurable;
			// The search's own split of the best plane is the cut: clipping and measuring are deterministic.
			Split->bSplits = BestSplitPlane(*WorstState.Piece, InParams, Planes, Split->Plane, BestCost, &Split->Pieces) &&
							 BestCost != NotMeasurable;
			Split->bKnown = true;
		}
		if (!Split->bSplits)
		{
			// No mid-plane splits the piece in two: nothing left to simulate.
			break;
		}
		OutSimulatedPath.push_back(Split->Plane);
		Simulated.ApplyCut(Simulated.WorstIndex, Split->Pieces.First, Split->Pieces.Second, Split->Pieces.FirstCost,
						   Split->Pieces.SecondCost);
	}
	return Simulated.PathCost / InParams.MctsMaxDepth;
}

void Backup(SearchNode* Node, double Reward, const std::vector<CutPlane>& SimulatedPath, std::vector<CutPlane>& BestPath)
{
	std::vector<CutPlane> Path(SimulatedPath.rbegin(), SimulatedPath.rend());
	for (; Node != nullptr; Node = Node->Parent)
	{
		PollCancel();
		if (Node->State.Depth == 0 && Reward < Node->Quality)
		{
			BestPath = Path;
		}
		Path.push_back(Node->State.Plane);
		Node->Visits += 1;
		Node->Quality = std::min(Node->Quality, Reward);
	}
}

namespace
{
// One iteration that expands a child of the root: the child, its rollout, and the candidate counts of the piece
// states both created, the child's own first.
struct FRootExpansion
{
	std::unique_ptr<SearchNode> Child;
	double Reward = 0.0;
	std::vector<CutPlane> Simulated;
	std::vector<int32_t> Shuffles;
	size_t ChildShuffles = 0;
};

// The iterations that would expand Root's next Count children, each a work item: cut by its candidate in turn and
// roll out. Then, in iteration order, each child joins Root, the draws its piece states deferred are made (its own
// pieces' shuffles, then a throw-away list for each piece its rollout made) and its reward is backed up.
void ExpandRootChildren(const SolverParams& Params, SearchNode& Root, int32_t Count, std::vector<CutPlane>& BestPath)
{
	PartState& Target = Root.State.Pieces[Root.State.WorstIndex];
	std::vector<FRootExpansion> Expansions(static_cast<size_t>(Count));
	auto Expand = [&Params, &Root, &Target, &Expansions](int32_t Index)
	{
		FRootExpansion& Expansion = Expansions[static_cast<size_t>(Index)];
		const FScopedDeferredShuffles Deferred(Expansion.Shuffles);
		Expansion.Child = std::make_unique<SearchNode>(
			Params, Root.State.StateAfterCut(Target.Candidates[static_cast<size_t>(Target.NextPlane + Index)]));
		Expansion.ChildShuffles = Expansion.Shuffles.size();
		Expansion.Reward = Expansion.Child->Rollout(Params, Expansion.Simulated);
	};
	RunWorkItems(Count, Expand);

	std::vector<CutPlane> Scratch;
	for (FRootExpansion& Expansion : Expansions)
	{
		PollCancel();
		SearchNode* Child = Expansion.Child.get();
		Child->Parent = &Root;
		Root.Children.push_back(std::move(Expansion.Child));
		++Target.NextPlane;
		// A cut child's own pieces are the last of its state, in the order they were made.
		const size_t FirstOwn = Child->State.Pieces.size() - Expansion.ChildShuffles;
		for (size_t Made = 0; Made < Expansion.Shuffles.size(); ++Made)
		{
			if (Made < Expansion.ChildShuffles)
			{
				ShufflePlanes(Child->State.Pieces[FirstOwn + Made].Candidates);
				continue;
			}
			Scratch.assign(static_cast<size_t>(Expansion.Shuffles[Made]), CutPlane());
			ShufflePlanes(Scratch);
		}
		Backup(Child, Expansion.Reward, Expansion.Simulated, BestPath);
	}
}
} // namespace

SearchNode* SearchCuttingPlane(const SolverParams& Params, SearchNode& Root, std::vector<CutPlane>& BestPath)
{
	const double Exploration = PieceCost(*Root.State.Pieces[0].Piece, Params) / Params.MctsMaxDepth;
	int32_t Iteration = 0;
	if (!Root.State.IsTerminal())
	{
		// Until Root is fully expanded every iteration expands it, from its state alone.
		const size_t Unexpanded = Root.State.Pieces[Root.State.WorstIndex].Candidates.size() - Root.Children.size();
		Iteration = static_cast<int32_t>(std::min<size_t>(Unexpanded, static_cast<size_t>(std::max(Params.MctsIterations, 0))));
		ExpandRootChildren(Params, Root, Iteration, BestPath);
	}
	for (; Iteration < Params.MctsIterations; ++Iteration)
	{
		PollCancel();
		std::vector<CutPlane> Simulated;
		SearchNode* Node = &Root;
		while (!Node->State.IsTerminal())
		{
			PollCancel();
			if (!Node->IsFullyExpanded())
			{
				Node = Node->Expand();
				break;
			}
			Node = Node->BestChild(true, Exploration);
		}
		const double Reward = Node->Rollout(Params, Simulated);
		Backup(Node, Reward, Simulated, BestPath);
	}
	return Root.BestChild(false, 0.0);
}

bool BestSplitPlane(const PartMesh& Piece, const SolverParams& Params, const std::vector<CutPlane>& Planes, CutPlane& OutPlane,
					double& OutCost, SplitPieces* OutPieces)
{
	if (Planes.empty())
	{
		return false;
	}
	OutCost = NotMeasurable;
	// The pieces and hulls of a plane that loses leave their buffers to the next plane's; a winning plane's pieces
	// are taken whole.
	PartMesh First, Second, FirstHull, SecondHull;
	FPlaneCut PlaneCut;
	for (const CutPlane& Plane : Planes)
	{
		PollCancel();
		for (PartMesh* Mesh : {&First, &Second, &FirstHull, &SecondHull})
		{
			ResetKeepingCapacity(*Mesh);
		}
		CutPlane Working = Plane;
		if (!PlaneCut.Cut(Piece, Working) || PlaneCut.IsPartEmpty(true) || PlaneCut.IsPartEmpty(false))
		{
			continue;
		}
		PlaneCut.Assemble(true, First);
		First.ComputeHull(FirstHull, "ch", false);
		// The larger volume term of the two pieces: once the first one reaches the best cost so far, the plane cannot
		// take its place, whatever the second one's, which is then never built.
		const double FirstCost = VolumeCost(First, FirstHull, Params.VolumeWeight);
		if (FirstCost >= OutCost)
		{
			continue;
		}
		PlaneCut.Assemble(false, Second);
		Second.ComputeHull(SecondHull, "ch", false);
		const double SecondCost = VolumeCost(Second, SecondHull, Params.VolumeWeight);
		const double Cost = std::max(FirstCost, SecondCost);
		if (Cost < OutCost)
		{
			OutCost = Cost;
			OutPlane = Plane;
			if (OutPieces != nullptr)
			{
				*OutPieces = {std::make_shared<const PartMesh>(std::move(First)),
							  std::make_shared<const PartMesh>(std::move(Second)), FirstCost, SecondCost};
			}
		}
	}
	return true;
}

bool PathCost(const PartMesh& Part, const SolverParams& Params, const CutPlane& Plane, const std::vector<CutPlane>& BestPath,
			  double& OutCost)
{
	PartMesh First, Second;
	if (!Clip(Part, Plane, First, Second))
	{
		OutCost = NotMeasurable;
		return false;
	}
	std::vector<double> Costs = {PieceCost(First, Params), PieceCost(Second, Params)};
	std::vector<PartMesh> Pieces;
	Pieces.push_back(std::move(First));
	Pieces.push_back(std::move(Second));
	double Total = std::max(Costs[0], Costs[1]);
	int32_t Worst = Costs[0] > Costs[1] ? 0 : 1;
	const size_t Count = BestPath.size();
	for (size_t J = 1; J < Count; ++J)
	{
		PollCancel();
		PartMesh NextFirst, NextSecond;
		if (!Clip(Pieces[Worst], BestPath[Count - 1 - J], NextFirst, NextSecond))
		{
			OutCost = NotMeasurable;
			return false;
		}
		Pieces.erase(Pieces.begin() + Worst);
		Costs.erase(Costs.begin() + Worst);
		Costs.push_back(PieceCost(NextFirst, Params));
		Costs.push_back(PieceCost(NextSecond, Params));
		Pieces.push_back(std::move(NextFirst));
		Pieces.push_back(std::move(NextSecond));
		double Largest = 0.0;
		Worst = FirstLargest(Costs, Costs[0], Largest);
		Total += Largest;
	}
	OutCost = Total / static_cast<double>(Count);
	return true;
}

bool RefinePlane(const PartMesh& Part, const SolverParams& Params, CutPlane& InOutPlane, const std::vector<CutPlane>& BestPath,
				 double NodeQuality, double Tolerance)
{
	int32_t Axis = -1;
	const double Coefficients[3] = {InOutPlane.A, InOutPlane.B, InOutPlane.C};
	for (int32_t Candidate = 0; Candidate < 3; ++Candidate)
	{
		if (std::fabs(Coefficients[Candidate] - 1.0) <= AxisTolerance)
		{
			Axis = Candidate;
			break;
		}
	}
	if (Axis < 0)
	{
		return true;
	}
	const double Lo = Part.Bounds[2 * Axis];
	const double Hi = Part.Bounds[2 * Axis + 1];
	const double Spacing = std::fabs(Lo - Hi) / (Params.MctsNodes + 1);
	double Low = Lo + RefinementMargin;
	double High = Hi - RefinementMargin;
	const double Window = std::max(Spacing, RefinementMargin);
	const double Start = -InOutPlane.D;
	Low = std::max(Low, Start - Window);
	High = std::min(High, Start + Window);
	if (Low > High)
	{
		return false;
	}
	double Position = Start;
	// The path cost at Position once a step has measured it there.
	bool bMeasured = false;
	double PositionCost = NotMeasurable;
	for (int32_t Step = 0; Step < RefinementIterations && High > Low + Tolerance; ++Step)
	{
		PollCancel();
		const double Third = (High - Low) / 3.0;
		const double M1 = Low + Third;
		const double M2 = M1 + Third;
		// The two probes are measured apart, as work items.
		const double Probes[2] = {M1, M2};
		double ProbeCosts[2] = {NotMeasurable, NotMeasurable};
		auto Measure = [&](int32_t Index)
		{ PathCost(Part, Params, AxisPlane(Axis, Probes[Index]), BestPath, ProbeCosts[Index]); };
		RunWorkItems(2, Measure);
		const double C1 = ProbeCosts[0], C2 = ProbeCosts[1];
		if (C2 > C1)
		{
			High = M2;
			Position = M1;
			PositionCost = C1;
		}
		else
		{
			Low = M1;
			Position = M2;
			PositionCost = C2;
		}
		bMeasured = true;
	}
	double Final = PositionCost;
	if (!bMeasured)
	{
		PathCost(Part, Params, AxisPlane(Axis, Position), BestPath, Final);
	}
	if (NodeQuality > Final)
	{
		InOutPlane = AxisPlane(Axis, Position);
	}
	return true;
}

void FreeSearchTree(SearchNode& Node)
{
	for (std::unique_ptr<SearchNode>& Child : Node.Children)
	{
		FreeSearchTree(*Child);
	}
	Node.Children.clear();
}
} // namespace tw_coacd
