/*
 * Offers the engine's convex decomposition as a backend that is always available and listed, and
 * sends each request down the plain or the clearance path.
 */
#include "Core/Decomposition/TWNativeBackend.h"

#include "Core/Decomposition/TWNativeClearanceDecomposition.h"
#include "Core/Decomposition/TWNativeDecomposition.h"
#include "Core/Generation/TWBackendNames.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

FName FTWNativeBackend::GetName() const
{
	return FName(TW::NativeBackendName);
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
	if (Request.Cancel->ShouldStop())
	{
		return TW::MakeCancelledCollisionResult();
	}
	// Clearance can be passed and still hold no points, in which case there is nothing to keep
	// free and the plain path is taken.
	if (Request.WalkableClearance && !Request.WalkableClearance->Points.IsEmpty())
	{
		return TW::DecomposeNativeAroundWalkableClearance(Request, *Request.WalkableClearance);
	}
	return TW::DecomposeNative(Request);
}
