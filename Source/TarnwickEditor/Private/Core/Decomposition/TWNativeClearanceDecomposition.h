// The clearance path of the Native backend: the source is decomposed solid by solid with the walkable-clearance samples
// as negative space, split to the budget and refined past it while elements intrude into the clearance, merged back
// without entering protected space, and turned into shapes (flat elements thickened, slivers and degenerate elements
// dropped). Its working, a template over the decomposition types for the tests' scripted stand-in, is in
// TWNativeClearanceDecompositionImpl.h.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Generation/TWCollisionResult.h"

struct FTWWalkableClearance;

namespace TW
{
// Fits a plane through the points: origin the first point, normal across the farthest point from it and the farthest
// point from that line (normalised like the engine's safe normal). False for fewer than three points, or points that
// are all equal or collinear (within 1e-9 of the first span).
bool FitPointPlane(const TArray<FVector3d>& Points, FVector3d& OutOrigin, FVector3d& OutNormal);

// Both offsets of every point along the points' plane normal by +-HalfThickness, in point order; false when no plane
// fits. OutPoints is emptied first.
bool ThickenFlatPoints(const TArray<FVector3d>& Points, double HalfThickness, TArray<FVector3d>& OutPoints);

// The clearance path on the engine's decomposition.
FTWCollisionResult DecomposeNativeAroundWalkableClearance(const FTWDecompositionRequest& Request,
														  const FTWWalkableClearance& Clearance);
} // namespace TW
