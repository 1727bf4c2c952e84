// Triangle selection helpers of the editors: the attribute picks and Select All, Invert, Grow and Shrink, on the
// authoring mesh of the Static Mesh editor and the mode's tool or on the mesh of one context-editor region. They speak
// in source triangle ids (FTWMesh::GetSourceTriangleId), the ids that hull definitions and region paint store.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"
#include "Editor/TWSelectionInteraction.h"

class FTWTriangleIdSet;
struct FTWTriangleNeighborTable;

// The whole-selection edits.
enum class ETWTriangleSelectionEdit : uint8
{
	Invert = 0,
	Grow = 1,
	Shrink = 2,
	SelectAll = 3,
};

namespace TW
{
// The per-triangle attribute an interaction selects by (material slot, UV island or polygroup), or null for the
// interactions that select by something else.
const TArray<int32>* FindSelectionAttribute(const FTWMesh& Mesh, ETWSelectionInteraction Interaction);

// The source ids, sorted ascending (not de-duplicated), that a pick of PickedTriangle selects: the triangle alone
// (Triangle), its smooth surface within MaxAngleDegrees (Connected), or every triangle sharing its material slot, UV
// island or polygroup. Empty without a message for a picked index out of range; empty with "The selected bone or
// piece has no data for this selection attribute." when the attribute is missing or -1 on the picked triangle, or
// for an interaction that does not select by a picked triangle. OutError is emptied first.
TArray<int32> SelectTrianglesByAttribute(const FTWMesh& Mesh, int32 PickedTriangle, ETWSelectionInteraction Interaction,
										 double MaxAngleDegrees, FString& OutError);

// Invert, Grow or Shrink (one ring of edge neighbours) of a selection of source ids; sorted ascending. Ids that belong
// to no triangle of the mesh never appear in the result. Shrink keeps a selected triangle only when it has at least
// three neighbours and all of them are selected.
TArray<int32> ModifyTriangleSelection(const FTWMesh& Mesh, TArrayView<const int32> SelectedSourceIds,
									  ETWTriangleSelectionEdit Edit);
// The same with the mesh's edge neighbours (FTWMesh::BuildTriangleNeighbors) already built; SelectAll gives the id of
// every triangle.
TArray<int32> ModifyTriangleSelection(const FTWMesh& Mesh, const FTWTriangleNeighborTable& Neighbors,
									  TArrayView<const int32> SelectedSourceIds, ETWTriangleSelectionEdit Edit);
// The source ids whose selection Invert, Grow or Shrink flips, sorted ascending, on a mesh whose triangles each have
// their own source id and for a selection Selected of ids of its triangles: flipping them turns the selection into
// ModifyTriangleSelection's result. Cost: one pass over the triangles (for Grow and Shrink by blocks on the task
// workers); only the flips are listed.
TArray<int32> FindTriangleSelectionFlips(const FTWMesh& Mesh, const FTWTriangleNeighborTable& Neighbors,
										 const FTWTriangleIdSet& Selected, ETWTriangleSelectionEdit Edit);
} // namespace TW
