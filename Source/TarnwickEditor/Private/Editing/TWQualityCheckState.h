// FTWQualityCheckState: the results of an editor's last QA run (the metrics, the measured shapes, the walkable faces,
// the engine geometry of the shapes that overlap, and whether the mesh's saved collision was measured) and whether
// they are current and whether collision was baked after the run.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "PhysicsEngine/AggregateGeom.h"

class FTWQualityCheckState
{
public:
	bool IsQualityCurrent() const { return bQualityCurrent; }
	// QA results are held but collision was baked after the run.
	bool IsQualityOutOfDate() const { return bQualityCurrent && bQualityOutOfDate; }
	const FTWQualityMetrics& GetQualityMetrics() const { return QualityMetrics; }
	const TArray<FTWShape>& GetQualityShapes() const { return QualityShapes; }
	TSharedPtr<const FTWMesh> GetWalkableFacesMesh() const { return WalkableFacesMesh; }
	const TMap<int32, FKAggregateGeom>& GetOverlapShapeGeometry() const { return OverlapShapeGeometry; }
	bool IsQualityOfSavedCollision() const { return bQualityOfSavedCollision; }

protected:
	bool bQualityCurrent = false;
	bool bQualityOutOfDate = false;
	FTWQualityMetrics QualityMetrics;
	TArray<FTWShape> QualityShapes;
	TSharedPtr<const FTWMesh> WalkableFacesMesh;
	TMap<int32, FKAggregateGeom> OverlapShapeGeometry;
	bool bQualityOfSavedCollision = false;
};
