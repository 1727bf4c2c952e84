// FTWHullPreviews: what the level-editor mode's authoring tool previews of its hulls: each hull's fitted shapes and
// their engine geometry, which hulls were decomposed, which are marked for refit, which failed and why, the last
// applied job result and the last QA result. It holds no hull: every rule takes the working hull it asks about.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWShape.h"
#include "Editing/TWHullWarning.h"
#include "Editing/TWToolJob.h"
#include "Misc/Guid.h"
#include "PhysicsEngine/AggregateGeom.h"

struct FTWMesh;

class FTWHullPreviews
{
public:
	// Drops the hull's shapes, engine geometry and decomposition mark.
	void Forget(const FGuid& Id);
	// The hull has a preview and no refit mark, and it is locked or was decomposed exactly when bWouldDecompose.
	bool IsCurrent(const FTWHullDef& Hull, bool bWouldDecompose) const;
	// Gives the hull's shapes in its preview, the last job result and the QA result the hull's name and flags.
	void ApplyHullMetadata(const FTWHullDef& Hull);
	// The QA result was made at PreviewGeneration and no edit dropped it since.
	bool IsQualityCurrent(uint64 PreviewGeneration) const { return bQualityValid && QualityGeneration == PreviewGeneration; }
	// The warnings of the hull's row: stale, empty, a previewed convex above the hull's vertex cap, a failed
	// generation; OutText joins their texts with newlines.
	ETWHullWarning GetHullWarning(const FTWHullDef& Hull, FText& OutText) const;

	// Per hull id: the fitted shapes, their engine geometry, and the error of the last failed generation.
	TMap<FGuid, TArray<FTWShape>> PreviewShapes;
	TMap<FGuid, FKAggregateGeom> PreviewGeoms;
	TMap<FGuid, FString> HullErrors;
	// Hulls whose preview is a decomposition, and hulls whose preview an edit outdated.
	TSet<FGuid> DecomposedHulls;
	TSet<FGuid> RefitHulls;
	// The last applied job result.
	FTWToolJobResult LastJobResult;
	// The last QA result: its shapes (indexed by its overlap pairs), the engine geometry of each shape in a pair, its
	// walkable faces, and the preview generation it was made at.
	TArray<FTWShape> QualityShapes;
	TMap<int32, FKAggregateGeom> QualityGeoms;
	TSharedPtr<const FTWMesh> QualityWalkableFaces;
	uint64 QualityGeneration = 0;
	bool bQualityValid = false;
};
