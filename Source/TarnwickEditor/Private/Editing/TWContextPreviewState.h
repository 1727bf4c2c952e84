// FTWContextPreviewState: the collision the context editor previews per region, keyed by region id, as shapes and as
// their engine geometry. Plain values without widgets or objects. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "PhysicsEngine/AggregateGeom.h"

class FTWContextPreviewState
{
public:
	int32 GetPreviewShapeCount(int32 RegionId) const;
	// The regions with at least one previewed shape.
	int32 GetPreviewRegionCount() const;
	const TMap<int32, TArray<FTWShape>>& GetPreviewShapes() const { return PreviewShapes; }
	const TMap<int32, FKAggregateGeom>& GetPreviewGeometry() const { return PreviewGeometry; }

protected:
	TMap<int32, TArray<FTWShape>> PreviewShapes;
	TMap<int32, FKAggregateGeom> PreviewGeometry;
};
