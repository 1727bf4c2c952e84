#include "Core/Decomposition/TWNativeBackend.h"

FName FTWNativeBackend::GetName() const
{
	return FName(TEXT("Native"));
}

FText FTWNativeBackend::GetDisplayName() const
{
	return NSLOCTEXT("Tarnwick", "Native", "Native Unreal");
}

bool FTWNativeBackend::IsAvailable() const
{
	return true;
}

bool FTWNativeBackend::PassesListFilter() const
{
	return true;
}

FTWCollisionResult FTWNativeBackend::Decompose(const FTWDecompositionRequest& Request) const
{
	(void)Request;
	FTWCollisionResult Result;
	Result.Error = TEXT("The Native backend is not built into this editor module.");
	return Result;
}
