/*
 * Adapts the primitive decomposition to the backend interface: Decompose hands the request
 * straight to the free function and returns its result unchanged, and no state is kept between
 * calls.
 */
#include "Core/Decomposition/TWPrimitivesBackend.h"

#include "Core/Decomposition/TWPrimitiveDecomposition.h"
#include "Core/Generation/TWBackendNames.h"

FName FTWPrimitivesBackend::GetName() const
{
	return FName(TW::PrimitivesBackendName);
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
