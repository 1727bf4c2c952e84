// FTWModeHullListSource: the hull list's view of the mode's active mesh authoring tool. It holds the toolkit weakly and
// resolves the tool at every call; without a tool it answers with empty results and ignores edits. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/TWHullListSource.h"

class FTWModeToolkit;
class UTWMeshAuthoringTool;

class FTWModeHullListSource : public ITWHullListSource
{
public:
	explicit FTWModeHullListSource(const TWeakPtr<FTWModeToolkit>& InToolkit) : Toolkit(InToolkit) {}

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
	bool CanEditHullColor(const FGuid&) const override { return false; }
	void EditHullColor(const FGuid&, const TSharedPtr<SWidget>&) override {}
	FText GetHullColorTooltip() const override;
	TSharedPtr<SWidget> MakeHullContextMenu(TConstArrayView<FGuid> SelectedIds) override;

private:
	UTWMeshAuthoringTool* GetTool() const;

	TWeakPtr<FTWModeToolkit> Toolkit;
};
