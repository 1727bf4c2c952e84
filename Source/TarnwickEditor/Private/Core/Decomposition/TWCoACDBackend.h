// FTWCoACDBackend: the backend registered as "CoACD". It hands the request's mesh to the solver module through its
// function table, lends the solver engine tasks within the shared helper budget, and turns the hulls into Convex
// shapes. A mesh of more than 10,000 triangles reaches the solver as its bounded proxy (TW::BuildSolverProxy, built
// with helpers of the same budget), so that the solve costs about the same whatever the source's density; a note says
// so. A proxy the solver refuses is dropped and the mesh itself is solved.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionBackend.h"

class FTWCoACDBackend final : public ITWDecompositionBackend
{
public:
	FName GetName() const override;
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool PassesListFilter() const override;
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override;
};
