/*
 * Answers component-space ray queries by moving the ray into the region's frame.
 */
#include "Editing/TWContextRegion.h"

#include "Core/Queries/TWTriangleTree.h"

bool FTWContextRegion::RaycastLocal(const FVector& Origin, const FVector& Direction, FVector3d& OutLocalDirection,
									FVector3d& OutHit, int32& OutTriangle) const
{
	// Undoing the transform's scale changes the vector's length, so it is normalized afterwards.
	OutLocalDirection = Transform.InverseTransformVector(Direction).GetSafeNormal();
	return Tree && Tree->Raycast(Transform.InverseTransformPosition(Origin), OutLocalDirection, OutHit, OutTriangle,
								 TNumericLimits<double>::Max());
}
