// FTWStaticMeshHullListSource: the Static Mesh collision editor's answers to the hull list. Rows come from the
// editor's hulls, previews and fit errors; edits go to its hull operations (the shared ones through
// TTWHostedHullListSource). It holds the editor weakly and answers empty once the editor is gone. Also the warning texts of hulls and of the collision budget.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Editing/TWHullRules.h"
#include "Widgets/TWHostedHullListSource.h"

class FTWStaticMeshEditorToolkit;

class FTWStaticMeshHullListSource : public TTWHostedHullListSource<FTWStaticMeshEditorToolkit>
{
public:
	using TTWHostedHullListSource<FTWStaticMeshEditorToolkit>::TTWHostedHullListSource;

	TArray<FGuid> GetHullIds() const override;
	bool GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const override;
	FGuid GetActiveHullId() const override;
	bool CanEditHullColor(const FGuid& HullId) const override;
	void EditHullColor(const FGuid& HullId, const TSharedPtr<SWidget>& ParentWidget) override;
	void SetActiveHull(const FGuid& HullId) override;
	void SetHullType(TConstArrayView<FGuid> HullIds, ETWHullType Type) override;
	FText GetHullColorTooltip() const override;
	TSharedPtr<SWidget> MakeHullContextMenu(TConstArrayView<FGuid> SelectedIds) override;

protected:
	FTWStaticMeshEditorToolkit* FindHost(FTWStaticMeshEditorToolkit& Pinned) const override { return &Pinned; }
	// Edits wait while a paint stroke is open.
	bool IsHostEditable(const FTWStaticMeshEditorToolkit& Host) const override;
};

namespace TW
{
// A hull's warning bits: 1 stale paint, 2 no triangles, 4 a previewed convex or cylinder over the vertex cap, 8 a
// failed fit, 16 an incomplete mirror. Previewed may be null.
ETWHullWarning GetHullWarningFlags(const FTWHullDef& Hull, const TArray<FTWShape>* Previewed, const FString& FitError);
// One line per set bit, joined by line breaks; empty for no bits.
FText DescribeHullWarnings(ETWHullWarning Flags, const FTWHullDef& Hull, const TArray<FTWShape>* Previewed,
						   const FString& FitError);
// The element and cost warnings of the editor's statistics; a threshold of 0 or less switches its warning off.
TArray<FText> DescribeBudgetWarnings(int32 ElementCount, double Cost, int32 ElementThreshold, double CostThreshold);
// The shapes that stand for a hull: its imported shapes, or its previewed shapes when it is painted and not stale.
TArray<FTWShape> GetHullShapes(const FTWHullDef& Hull, const TMap<FGuid, TArray<FTWShape>>& PreviewShapes);
// Vertices of the Convex and Cylinder shapes.
int32 SumConvexVertices(TConstArrayView<FTWShape> Shapes);
} // namespace TW
