// FModeToolkit: the toolkit of an editor mode: its command list (shared with the level editor), its palettes of
// tool commands, the inline content the level editor shows for the mode, and the messages of the active tool.
//
// The mode creates it (UEdMode::CreateToolkit) and calls Init with the toolkit host and itself; Init binds the
// toolkit to the mode's tool manager, so OnToolStarted and OnToolEnded follow the mode's tools, and makes the mode's
// details panel, which shows the active tool's property sets while the tool runs. The mode releases it
// at Exit after ShutdownUI.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Textures/SlateIcon.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FToolBarBuilder;
class IDetailsView;
class IToolkitHost;
class STextBlock;
class SWidget;
class UEdMode;
class UInteractiveTool;
class UInteractiveToolManager;

class UNREALED_API FModeToolkit : public TSharedFromThis<FModeToolkit>
{
public:
	FModeToolkit();
	virtual ~FModeToolkit();

	virtual void Init(const TSharedPtr<IToolkitHost>& InitToolkitHost);
	// InOwningMode may be null (a toolkit of no mode).
	virtual void Init(const TSharedPtr<IToolkitHost>& InitToolkitHost, TWeakObjectPtr<UEdMode> InOwningMode);
	// Unbinds from the mode's tool manager; the mode calls it before releasing the toolkit.
	virtual void ShutdownUI();

	virtual FName GetToolkitFName() const;
	virtual FText GetBaseToolkitName() const;
	virtual FText GetToolkitName() const { return GetBaseToolkitName(); }
	virtual FText GetToolkitToolTipText() const { return GetBaseToolkitName(); }

	const TSharedRef<FUICommandList>& GetToolkitCommands() const { return ToolkitCommands; }
	// Null when the mode manager has no toolkit host.
	TSharedPtr<IToolkitHost> GetToolkitHost() const { return ToolkitHost.Pin(); }

	// The owning mode, null when there is none or it is gone.
	virtual UEdMode* GetScriptableEditorMode() const;
	virtual FText GetEditorModeDisplayName() const;
	virtual FSlateIcon GetEditorModeIcon() const;

	// The widget the level editor shows for the mode; null when the mode shows none.
	virtual TSharedPtr<SWidget> GetInlineContent() const { return nullptr; }

	// The palettes of the mode's commands: by default one per entry of UEdMode::GetModeCommands, shown under its
	// name. The base builds no palette buttons; subclasses add theirs.
	virtual void GetToolPaletteNames(TArray<FName>& InPaletteName) const;
	virtual FText GetToolPaletteDisplayName(FName PaletteName) const;
	virtual void BuildToolPalette(FName PaletteName, FToolBarBuilder& ToolbarBuilder)
	{
		(void)PaletteName, (void)ToolbarBuilder;
	}
	virtual void OnToolPaletteChanged(FName PaletteName) { (void)PaletteName; }
	virtual FName GetCurrentPalette() const { return CurrentPaletteName; }
	void SetCurrentPalette(FName InPalette);

	// The details panel of the mode: the active tool's property sets (none without a tool); edits reach the tool.
	// Null when no details panel can be made (see CreateModeDetailsView).
	TSharedPtr<IDetailsView> GetDetailsView() const { return ModeDetailsView; }
	// Makes the details panels of mode toolkits through FPropertyEditorModule::CreateDetailView. The PropertyEditor
	// module sits above UnrealEd, so the LevelEditor module binds it at startup.
	static TFunction<TSharedPtr<IDetailsView>()> CreateModeDetailsView;

	virtual FText GetActiveToolDisplayName() const { return FText(); }
	virtual FText GetActiveToolMessage() const { return FText(); }

	// The mode's tool manager started or ended a tool.
	virtual void OnToolStarted(UInteractiveToolManager* Manager, UInteractiveTool* Tool);
	virtual void OnToolEnded(UInteractiveToolManager* Manager, UInteractiveTool* Tool);

	// Tool messages (UserMessage and UserNotification; UserWarning and UserError); the last one of each stays until
	// cleared or until the tool ends.
	virtual void PostNotification(const FText& Message) { NotificationMessage = Message; }
	virtual void ClearNotification() { NotificationMessage = FText(); }
	virtual void PostWarning(const FText& Message) { WarningMessage = Message; }
	virtual void ClearWarning() { WarningMessage = FText(); }
	const FText& GetNotificationMessage() const { return NotificationMessage; }
	const FText& GetWarningMessage() const { return WarningMessage; }

protected:
	TSharedRef<FUICommandList> ToolkitCommands;
	TWeakPtr<IToolkitHost> ToolkitHost;
	TWeakObjectPtr<UEdMode> OwningEditorMode;
	// Shows the active tool's property sets, each as its own top-level section.
	TSharedPtr<IDetailsView> ModeDetailsView;
	// Made by Init for the inline content to place: the last notification and the last warning (red), each
	// wrapped to the panel's width and collapsed while its message is empty.
	TSharedPtr<STextBlock> ModeHeaderArea;
	TSharedPtr<STextBlock> ModeWarningArea;

private:
	FName CurrentPaletteName;
	FText NotificationMessage;
	FText WarningMessage;
	// The tool manager Init bound to, so ShutdownUI can unbind.
	TWeakObjectPtr<UInteractiveToolManager> BoundToolManager;
};
