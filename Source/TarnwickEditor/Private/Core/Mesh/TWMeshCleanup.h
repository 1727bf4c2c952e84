// Options and report of FTWMeshAdapter::CleanupMesh, which prepares a painted sub-mesh for collision generation.
#pragma once

#include "CoreMinimal.h"

struct FTWMeshCleanupSettings
{
	// [source units] [Limit: finite, >= 0] Vertices within this distance of an earlier welded vertex merge into it;
	// also the cell size of the weld grid. 0 merges identical positions only.
	double WeldTolerance = 1e-5;
	// [source units^2] [Limit: finite, >= 0] Triangles whose area is not above this are removed.
	double MinTriangleArea = 1e-10;
	// Cap simple planar boundary loops; when false, open edges are only reported (needs bRepairTopology).
	bool bCapHoles = false;
	// [Limit: >= 3] The most edges one boundary loop may have to be walked and capped.
	int32 MaxBoundaryLoopEdges = 128;
	// Split vertices where separate triangle fans meet, reject non-manifold edges and inconsistent winding, and
	// analyse (and with bCapHoles cap) the open boundary.
	bool bRepairTopology = false;
};

struct FTWMeshCleanupReport
{
	int32 WeldedVertices = 0;	 // input vertices merged into an earlier welded vertex
	int32 RemovedTriangles = 0;	 // collapsed by welding, not above the minimum area, or repeating kept corners
	int32 CapTriangles = 0;		 // added by hole capping
	int32 OpenBoundaryEdges = 0; // edges used by exactly one triangle, counted before any capping
	int32 SplitVertices = 0;	 // added where separate triangle fans met
	TArray<FString> Notes;		 // informational notes for the user
	FString Error;				 // why the clean-up failed; empty on success
};
