// FTWPrimitiveFirstBackend: the backend registered as "PrimitiveFirst". This editor module does not build its
// decomposition: every request fails with a message that says so.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionBackend.h"

class FTWPrimitiveFirstBackend final : public ITWDecompositionBackend
{
public:
	FName GetName() const override;
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool PassesListFilter() const override;
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override;
};
