/*
 * Reduces a set of convex hulls by joining the cheapest pair again and again, with pair costs held
 * in flat triangular arrays. Run gives each pair a volume-based lower bound, measures the surface
 * distance for pairs at or near the front, and merges a front pair once its cost is exact. MergeAt
 * then re-estimates the pairs of the joined hull and moves the last hull, with its costs, into the
 * freed slot. Parallel items write only their own pair's entries; Hulls and Parts change between
 * parallel runs.
 */
#include "HullMerge.h"

#include "ConcavityCost.h"
#include "ParallelWorkItems.h"
#include "RunContext.h"
#include "SolverParams.h"
#include "ThreadRandom.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
// Pair (I, J) with I > J sits at position I (I - 1) / 2 + J of the triangular arrays.
size_t PairPosition(size_t I, size_t J)
{
	// Pairs (1,0), (2,0), (2,1), (3,0) take positions 0 to 3. The last hull's row is the tail of
	// the arrays, so removing that hull is a plain resize.
	return I * (I - 1) / 2 + J;
}

void PairFromPosition(size_t Position, size_t& OutI, size_t& OutJ)
{
	// Position 4 gives E = 2.37, cut to 2, so I = 3 and J = 4 - 3 = 1; PairPosition(3, 1) is 4
	// again.
	size_t E = static_cast<size_t>((std::sqrt(8.0 * static_cast<double>(Position) + 1.0) - 1.0) / 2.0);
	// The square root may land one off for large positions; settle E on the row that holds Position.
	while (E * (E + 1) / 2 > Position)
	{
		--E;
	}
	while ((E + 1) * (E + 2) / 2 <= Position)
	{
		++E;
	}
	OutI = E + 1;
	OutJ = Position - E * (E + 1) / 2;
}

// The working state of one merge pass.
class FHullMerger
{
public:
	FHullMerger(const std::vector<PartMesh>& InParts, std::vector<PartMesh>& InHulls, const SolverParams& InParams, double InGap)
		: Parts(InParts), Hulls(InHulls), Params(InParams), GapLimit(InGap)
	{
	}

	void Run();

private:
	// A copy, because merges overwrite it; Hulls refers to the caller's list and is changed
	// directly.
	std::vector<PartMesh> Parts;
	std::vector<PartMesh>& Hulls;
	const SolverParams& Params;
	double GapLimit;
	// A lower bound while Exact is 0, the final cost once Exact is 1.
	std::vector<double> Costs;
	// Bytes rather than vector<bool>, whose packed bits could not be written from several threads
	// at once.
	std::vector<uint8_t> Exact;
	// 1 when the higher index goes first in Combine, 0 when the lower does. Evaluate thus rebuilds
	// the union in the order Estimate used.
	std::vector<uint8_t> Order;

	void Estimate(size_t Position, size_t First, size_t Second);
	void Evaluate(size_t Position, double Limit);
	// First position with the smallest cost below NotMeasurable, or false.
	bool FindFront(size_t& OutPosition, double& OutCost) const;
	void EvaluateFront(size_t Front, double Limit, int32_t Concurrency);
	void MergeAt(size_t Position);
};

void FHullMerger::Estimate(size_t Position, size_t First, size_t Second)
{
	const double Gap = HullGap(Hulls[First], Hulls[Second]);
	if (Gap < GapLimit)
	{
		PartMesh Merged, Union;
		MergeHullPair(Hulls[First], Hulls[Second], Merged, Params);
		Parts[First].Combine(Parts[Second], Union);
		Costs[Position] = VolumeCost(Union, Merged, Params.VolumeWeight);
		Exact[Position] = 0;
	}
	else
	{
		// Marked exact at the unreachable cost, so FindFront passes over the pair and it is never
		// measured.
		Costs[Position] = NotMeasurable;
		Exact[Position] = 1;
	}
}

void FHullMerger::Evaluate(size_t Position, double Limit)
{
	size_t I, J;
	PairFromPosition(Position, I, J);
	const size_t First = Order[Position] == 1 ? I : J;
	const size_t Second = Order[Position] == 1 ? J : I;
	PartMesh Merged, Union;
	MergeHullPair(Hulls[First], Hulls[Second], Merged, Params);
	Parts[First].Combine(Parts[Second], Union);
	// Reseeding per pair keeps the thread's generator from depending on which pairs it handled
	// before.
	ThreadRandom().seed(Params.Seed);
	bool bStoppedEarly = false;
	const double Surface = SurfaceCost(Union, Merged, Params.Resolution, Params.Seed, Limit, &bStoppedEarly);
	Costs[Position] = std::max(Costs[Position], Surface);
	// After an early stop the cost is only a bound, but one above Limit, which is enough to keep
	// the pair from merging.
	Exact[Position] = bStoppedEarly ? 0 : 1;
}

