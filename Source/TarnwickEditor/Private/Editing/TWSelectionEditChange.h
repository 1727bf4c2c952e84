// The undo records of the whole-selection edits (Select All, Invert, Grow, Shrink) of one hull on an editor's source
// mesh, which the Static Mesh editor and the mode's tool both make their selection edits with. Each record's after
// side is the hull as FTWHullDef::AssignPaint of ModifyTriangleSelection's result with the mesh's samples leaves it.
// Pure; game thread (the records share the mesh's sample table).
#pragma once

#include "CoreMinimal.h"
#include "Editing/TWTriangleSelection.h"

class FTWEditorSourceMesh;
class FTWHullPaintChange;
class FTWTriangleSampleTable;
struct FTWHullDef;
struct FTWMesh;
struct FTWTriangleNeighborTable;

namespace TW
{
// The record of Edit on Hull's selection; Hull is not changed. Grow and Shrink of a hull in the assignment form
// (FTWHullPaintChange::IsInAssignmentForm) on a mesh whose triangles each have their own id are recorded from the
// triangles that flip, found without listing the whole result, so the edit costs a pass over the triangles and the
// flips; the rest record the assignment of the whole result.
TUniquePtr<FTWHullPaintChange> MakeSelectionEditChange(const FTWHullDef& Hull, const FTWEditorSourceMesh& Source,
													   ETWTriangleSelectionEdit Edit);
// The same on a mesh with its sample table and edge neighbours, which Grow and Shrink need and the other edits ignore.
TUniquePtr<FTWHullPaintChange> MakeSelectionEditChange(const FTWHullDef& Hull, const FTWMesh& Mesh,
													   const TSharedRef<const FTWTriangleSampleTable>& Table,
													   const FTWTriangleNeighborTable& Neighbors, ETWTriangleSelectionEdit Edit);
} // namespace TW
