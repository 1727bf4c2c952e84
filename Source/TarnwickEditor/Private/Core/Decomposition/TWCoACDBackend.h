// FTWCoACDBackend: the backend registered as "CoACD". This editor module does not build its solver run: every request
// fails with a message that says so.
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
