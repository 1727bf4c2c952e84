// FTWStaticMeshHullListSource: the Static Mesh collision editor's answers to the hull list. Rows come from the
// editor's hulls, previews and fit errors; edits go to its hull operations. It holds the editor weakly and answers
// empty once the editor is gone. Also the warning texts of hulls and of the collision budget.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Editing/TWHullRules.h"
#include "Widgets/TWHullListSource.h"

class FTWStaticMeshEditorToolkit;
struct FTWHullDef;

class FTWStaticMeshHullListSource : public ITWHullListSource
{
public:
	explicit FTWStaticMeshHullListSource(const TWeakPtr<FTWStaticMeshEditorToolkit>& InToolkit) : Toolkit(InToolkit) {}

	TArray<FGuid> GetHullIds() const override;
	bool GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const override;
	FGuid GetActiveHullId() const override;
	void SetActiveHull(const FGuid& HullId) override;
	bool IsEditable() const override;
	void SetHullHidden(const FGuid& HullId, bool bHidden) override;
	void SetHullLocked(const FGuid& HullId, bool bLocked) override;
	void ToggleHullSolo(const FGuid& HullId) override;
	void SetHullType(TConstArrayView<FGuid> HullIds, ETWHullType Type) override;
	bool CanEditHull(const FGuid& HullId) const override;
	void RenameHull(const FGuid& HullId, const FString& NewName) override;
	void MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter) override;
	bool CanEditHullColor(const FGuid& HullId) const override;
	void EditHullColor(const FGuid& HullId, const TSharedPtr<SWidget>& ParentWidget) override;
	FText GetHullColorTooltip() const override;
	TSharedPtr<SWidget> MakeHullContextMenu(TConstArrayView<FGuid> SelectedIds) override;

private:
	TWeakPtr<FTWStaticMeshEditorToolkit> Toolkit;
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
