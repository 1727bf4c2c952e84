// FTWPrimitiveFirstBackend: the backend registered as "PrimitiveFirst". It splits the request's mesh into its
// vertex-connected source solids, keeps every solid that one box, sphere or capsule represents within
// PrimitiveTolerance as that primitive, and decomposes each other (residual) solid on its own with the registered
// CoACD backend, under a share of the hull budget left after the primitives and a threshold scaled to the solid's
// size. Elements come out in solid order. Stateless; runs on the calling thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Core/Decomposition/TWDecompositionBackend.h"
#include "Core/Geometry/TWMesh.h"

class FTWPrimitiveFirstBackend final : public ITWDecompositionBackend
{
public:
	FName GetName() const override;
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool PassesListFilter() const override;
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override;
};

// One vertex-connected solid of the request mesh, alive during one Decompose call.
struct FTWSourceSolid
{
	FTWMesh Mesh;			   // the solid's triangles with their vertices renumbered, every optional array filled
	FTWShape Shape;			   // the accepted primitive; a default shape until one is accepted
	bool bIsPrimitive = false; // whether a primitive was accepted
};

namespace TW
{
FTWCollisionResult DecomposePrimitivesFirst(const FTWDecompositionRequest& Request);

// Solids ordered by their lowest triangle index. False with the mesh's validation message or the hull-budget message;
// false with an empty message when the token stopped.
bool SplitIntoSourceSolids(const FTWDecompositionRequest& Request, TArray<FTWSourceSolid>& OutSolids, FString& OutError);

// Tries Box, Sphere and Capsule; accepts the smallest positive volume that contains every vertex within 1e-4 and
// deviates from the solid by at most PrimitiveTolerance. Leaves the solid unchanged when none passes.
void ClassifySourceSolid(const FTWDecompositionRequest& Request, FTWSourceSolid& Solid);

// Finishes a failed run: no shapes, bCancelled as the token says, the cancellation text when it stopped, otherwise
// Message; warnings, notes and thread counts gathered so far stay.
void FailPrimitiveFirst(FTWCollisionResult& Accumulator, FTWCollisionResult& OutResult, const FTWDecompositionRequest& Request,
						const FString& Message);
} // namespace TW
