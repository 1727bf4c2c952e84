/*
 * Backs the panel of an editor mode: a notification line, a warning line, the current tool palette
 * and a details view of the running tool's properties. Init builds the widgets and subscribes to
 * the mode's tool manager and context; after that, tool start and end events clear the messages
 * and fill or empty the details view. ShutdownUI removes the subscriptions. The mode is reached
 * through a weak pointer, so its name, icon and palettes come back empty once it is gone.
 */
#include "Toolkits/BaseToolkit.h"

#include "EdModeInteractiveToolsContext.h"
#include "IDetailsView.h"
#include "InteractiveTool.h"
#include "InteractiveToolManager.h"
#include "Tools/UEdMode.h"
#include "Widgets/Text/STextBlock.h"

FModeToolkit::FModeToolkit() : ToolkitCommands(MakeShared<FUICommandList>()) {}

FModeToolkit::~FModeToolkit() = default;

// Hook that supplies the details view. While it is unset, Init creates no view and the tool
// handlers skip that part.
TFunction<TSharedPtr<IDetailsView>()> FModeToolkit::CreateModeDetailsView;

void FModeToolkit::Init(const TSharedPtr<IToolkitHost>& InitToolkitHost)
{
	Init(InitToolkitHost, nullptr);
}

void FModeToolkit::Init(const TSharedPtr<IToolkitHost>& InitToolkitHost, TWeakObjectPtr<UEdMode> InOwningMode)
{
	ToolkitHost = InitToolkitHost;
	OwningEditorMode = InOwningMode;
	if (!ModeDetailsView && CreateModeDetailsView)
		ModeDetailsView = CreateModeDetailsView();
	// The toolkit holds these widgets, so a strong reference in their lambdas would form a cycle
	// and keep both alive. AsShared needs an existing shared owner, so Init cannot run from the
	// constructor.
	const TWeakPtr<FModeToolkit> Weak = AsShared();
	const auto MessageVisibility = [Weak](bool bWarning)
	{
		return TAttribute<EVisibility>::CreateLambda(
			[Weak, bWarning]
			{
				const TSharedPtr<FModeToolkit> Pinned = Weak.Pin();
				// True picks the warning text, false the notification. An empty text or a dead
				// toolkit collapses the line, so it takes up no room.
				const bool bShown = Pinned && !(bWarning ? Pinned->WarningMessage : Pinned->NotificationMessage).IsEmpty();
				return bShown ? EVisibility::Visible : EVisibility::Collapsed;
			});
	};
	ModeHeaderArea = SNew(STextBlock)
						 .AutoWrapText(true)
						 .Text_Lambda([Weak] { return Weak.IsValid() ? Weak.Pin()->NotificationMessage : FText(); })
						 .Visibility(MessageVisibility(false));
	ModeWarningArea = SNew(STextBlock)
						  .AutoWrapText(true)
						  .ColorAndOpacity(FSlateColor(FLinearColor(0.9f, 0.15f, 0.15f, 1.0f)))
						  .Text_Lambda([Weak] { return Weak.IsValid() ? Weak.Pin()->WarningMessage : FText(); })
						  .Visibility(MessageVisibility(true));
	UEdMode* Mode = OwningEditorMode.Get();
	// Without a mode the message lines still exist, but there are no palettes or tool events to
	// connect.
	if (!Mode)
		return;

	TArray<FName> Palettes;
	GetToolPaletteNames(Palettes);
	// Assigned directly, so OnToolPaletteChanged is not called for the initial choice.
	if (Palettes.Num() > 0)
		CurrentPaletteName = Palettes[0];

	UEditorInteractiveToolsContext* Context = Mode->GetInteractiveToolsContext();
	if (!Context || !Context->ToolManager)
		return;
	// Remembered so that ShutdownUI can unsubscribe even when the mode no longer leads to this
	// manager.
	BoundToolManager = Context->ToolManager.Get();
	Context->ToolManager->OnToolStarted.AddSP(this, &FModeToolkit::OnToolStarted);
	Context->ToolManager->OnToolEnded.AddSP(this, &FModeToolkit::OnToolEnded);
	Context->OnToolNotificationMessage.AddSP(this, &FModeToolkit::PostNotification);
	Context->OnToolWarningMessage.AddSP(this, &FModeToolkit::PostWarning);
}

void FModeToolkit::ShutdownUI()
{
	if (UInteractiveToolManager* Manager = BoundToolManager.Get())
	{
		Manager->OnToolStarted.RemoveAll(this);
		Manager->OnToolEnded.RemoveAll(this);
	}
	// Checked apart from the manager, since either may already be gone.
	if (UEdMode* Mode = OwningEditorMode.Get())
		if (UEditorInteractiveToolsContext* Context = Mode->GetInteractiveToolsContext())
		{
			Context->OnToolNotificationMessage.RemoveAll(this);
			Context->OnToolWarningMessage.RemoveAll(this);
		}
	BoundToolManager = nullptr;
}

FName FModeToolkit::GetToolkitFName() const
{
	return FName(TEXT("EditorModeToolkit"));
}

FText FModeToolkit::GetBaseToolkitName() const
{
	return NSLOCTEXT("EditorModeToolkit", "DisplayName", "Editor Mode Toolkit");
}

UEdMode* FModeToolkit::GetScriptableEditorMode() const
{
	return OwningEditorMode.Get();
}

FText FModeToolkit::GetEditorModeDisplayName() const
{
	const UEdMode* Mode = GetScriptableEditorMode();
	return Mode ? Mode->GetModeInfo().Name : FText();
}

FSlateIcon FModeToolkit::GetEditorModeIcon() const
{
	const UEdMode* Mode = GetScriptableEditorMode();
	return Mode ? Mode->GetModeInfo().IconBrush : FSlateIcon();
}

void FModeToolkit::GetToolPaletteNames(TArray<FName>& InPaletteName) const
{
	InPaletteName.Reset();
	// The keys of the mode's command map serve as palette names.
	if (const UEdMode* Mode = GetScriptableEditorMode())
		for (const auto& Entry : Mode->GetModeCommands())
			InPaletteName.Add(Entry.Key);
}

FText FModeToolkit::GetToolPaletteDisplayName(FName PaletteName) const
{
	return FText::FromName(PaletteName);
}

void FModeToolkit::SetCurrentPalette(FName InPalette)
{
	if (CurrentPaletteName == InPalette)
		return;
	CurrentPaletteName = InPalette;
	OnToolPaletteChanged(InPalette);
}

void FModeToolkit::OnToolStarted(UInteractiveToolManager* /*Manager*/, UInteractiveTool* Tool)
{
	// Messages left from before this tool are cleared, so they are not taken for its own.
	ClearNotification();
	ClearWarning();
	if (ModeDetailsView && Tool)
		ModeDetailsView->SetObjects(Tool->GetToolProperties());
}

void FModeToolkit::OnToolEnded(UInteractiveToolManager* /*Manager*/, UInteractiveTool* /*Tool*/)
{
	ClearNotification();
	ClearWarning();
	// The empty list makes the view let go of the ended tool's property objects.
	if (ModeDetailsView)
		ModeDetailsView->SetObjects(TArray<UObject*>());
}
