#include "Editing/TWSelectionEditChange.h"

#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWTriangleIdSet.h"
#include "Editing/TWEditorSourceMesh.h"

namespace TW
{
TUniquePtr<FTWHullPaintChange> MakeSelectionEditChange(const FTWHullDef& Hull, const FTWEditorSourceMesh& Source,
													   ETWTriangleSelectionEdit Edit)
{
	return MakeSelectionEditChange(Hull, Source.GetAuthoringMesh(), Source.GetTriangleSampleTable(),
								   Source.GetTriangleNeighbors(), Edit);
}

TUniquePtr<FTWHullPaintChange> MakeSelectionEditChange(const FTWHullDef& Hull, const FTWMesh& Mesh,
													   const TSharedRef<const FTWTriangleSampleTable>& Table,
													   const FTWTriangleNeighborTable& Neighbors, ETWTriangleSelectionEdit Edit)
{
	// Grow and Shrink flip a ring at the selection's border; Select All and Invert change what they change either way.
	// The table keeps one sample per id, so as many samples as triangles means no two triangles share an id.
	const bool bFlips = (Edit == ETWTriangleSelectionEdit::Grow || Edit == ETWTriangleSelectionEdit::Shrink) &&
						Table->Num() == Mesh.Triangles.Num() && FTWHullPaintChange::IsInAssignmentForm(Hull, *Table);
	if (!bFlips)
	{
		return FTWHullPaintChange::MakeAssignment(Hull, Table, ModifyTriangleSelection(Mesh, Neighbors, Hull.Triangles, Edit));
	}
	const FTWTriangleIdSet Selected(Hull.Triangles, Mesh.Triangles.Num());
	const TArray<int32> Flips = FindTriangleSelectionFlips(Mesh, Neighbors, Selected, Edit);
	// A flipped triangle that ends selected is painted as an assignment paints it: weight 1.0, the mesh's sample.
	return FTWHullPaintChange::MakeStroke(Hull, Table, Flips,
										  [&Selected](int32 Id)
										  {
											  FTWHullPaintChange::FStrokePaint Paint;
											  Paint.bSelected = !Selected.Contains(Id);
											  Paint.bWeighted = Paint.bSelected;
											  Paint.Weight = 1.0f;
											  return Paint;
										  });
}
} // namespace TW
