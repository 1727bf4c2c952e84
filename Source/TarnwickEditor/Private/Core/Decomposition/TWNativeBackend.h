// FTWNativeBackend: the backend registered as "Native": the engine's convex decomposition (FConvexDecomposition3), on
// the clearance path when the request carries sampled walkable clearance and on the plain path otherwise. Stateless.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionBackend.h"

class FTWNativeBackend final : public ITWDecompositionBackend
{
public:
	FName GetName() const override;
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool PassesListFilter() const override;
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override;
};
