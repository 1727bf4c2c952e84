// Element budgets: turn a backend's convex elements into what the request allows. Merges elements that are too small
// to stand alone or that merge almost without growing, re-fits every convex within the per-element vertex budget while
// keeping it out of sampled walkable clearance, optionally replaces convexes by a box, sphere or capsule that fits as
// well, enforces the hull budget, warns past the element-count threshold and names the elements.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Core/Generation/TWCollisionResult.h"

struct FTWDecompositionSettings;
struct FTWWalkableClearance;
class FTWCancellationToken;

namespace TW
{
// Changes a usable Result in place (an unusable one is left as it is). Reads Threshold, MaxHulls, MaxVertices,
// bPreferPrimitives, PrimitiveTolerance [cm], MergeTolerance [fraction of volume growth] and MinVolume [cm^3];
// Clearance may be null (walkable clearance not protected). A stop turns Result into the cancelled result; a re-fit,
// clearance or hull-budget failure empties Shapes and sets Error. Warnings are added only once each (ignoring case).
void EnforceCollisionBudgets(FTWCollisionResult& Result, const FTWDecompositionSettings& Settings,
							 const FTWCancellationToken& Cancel, const FTWWalkableClearance* Clearance);

// A convex of at most MaxVertices vertices, the hull of Source's hull vertices scaled about their mean by the largest
// factor in [1, 4] (found by bisection) that keeps every clearance sample free, which contains Source whenever the
// factor reaches the hull's own covering scale. OutUncovered [cm] receives how far Source sticks out of it. False when
// the hull is not solid, has fewer than 4 or more than MaxVertices vertices, the unscaled hull intrudes, or the
// result cannot be prepared.
bool SimplifyConvexWithinClearance(TArrayView<const FVector3d> Source, int32 MaxVertices, const FTWWalkableClearance& Clearance,
								   const FTWCancellationToken& Cancel, FTWShape& OutShape, double& OutUncovered);

// [cm^3] Box: product of Dimensions; sphere: 4/3 pi r^3; capsule: pi r^2 (Length + 4/3 r); otherwise the volume of the
// convex hull of Vertices, 0 when the hull cannot be built.
double ComputeElementVolume(const FTWShape& Shape);
} // namespace TW
