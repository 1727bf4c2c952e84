// Orientation search for an approximately minimum-volume oriented box around a point set. Candidates come from the
// principal axes, the faces and edges of the convex hull and a fixed grid of Euler angles; the eight smallest are
// refined with the engine's oriented-box optimizer. Works in normalized coordinates (unit half extent); the caller
// measures the extents in the returned rotation and applies inflate and tolerance.
#pragma once

#include "CoreMinimal.h"
#include "OrientedBoxTypes.h"

namespace TW
{
// Rotation of the box around WorkingPoints. AllPoints is the whole normalized set (WorkingPoints is it, or a subset of
// it); above 512 of them the hull is built from support points in 282 directions and every decisive volume is measured
// over WorkingPoints. bUseAxisAlignedBox, or fewer than 3 points, gives the identity. ShouldCancel may be unbound; it is
// polled per direction, per sampled hull face and per refined candidate. False only when cancelled, with "Cancelled".
bool FindBoxOrientation(TArrayView<const FVector3d> WorkingPoints, TArrayView<const FVector3d> AllPoints, bool bUseAxisAlignedBox,
						const TFunction<bool()>& ShouldCancel, FQuat& OutRotation, FString& OutError);

// Inserts the tight box of HullPoints in Rotation into Candidates, which stays sorted by ascending volume (equal volumes
// keep the earlier entry first) and holds at most 8 boxes. HullPoints must not be empty.
void AddBoxCandidate(TArray<UE::Geometry::TOrientedBox3<double>>& Candidates, TArrayView<const FVector3d> HullPoints,
					 const FQuat& Rotation);

// Product of the three full extents of the points in Rotation's frame; 0 for no points.
double MeasureBoxVolume(TArrayView<const FVector3d> Points, const FQuat& Rotation);
} // namespace TW
