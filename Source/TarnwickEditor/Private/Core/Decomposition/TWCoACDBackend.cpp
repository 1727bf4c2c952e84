#include "Core/Decomposition/TWCoACDBackend.h"

FName FTWCoACDBackend::GetName() const
{
	return FName(TEXT("CoACD"));
}

FText FTWCoACDBackend::GetDisplayName() const
{
	return NSLOCTEXT("Tarnwick", "CoACD", "CoACD");
}

bool FTWCoACDBackend::IsAvailable() const
{
	return true;
}

bool FTWCoACDBackend::PassesListFilter() const
{
	return true;
}

FTWCollisionResult FTWCoACDBackend::Decompose(const FTWDecompositionRequest& Request) const
{
	(void)Request;
	FTWCollisionResult Result;
	Result.Error = TEXT("The CoACD backend is not built into this editor module.");
	return Result;
}
