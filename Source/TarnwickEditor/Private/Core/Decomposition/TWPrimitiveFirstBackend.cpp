#include "Core/Decomposition/TWPrimitiveFirstBackend.h"

FName FTWPrimitiveFirstBackend::GetName() const
{
	return FName(TEXT("PrimitiveFirst"));
}

FText FTWPrimitiveFirstBackend::GetDisplayName() const
{
	return NSLOCTEXT("Tarnwick", "PrimitiveFirst", "Primitives First, CoACD Residuals");
}

bool FTWPrimitiveFirstBackend::IsAvailable() const
{
	return true;
}

bool FTWPrimitiveFirstBackend::PassesListFilter() const
{
	return true;
}

FTWCollisionResult FTWPrimitiveFirstBackend::Decompose(const FTWDecompositionRequest& Request) const
{
	(void)Request;
	FTWCollisionResult Result;
	Result.Error = TEXT("The PrimitiveFirst backend is not built into this editor module.");
	return Result;
}
