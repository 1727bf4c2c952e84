/*
 * Totals hull, shape and cost figures in one pass over the shapes each hull resolves to, and turns
 * a cost into a fraction of a budget.
 */
#include "StaticMeshEditor/TWEditorStats.h"

#include "Core/Queries/TWQualityMetrics.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"

#include <cmath>

namespace TW
{
FTWEditorStats ComputeEditorStats(TConstArrayView<FTWHullDef> Hulls, const TMap<FGuid, TArray<FTWShape>>& PreviewShapes)
{
	FTWEditorStats Stats;
	Stats.HullCount = Hulls.Num();
	for (const FTWHullDef& Hull : Hulls)
	{
		Stats.StaleHullCount += Hull.bStale ? 1 : 0;
		for (const FTWShape& Shape : TW::GetHullShapes(Hull, PreviewShapes))
		{
			++Stats.ElementCount;
			if (Shape.Type == ETWHullType::Convex || Shape.Type == ETWHullType::Cylinder)
			{
				++Stats.ConvexCount;
				Stats.VertexCount += Shape.Vertices.Num();
			}
			else
			{
				++Stats.PrimitiveCount;
			}
			Stats.Cost += TW::GetShapeCost(Shape);
		}
	}
	return Stats;
}

float GetCostFraction(double Cost, double Threshold)
{
	// The negated comparison also catches a NaN threshold. A cost of 30 against 40 gives 0.75, and
	// 50 against 40 gives 1.
	if (!(Threshold > 0.0) || !std::isfinite(Cost))
	{
		return 0.0f;
	}
	return float(FMath::Clamp(Cost / Threshold, 0.0, 1.0));
}
} // namespace TW
