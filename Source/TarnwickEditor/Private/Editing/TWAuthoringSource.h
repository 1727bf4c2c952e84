// FTWAuthoringSource: the authoring mesh an editor edits hulls on, with the look-ups its edits use, all built once
// from the extracted mesh and read only after that. Jobs share SharedAuthoringMesh; everything else stays on the game
// thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Authoring/TWTriangleSample.h"

struct FTWMesh;
class FTWTriangleTree;

class FTWAuthoringSource
{
public:
	FTWAuthoringSource();
	~FTWAuthoringSource();

	// Takes Mesh and builds every look-up from it; false with the triangle tree's error text, the mesh kept.
	bool Build(FTWMesh&& Mesh, FString& OutError);
	// The source id of every triangle (its index where the mesh has none), in triangle order.
	TArray<int32> GetSourceTriangleIds() const;

	// Never null; empty until Build.
	TUniquePtr<FTWMesh> AuthoringMesh;
	// A copy of AuthoringMesh for the overlays and jobs; null until Build.
	TSharedPtr<const FTWMesh> SharedAuthoringMesh;
	// Null until Build.
	TUniquePtr<FTWTriangleTree> TriangleTree;
	// Triangle index of AuthoringMesh by source triangle id.
	TMap<int32, int32> SourceTriangleIndex;
	// TW::BuildTriangleSampleMap of AuthoringMesh, the input of FTWHullDef::AssignPaint.
	TMap<int32, FTWTriangleSample> TriangleSamples;
	// Per triangle, the triangles that share an edge with it.
	TArray<TArray<int32>> TriangleNeighbors;
	FTWMeshFingerprint SetupFingerprint;
};