bool FHullMerger::FindFront(size_t& OutPosition, double& OutCost) const
{
	bool bFound = false;
	OutCost = NotMeasurable;
	for (size_t Position = 0; Position < Costs.size(); ++Position)
	{
		if (Costs[Position] < OutCost)
		{
			OutCost = Costs[Position];
			OutPosition = Position;
			bFound = true;
		}
	}
	return bFound;
}

void FHullMerger::EvaluateFront(size_t Front, double Limit, int32_t Concurrency)
{
	if (Concurrency <= 1)
	{
		Evaluate(Front, Limit);
		return;
	}
	// The best exact pair bounds which inexact pairs could still overtake it; evaluating several of those at once
	// only makes them exact earlier, so the pair chosen for each merge is the same as one at a time.
	size_t BestExact = 0;
	double BestExactCost = NotMeasurable;
	for (size_t Position = 0; Position < Costs.size(); ++Position)
	{
		if (Exact[Position] == 1 && Costs[Position] < BestExactCost)
		{
			BestExactCost = Costs[Position];
			BestExact = Position;
		}
	}
	std::vector<size_t> Candidates;
	for (size_t Position = 0; Position < Costs.size(); ++Position)
	{
		const double Cost = Costs[Position];
		// Uses the tie rule of FindFront. With the best exact cost 0.03 at position 5, an inexact
		// 0.02 qualifies anywhere, an inexact 0.03 only before position 5.
		if (Exact[Position] == 0 && Cost <= Limit && (Cost < BestExactCost || (Cost == BestExactCost && Position < BestExact)))
		{
			Candidates.push_back(Position);
		}
	}
	std::stable_sort(Candidates.begin(), Candidates.end(),
					 [this](size_t L, size_t R) { return Costs[L] < Costs[R] || (Costs[L] == Costs[R] && L < R); });
	Candidates.resize(std::min<size_t>(static_cast<size_t>(Concurrency), Candidates.size()));
	if (Candidates.size() < 2 || Candidates[0] != Front)
	{
		Evaluate(Front, Limit);
		return;
	}
	std::vector<std::exception_ptr> Failures;
	auto Item = [this, &Candidates, Limit](int32_t Index) { Evaluate(Candidates[Index], Limit); };
	RunWorkItems(static_cast<int32_t>(Candidates.size()), Item, true, &Failures);
	// Only the front pair's failure matters; the others stay inexact and come round again.
	if (Failures[0])
	{
		std::rethrow_exception(Failures[0]);
	}
}

void FHullMerger::MergeAt(size_t Position)
{
	size_t P1, P2;
	PairFromPosition(Position, P1, P2);
	PartMesh Merged, Union;
	MergeHullPair(Hulls[P1], Hulls[P2], Merged, Params);
	Parts[P1].Combine(Parts[P2], Union);
	// P2 is the lower index, so its slot survives. With 5 hulls, P1 = 3 and P2 = 1, the union
	// lands in slot 1 and hull 4 moves to slot 3.
	Hulls[P2] = std::move(Merged);
	Parts[P2] = std::move(Union);
	const size_t OldLast = Hulls.size() - 1;
	if (P1 != OldLast)
	{
		Hulls[P1] = std::move(Hulls[OldLast]);
		Parts[P1] = std::move(Parts[OldLast]);
	}
	Hulls.pop_back();
	Parts.pop_back();
	const size_t Count = Hulls.size();

	std::vector<size_t> Others;
	for (size_t Q = 0; Q < Count; ++Q)
	{
		if (Q != P2)
		{
			Others.push_back(Q);
		}
	}
	auto Item = [this, &Others, P2](int32_t Index)
	{
		const size_t Q = Others[Index];
		const size_t Pair = Q < P2 ? PairPosition(P2, Q) : PairPosition(Q, P2);
		Estimate(Pair, P2, Q);
		Order[Pair] = Q < P2 ? 1 : 0;
	};
	// These estimates write only rows below OldLast, so the moved hull's old costs are still
	// intact for the copy that follows.
	RunWorkItems(static_cast<int32_t>(Others.size()), Item);

	if (P1 != OldLast)
	{
		for (size_t Q = 0; Q < P1; ++Q)
		{
			// This pair involves the joined hull and was just estimated afresh; the old cost must
			// not overwrite it.
			if (Q == P2)
			{
				continue;
			}
			const size_t From = PairPosition(OldLast, Q);
			const size_t To = PairPosition(P1, Q);
			Costs[To] = Costs[From];
			Exact[To] = Exact[From];
			Order[To] = Order[From];
		}
		for (size_t Q = P1 + 1; Q < Count; ++Q)
		{
			const size_t From = PairPosition(OldLast, Q);
			const size_t To = PairPosition(Q, P1);
			Costs[To] = Costs[From];
			Exact[To] = Exact[From];
			// The moved hull was the higher index of the pair and is now the lower one, so the
			// flag flips to keep the same hull first.
			Order[To] = Order[From] == 1 ? 0 : 1;
		}
	}
	const size_t Pairs = Count * (Count - 1) / 2;
	Costs.resize(Pairs);
	Exact.resize(Pairs);
	Order.resize(Pairs);
}

