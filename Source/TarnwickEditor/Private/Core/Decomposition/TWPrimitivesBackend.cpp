#include "Core/Decomposition/TWPrimitivesBackend.h"

#include "Core/Decomposition/TWPrimitiveDecomposition.h"

FName FTWPrimitivesBackend::GetName() const
{
	return FName(TEXT("Primitives"));
}

FText FTWPrimitivesBackend::GetDisplayName() const
{
	return NSLOCTEXT("Tarnwick", "Primitives", "Primitive Decomposition");
}

bool FTWPrimitivesBackend::IsAvailable() const
{
	return true;
}

bool FTWPrimitivesBackend::PassesListFilter() const
{
	return true;
}

FTWCollisionResult FTWPrimitivesBackend::Decompose(const FTWDecompositionRequest& Request) const
{
	return TW::DecomposeIntoPrimitives(Request);
}
