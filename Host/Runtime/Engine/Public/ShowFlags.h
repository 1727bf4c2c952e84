// FEngineShowFlags: what a view draws. Each flag has a name that the viewport's Show menu lists.
#pragma once

#include "CoreMinimal.h"

enum EShowFlagInitMode
{
	ESFIM_Game,
	ESFIM_Editor,
	ESFIM_All0
};

struct ENGINE_API FEngineShowFlags
{
	explicit FEngineShowFlags(EShowFlagInitMode InitMode = ESFIM_Editor);

	// Meshes of the scene's primitives with their materials.
	uint32 StaticMeshes : 1;
	uint32 SkeletalMeshes : 1;
	// Geometry collections of the scene.
	uint32 GeometryCollections : 1;
	// Triangles drawn as lines instead of filled (the whole view).
	uint32 Wireframe : 1;
	// The triangle edges of every mesh drawn over its shaded surface.
	uint32 MeshEdges : 1;
	// Translucent materials; when off, translucent batches are skipped.
	uint32 Translucency : 1;
	// The floor grid of editor views.
	uint32 Grid : 1;
	// Bounding boxes of the scene's primitives.
	uint32 Bounds : 1;
	// Primitive draw interface elements (lines, points, helper meshes) of view-element drawers.
	uint32 Editor : 1;
	// The simple collision of Static Mesh components (their body setup's shapes) as wireframes; off by default.
	uint32 Collision : 1;

	void SetStaticMeshes(bool bValue) { StaticMeshes = bValue; }
	void SetSkeletalMeshes(bool bValue) { SkeletalMeshes = bValue; }
	void SetWireframe(bool bValue) { Wireframe = bValue; }
	void SetMeshEdges(bool bValue) { MeshEdges = bValue; }
	void SetTranslucency(bool bValue) { Translucency = bValue; }
	void SetGrid(bool bValue) { Grid = bValue; }
	void SetBounds(bool bValue) { Bounds = bValue; }
	void SetCollision(bool bValue) { Collision = bValue; }

	// The flag's index for FindIndexByName and the Show menu, or INDEX_NONE.
	static int32 FindIndexByName(const TCHAR* Name);
	static int32 Num();
	// "StaticMeshes", "SkeletalMeshes", ... in index order.
	static FString GetFlagName(int32 Index);
	bool GetSingleFlag(int32 Index) const;
	void SetSingleFlag(int32 Index, bool bValue);
};
