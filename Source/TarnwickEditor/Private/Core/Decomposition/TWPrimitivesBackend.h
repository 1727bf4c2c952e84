// FTWPrimitivesBackend: the backend registered as "Primitives": boxes, spheres, capsules and convex hulls of median-split
// regions of the mesh (TW::DecomposeIntoPrimitives). Needs neither the solver module nor any engine object.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionBackend.h"

class FTWPrimitivesBackend final : public ITWDecompositionBackend
{
public:
	FName GetName() const override;
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool PassesListFilter() const override;
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override;
};
