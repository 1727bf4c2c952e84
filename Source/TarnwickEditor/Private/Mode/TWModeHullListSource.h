// FTWModeHullListSource: the hull list's view of the mode's active mesh authoring tool (the edits every editor shares
// through TTWHostedHullListSource). It holds the toolkit weakly and resolves the tool at every call; without a tool it
// answers with empty results and ignores edits. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/TWHostedHullListSource.h"

class FTWModeToolkit;
class UTWMeshAuthoringTool;

class FTWModeHullListSource : public TTWHostedHullListSource<FTWModeToolkit, UTWMeshAuthoringTool>
{
public:
	using TTWHostedHullListSource<FTWModeToolkit, UTWMeshAuthoringTool>::TTWHostedHullListSource;

	bool CanEditHullColor(const FGuid&) const override { return false; }
	void EditHullColor(const FGuid&, const TSharedPtr<SWidget>&) override {}
	TArray<FGuid> GetHullIds() const override;
	bool GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const override;
	FGuid GetActiveHullId() const override;
	void SetActiveHull(const FGuid& HullId) override;
	void SetHullType(TConstArrayView<FGuid> HullIds, ETWHullType Type) override;
	FText GetHullColorTooltip() const override;
	TSharedPtr<SWidget> MakeHullContextMenu(TConstArrayView<FGuid> SelectedIds) override;

protected:
	// The toolkit's active authoring tool.
	UTWMeshAuthoringTool* FindHost(FTWModeToolkit& Pinned) const override;
	bool IsHostEditable(const UTWMeshAuthoringTool& Host) const override;

private:
	UTWMeshAuthoringTool* GetTool() const;
};
