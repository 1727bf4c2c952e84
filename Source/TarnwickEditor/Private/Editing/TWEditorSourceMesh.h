// FTWEditorSourceMesh: the authoring mesh an editor paints on and every query structure derived from it (the triangle
// tree, the source-id lookup, the edge-neighbour table, triangle samples by map and by shared table, the centroid grid
// and the shared copies handed to background jobs). A plain value without widgets or objects; its owner decides when
// the mesh is read again. The Static Mesh editor and the level-editor mode's tool both edit hulls on one.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Authoring/TWTriangleSample.h"
#include "Authoring/TWTriangleSampleTable.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWTriangleCentroidGrid.h"

class FTWHullPaintChange;

class FTWEditorSourceMesh
{
public:
	// Takes InMesh as the authoring mesh (extracted: its fingerprint is recorded) and builds every query over it. False,
	// with the mesh's validation message in OutError, when no triangle tree can be built: the tree, lookup, neighbours
	// and samples are then empty and the shared copies are left as they were.
	bool SetAuthoringMesh(FTWMesh InMesh, FString& OutError);

	const FTWMesh& GetAuthoringMesh() const { return AuthoringMesh; }
	TSharedPtr<const FTWMesh> GetSharedAuthoringMesh() const { return SharedAuthoringMesh; }
	bool IsSourceExtracted() const { return bSourceExtracted; }
	bool HasTriangleTree() const { return TriangleTree.IsValid(); }
	// Null until a mesh with a tree is set.
	const FTWTriangleTree* GetTriangleTree() const { return TriangleTree.Get(); }
	// The fingerprint of the mesh last set.
	const FTWMeshFingerprint& GetSourceFingerprint() const { return SourceFingerprint; }
	// The source id of every triangle (its index where the mesh has none), in triangle order.
	TArray<int32> GetSourceTriangleIds() const;
	const FTWTriangleCentroidGrid& GetTriangleCentroidGrid() const { return TriangleCentroidGrid; }
	const TMap<int32, FTWTriangleSample>& GetTriangleSampleMap() const { return TriangleSampleMap; }
	// The same samples in a table that undo records share; empty while there is no tree.
	const TSharedRef<const FTWTriangleSampleTable>& GetTriangleSampleTable() const { return TriangleSampleTable; }
	const TMap<int32, int32>& GetSourceTriangleLookup() const { return SourceTriangleLookup; }
	// The triangle index of SourceId as the lookup gives it, or INDEX_NONE. On a mesh whose triangles each have an id of
	// their own, an id that is its own triangle's source id needs no look-up.
	int32 FindTriangleIndex(int32 SourceId) const
	{
		if (AuthoringMesh.Triangles.IsValidIndex(SourceId) && AuthoringMesh.GetSourceTriangleId(SourceId) == SourceId &&
			TriangleSampleTable->Num() == AuthoringMesh.Triangles.Num())
		{
			return SourceId;
		}
		const int32* Found = SourceTriangleLookup.Find(SourceId);
		return Found ? *Found : INDEX_NONE;
	}
	// The triangle indices of Change's triangles that are selected after it (bAfter) or before it, into OutShown, and of
	// the others into OutHidden; a changed id this mesh lacks is left out. The record knows each side, so no hull is
	// searched: what a paint overlay needs to follow the change.
	void SplitChangedTriangles(const FTWHullPaintChange& Change, bool bAfter, TArray<int32>& OutShown,
							   TArray<int32>& OutHidden) const;
	const FTWTriangleNeighborTable& GetTriangleNeighbors() const { return TriangleNeighbors; }

protected:
	FTWMesh AuthoringMesh;
	FTWMeshFingerprint SourceFingerprint;
	bool bSourceExtracted = false;
	TUniquePtr<FTWTriangleTree> TriangleTree;
	// Source triangle id -> triangle index of AuthoringMesh (the index itself for a mesh without source ids).
	TMap<int32, int32> SourceTriangleLookup;
	FTWTriangleNeighborTable TriangleNeighbors;
	TMap<int32, FTWTriangleSample> TriangleSampleMap;
	TSharedRef<const FTWTriangleSampleTable> TriangleSampleTable = MakeShared<const FTWTriangleSampleTable>();
	FTWTriangleCentroidGrid TriangleCentroidGrid;
	TSharedPtr<const FTWMesh> SharedAuthoringMesh;
	TSharedPtr<const TMap<int32, int32>> SharedSourceTriangleIds;
};
