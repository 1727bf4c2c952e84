// Monte Carlo tree search for a cutting plane: every tree level cuts the currently worst piece by one of its
// axis-aligned candidate planes, up to MctsMaxDepth cuts deep; rollouts play on greedily with mid-planes. Pieces are
// ranked by the volume term on quick hulls only. Lower costs and rewards are better throughout.
#pragma once

#include "PartMesh.h"
#include "SolverParams.h"

#include <memory>
#include <vector>

namespace tw_coacd
{
// One draw in [0, N) from the thread's generator by rejection, so that every N is uniform. Throws std::logic_error
// "Shuffle draw outside 2 to 2^32 values." for N < 2 or N > 2^32.
uint64_t UniformIndex(uint64_t N);
void ShufflePlanes(std::vector<CutPlane>& Planes);

// Appends the axis-aligned candidates of Piece: per axis X, Y, Z, evenly spaced positions (spacing
// max(extent / (Count + 1), 0.01)) at least max(spacing, 0.015) inside the bounds; shuffled when asked.
void GenerateCandidatePlanes(const PartMesh& Piece, int32_t Count, bool bShuffle, std::vector<CutPlane>& OutPlanes);

// The two pieces of a split and the volume term of each, as PieceCost measures them. The pieces are shared, never
// changed, by every state that takes them.
struct SplitPieces
{
	std::shared_ptr<const PartMesh> First;
	std::shared_ptr<const PartMesh> Second;
	double FirstCost = 0.0;
	double SecondCost = 0.0;
};

// A rollout's greedy split of one piece by its best mid-plane, found once: it depends on the piece alone.
struct RolloutSplit
{
	bool bKnown = false;
	bool bSplits = false; // false when no mid-plane splits the piece in two
	CutPlane Plane;
	SplitPieces Pieces;
};

// One piece of a search state. Creating one draws from the thread's generator (its candidates are shuffled), unless
// the thread defers its shuffles (FScopedDeferredShuffles).
struct PartState
{
	const SolverParams* Params = nullptr;
	// Shared, never changed, by every copy of this state (the states of a node's children and of rollouts copy the
	// pieces they leave uncut), so a copied state holds no copy of a mesh.
	std::shared_ptr<const PartMesh> Piece;
	int32_t NextPlane = 0;
	std::vector<CutPlane> Candidates;
	// Shared by every copy of this state's piece, so the rollouts that meet the same piece split it once.
	std::shared_ptr<RolloutSplit> Rollout = std::make_shared<RolloutSplit>();

	PartState(const SolverParams& InParams, std::shared_ptr<const PartMesh> InPiece);
};

struct SearchState
{
	CutPlane Plane; // the cut that led here; at the root unused
	double PathCost = 0.0;
	double WorstCost = 0.0;
	int32_t Depth = 0;
	std::vector<double> Costs;
	std::vector<PartState> Pieces;
	int32_t WorstIndex = 0;
	const SolverParams* Params = nullptr;

	bool IsTerminal() const;
	// The state after cutting the worst piece by its next candidate (advancing that candidate in this state).
	SearchState NextState();
	// The state after cutting the worst piece by Plane; this state is left as it is.
	SearchState StateAfterCut(const CutPlane& Plane) const;
	void UpdateWorst();
	// Replaces piece Index by the two pieces of its cut and adds the new worst cost to the path.
	void ApplyCut(int32_t Index, std::shared_ptr<const PartMesh> First, std::shared_ptr<const PartMesh> Second);
	// The same with the pieces' volume terms known already (as PieceCost gives them).
	void ApplyCut(int32_t Index, std::shared_ptr<const PartMesh> First, std::shared_ptr<const PartMesh> Second, double FirstCost,
				  double SecondCost);
};

struct SearchNode
{
	std::vector<std::unique_ptr<SearchNode>> Children;
	SearchNode* Parent = nullptr;
	int32_t Visits = 0;
	double Quality; // the lowest reward that passed through the node
	SearchState State;
	const SolverParams* Params = nullptr;

	SearchNode(const SolverParams& InParams, SearchState InState);

	bool IsFullyExpanded() const;
	SearchNode* Expand();
	// The child with the smallest score (earlier on ties); null without children.
	SearchNode* BestChild(bool bExploring, double ExplorationConstant) const;
	double Rollout(const SolverParams& InParams, std::vector<CutPlane>& OutSimulatedPath) const;
};

// While one exists on a thread, the piece states that thread creates keep their candidates in generation order and
// append their candidate counts to Counts instead of drawing from the thread's generator. Replaying the counts in
// order with ShufflePlanes on the thread that owns the generator then draws exactly what creating them there would
// have drawn, so work that creates piece states can run on any thread without changing the search. Scopes nest.
class FScopedDeferredShuffles
{
public:
	explicit FScopedDeferredShuffles(std::vector<int32_t>& Counts);
	~FScopedDeferredShuffles();
	FScopedDeferredShuffles(const FScopedDeferredShuffles&) = delete;
	FScopedDeferredShuffles& operator=(const FScopedDeferredShuffles&) = delete;

private:
	std::vector<int32_t>* Previous;
};

// The root state of a part: one piece, worst cost unknown.
SearchState MakeRootState(const SolverParams& Params, const PartMesh& Part);

void Backup(SearchNode* Node, double Reward, const std::vector<CutPlane>& SimulatedPath, std::vector<CutPlane>& BestPath);

// Runs MctsIterations iterations from Root and returns the child of Root with the lowest Quality, or null when the
// part has no candidate planes. BestPath (deepest cut first, the first cut last) follows the best reward. Root must
// be a fresh root (MakeRootState, no children). The iterations that expand Root's children (the first ones, until
// Root is fully expanded) cut and roll out as parallel work items, and their backups and draws follow in iteration
// order, so the tree, the result and the generator's state afterwards are those of running every iteration in turn.
SearchNode* SearchCuttingPlane(const SolverParams& Params, SearchNode& Root, std::vector<CutPlane>& BestPath);

// False only for an empty list; OutCost is NotMeasurable when no plane gave two non-empty pieces. OutPieces (may be
// null) receives the pieces of OutPlane whenever OutCost is measurable.
bool BestSplitPlane(const PartMesh& Piece, const SolverParams& Params, const std::vector<CutPlane>& Planes, CutPlane& OutPlane,
					double& OutCost, SplitPieces* OutPieces = nullptr);

// Mean over the cuts of the worst piece cost when Part is cut by Plane and then by BestPath's remaining cuts.
bool PathCost(const PartMesh& Part, const SolverParams& Params, const CutPlane& Plane, const std::vector<CutPlane>& BestPath,
			  double& OutCost);

// Ternary search along the plane's own axis; replaces the plane only when that lowers the path cost below
// NodeQuality. False when the refinement window is empty.
bool RefinePlane(const PartMesh& Part, const SolverParams& Params, CutPlane& InOutPlane, const std::vector<CutPlane>& BestPath,
				 double NodeQuality, double Tolerance);

// Frees the tree below and including Node's children (the node itself belongs to its owner).
void FreeSearchTree(SearchNode& Node);
} // namespace tw_coacd
