// FTWEditorStats: the collision statistics of one Static Mesh editor, from the hulls and their previewed shapes, as the
// stats panel and the budget warnings show them.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"

struct FTWEditorStats
{
	int32 HullCount = 0;	  // stale hulls included
	int32 StaleHullCount = 0; // hulls with bStale
	int32 ElementCount = 0;	  // shapes that stand for the hulls
	int32 ConvexCount = 0;	  // of those, Convex and Cylinder shapes
	int32 PrimitiveCount = 0; // Box, Sphere and Capsule shapes
	int32 VertexCount = 0;	  // vertices of the Convex and Cylinder shapes
	double Cost = 0.0;		  // sum of TW::GetShapeCost
};

namespace TW
{
// The statistics of the hulls with their shapes (TW::GetHullShapes over PreviewShapes).
[[nodiscard]] FTWEditorStats ComputeEditorStats(TConstArrayView<FTWHullDef> Hulls,
												const TMap<FGuid, TArray<FTWShape>>& PreviewShapes);
// Cost / Threshold clamped to 0..1; 0 when the threshold is not positive or the cost is not finite.
float GetCostFraction(double Cost, double Threshold);
} // namespace TW
