// FTWModeToolkit: the toolkit of the level-editor mode: the panel (Accept and Cancel, the hull list, the tool's
// details), the palette "Collision" with the six tool buttons, and the hull context menu. It holds no hull data:
// every action looks up the active mesh authoring tool when it runs. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Toolkits/BaseToolkit.h"

class FMenuBuilder;
class STWHullList;
class SWidget;
class UTWMeshAuthoringTool;
struct FPropertyAndParent;

class FTWModeToolkit : public FModeToolkit
{
public:
	FTWModeToolkit();
	~FTWModeToolkit() override;

	FName GetToolkitFName() const override;
	FText GetBaseToolkitName() const override;
	FText GetToolkitName() const override { return GetBaseToolkitName(); }
	FText GetToolkitToolTipText() const override { return FText(); }
	TSharedPtr<SWidget> GetInlineContent() const override { return Panel; }
	void Init(const TSharedPtr<IToolkitHost>& InitToolkitHost, TWeakObjectPtr<UEdMode> InOwningMode) override;
	void GetToolPaletteNames(TArray<FName>& InPaletteName) const override;
	FText GetToolPaletteDisplayName(FName PaletteName) const override;
	void BuildToolPalette(FName PaletteName, FToolBarBuilder& ToolbarBuilder) override;
	FText GetActiveToolDisplayName() const override;
	FText GetActiveToolMessage() const override { return FText(); }
	void OnToolStarted(UInteractiveToolManager* Manager, UInteractiveTool* Tool) override;
	void OnToolEnded(UInteractiveToolManager* Manager, UInteractiveTool* Tool) override;

	// The mode's active tool (left side), or null.
	UInteractiveTool* GetActiveTool() const;
	// The active tool when it is a mesh authoring tool that is not shutting down.
	UTWMeshAuthoringTool* GetActiveMeshAuthoringTool() const;
	bool HasActiveTool() const { return GetActiveTool() != nullptr; }
	bool CanAcceptActiveTool() const;
	void AcceptActiveTool();
	// Ends a stroke or cancels a job of the authoring tool first; otherwise ends the tool with Cancel.
	void CancelActiveTool();
	void RefreshHullList();
	// The hull list's context menu for the selected ids.
	TSharedPtr<SWidget> FillHullMenu(TArray<FGuid> SelectedIds);
	// The toolbar above the hull list: add, duplicate, delete, the mirror menu, fit all and the Preview menu.
	TSharedRef<SWidget> MakeHullToolbar();
	TSharedRef<SWidget> MakeMirrorMenu();
	void FillMirrorMenu(FMenuBuilder& Menu);
	// The viewport overlays: collision and paint, then the three displays of the QA tool.
	TSharedRef<SWidget> MakePreviewMenu();
	void FillConvertTypeMenu(FMenuBuilder& Menu, TArray<FGuid> Ids);

	TSharedPtr<STWHullList> GetHullList() const { return HullList; }

	static bool IsPropertyVisible(const FPropertyAndParent& PropertyAndParent);
	bool IsPropertyReadOnly(const FPropertyAndParent& PropertyAndParent) const;

private:
	void BindCommands();
	void MakePanel();

	TSharedPtr<STWHullList> HullList;
	TSharedPtr<SWidget> Panel;
};
