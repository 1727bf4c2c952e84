// FTWCollisionResult: what one collision generation returns. A result with a non-empty Error has failed whatever its
// Shapes hold; it is usable when Error is empty, it is not cancelled and it has shapes. Results are plain values that
// stages move from one to the next; a default-constructed result is empty in every field.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "UObject/ObjectMacros.h"
#include "TWCollisionResult.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWCollisionResult
{
	GENERATED_BODY()

	// The collision elements, in output order.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	TArray<FTWShape> Shapes;

	// Empty on success; otherwise why the request failed, written for the user.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FString Error;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision",
			  meta = (ToolTip = "Something the user may need to act on: the result is usable but may not be what was asked for."))
	TArray<FString> Warnings;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision",
			  meta = (ToolTip = "Informational: how the result was produced (separate shells decomposed independently, the "
								"backend used for navigation space, primitive counts). Never a reason to review the result."))
	TArray<FString> Notes;

	// Wall-clock seconds of the whole generation.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision", meta = (Units = "s"))
	double SolveSeconds = 0.0;

	// The backend that produced the shapes ("Fit" when one convex was fitted directly); None when no backend ran.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FName BackendUsed;

	// The generation stopped because its cancellation token asked it to.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bCancelled = false;

	UPROPERTY(
		EditAnywhere, BlueprintReadWrite, Category = "Collision",
		meta = (ToolTip = "CoACD: the number of threads the solve was given when it started, its own included (1 when it found "
						  "no helper free); 0 when CoACD did not solve. See tw.CoACD.MaxThreads."))
	int32 SolverThreads = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision",
			  meta = (ToolTip = "CoACD: the most threads that ran the solver's work at the same time, at most tw.CoACD.MaxThreads; "
								"above SolverThreads when helpers that other solves gave back joined later; 0 when CoACD did "
								"not solve."))
	int32 SolverThreadsUsed = 0;

	// Hash of the solver's raw hulls before any post-processing; 0 when CoACD did not solve the request itself.
	// Not Blueprint-exposed: Blueprint has no unsigned 64-bit type.
	UPROPERTY(EditAnywhere, Category = "Collision")
	uint64 SolverOutputHash = 0;

	// Set by the CoACD backend when the solver refused a non-manifold input, so the Native backend may take over. Not
	// reflected (never shown, stored or copied by reflection), but copied and moved with the record.
	bool bSolverInputNotManifold = false;

	// Set by the CoACD backend when the solver refused an input with more connected components than the hull budget,
	// so the Native backend, which merges separate parts down to the budget, may take over. Not reflected, like
	// bSolverInputNotManifold.
	bool bSolverComponentsExceedHullBudget = false;

	bool IsUsable() const { return Error.IsEmpty() && !bCancelled && !Shapes.IsEmpty(); }
};

namespace TW
{
// A result with only bCancelled set and Error "Collision generation was cancelled or exceeded its time budget.": no
// shapes, warnings or notes, 0 seconds, BackendUsed None, zero thread counts and hash. The one form every stage of the
// generation pipeline reports a stop in, whether the token's flag or its deadline stopped the work.
TARNWICKEDITOR_API FTWCollisionResult MakeCancelledCollisionResult();

// Names the elements by position: an all-zero HullId becomes (0, 0, 0, position), a None Name becomes "Hull_%03d" of
// the position, both one-based. Elements that carry an id or a name keep them.
TARNWICKEDITOR_API void NameCollisionElements(TArray<FTWShape>& Shapes);
} // namespace TW