void FHullMerger::Run()
{
	const size_t Initial = Hulls.size();
	const size_t Pairs = Initial * (Initial - 1) / 2;
	Costs.assign(Pairs, 0.0);
	Exact.assign(Pairs, 0);
	Order.assign(Pairs, 1);

	auto Initialise = [this](int32_t Index)
	{
		ThreadRandom().seed(Params.Seed);
		size_t I, J;
		PairFromPosition(static_cast<size_t>(Index), I, J);
		Estimate(static_cast<size_t>(Index), I, J);
	};
	RunWorkItems(static_cast<int32_t>(Pairs), Initialise);

	const RunContext* Context = GetCurrentRunContext();
	const int32_t Concurrency = Context != nullptr && !Context->bWorker ? Context->Concurrency : 1;
	const int32_t MaxHulls = Params.MaxHulls;
	const double Threshold = Params.Threshold;

	for (;;)
	{
		PollCancel();
		const int32_t Count = static_cast<int32_t>(Hulls.size());
		double Limit = Threshold;
		if (MaxHulls > 0 && Count == MaxHulls)
		{
			// The margin serves the note below, not the merge test. With a threshold of 0.05,
			// costs are followed up to 0.055, yet a front above 0.05 still ends the run.
			Limit = Threshold + 0.005;
		}
		else if (MaxHulls > 0 && Count > MaxHulls)
		{
			// Over budget any measurable pair may merge, whatever the threshold.
			Limit = NotMeasurable;
		}

		size_t Front = 0;
		double FrontCost = NotMeasurable;
		bool bHasFront = FindFront(Front, FrontCost);
		// Measuring can raise the front's cost and bring another pair forward, so the front is
		// looked up again each time.
		while (bHasFront && Exact[Front] == 0 && FrontCost <= Limit)
		{
			PollCancel();
			EvaluateFront(Front, Limit, Concurrency);
			bHasFront = FindFront(Front, FrontCost);
		}

		if (!bHasFront)
		{
			if (MaxHulls > 0 && Count > MaxHulls)
			{
				ReportMessage("No further valid merges are available; the hull count limit could not be met.");
			}
			return;
		}
		if (MaxHulls <= 0)
		{
			if (FrontCost > Threshold)
			{
				return;
			}
		}
		else if (Count <= MaxHulls && FrontCost > Threshold)
		{
			if (FrontCost > Threshold + 0.005 && Count == MaxHulls)
			{
				ReportMessage("The hull count limit required exceeding the requested concavity threshold.");
			}
			return;
		}
		// An inexact front can only remain above Limit, and the returns above have already taken
		// that case.
		if (Exact[Front] == 0)
		{
			throw std::logic_error("CoACD merge reached an inexact cost.");
		}
		// Each merge removes one hull, so the loop ends at the latest when no pair is left.
		MergeAt(Front);
	}
}
} // namespace

void MergeHullPair(const PartMesh& HullA, const PartMesh& HullB, PartMesh& OutMerged, const SolverParams& Params)
{
	PartMesh Both;
	HullA.Combine(HullB, Both);
	Both.ComputeHull(OutMerged, Params.HullMethod, true);
}

void MergeHulls(const std::vector<PartMesh>& Parts, std::vector<PartMesh>& Hulls, const SolverParams& Params, double GapLimit)
{
	if (Hulls.size() < 2)
	{
		return;
	}
	// If Run throws, Hulls keeps the merges done so far.
	FHullMerger Merger(Parts, Hulls, Params, GapLimit);
	Merger.Run();
}
} // namespace tw_coacd
