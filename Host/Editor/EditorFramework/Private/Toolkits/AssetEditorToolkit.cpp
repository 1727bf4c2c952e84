/*
 * Runs the life of an asset editor: commands, tabs, window, toolbar and its entry in
 * UAssetEditorSubsystem. InitAssetEditor is called once and sets these up in order, with
 * OpenWindow building the visible part. Closing starts either in CloseWindow or from the window
 * itself in OnWindowClosed, and both end in FinishClose. The bClosed flag lets that happen only
 * once, even when closing one part calls back into the toolkit.
 */
#include "Toolkits/AssetEditorToolkit.h"

#include "ContentBrowserModule.h"
#include "FileHelpers.h"
#include "IContentBrowserSingleton.h"
#include "Modules/ModuleManager.h"
#include "Toolkits/AssetEditorCommonCommands.h"
#include "Toolkits/GlobalEditorCommonCommands.h"
#include "UObject/Package.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorModeManager.h"
#include "Framework/Commands/GenericCommands.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/SOverlay.h"
#include "Framework/Docking/LayoutService.h"
#include "Misc/ConfigCacheIni.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Object.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"

#define LOCTEXT_NAMESPACE "AssetEditorToolkit"

namespace
{
// The content of an asset editor's window: key presses that no widget inside handled run the toolkit's commands.
class SAssetEditorCommandHost : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SAssetEditorCommandHost) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<FUICommandList>& InCommands)
	{
		Commands = InCommands;
		ChildSlot[InArgs._Content.Widget];
	}

	FReply OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override
	{
		// The toolkit owns the command list and this widget only watches it, so a key arriving
		// after the toolkit is gone is left unhandled.
		const TSharedPtr<FUICommandList> Pinned = Commands.Pin();
		return Pinned && Pinned->ProcessCommandBindings(InKeyEvent) ? FReply::Handled() : FReply::Unhandled();
	}

private:
	TWeakPtr<FUICommandList> Commands;
};
} // namespace

FAssetEditorToolkit::FAssetEditorToolkit() : ToolkitCommands(MakeShared<FUICommandList>()) {}

FAssetEditorToolkit::~FAssetEditorToolkit()
{
	if (Window.IsValid())
	{
		// The window holds a raw pointer to this toolkit in its callback and may outlive it, so
		// the callback is cleared first.
		Window->SetOnWindowClosed(FOnWindowClosed());
	}
	// A toolkit destroyed while open must not stay in the subsystem's table.
	if (bInitialized && !bClosed)
	{
		if (UAssetEditorSubsystem* Subsystem = UAssetEditorSubsystem::Get())
		{
			Subsystem->NotifyEditorClosed(this);
		}
	}
}

void FAssetEditorToolkit::InitAssetEditor(const EToolkitMode::Type, const TSharedPtr<IToolkitHost>&, const FName,
										  const TArray<UObject*>& ObjectsToEdit)
{
	// A toolkit cannot be reused for a second set of objects, and the list must hold at least one
	// object and no nulls.
	check(!bInitialized);
	check(ObjectsToEdit.Num() > 0 && !ObjectsToEdit.Contains(nullptr));
	bInitialized = true;
	EditingObjects = ObjectsToEdit;
	// The command sets are shared by all editors, so only the first one to need them registers
	// them. This has to precede the Get() calls below.
	if (!FGenericCommands::IsRegistered())
	{
		FGenericCommands::Register();
	}
	ToolkitCommands->MapAction(FGenericCommands::Get().Undo, FExecuteAction::CreateLambda(
																 []
																 {
																	 // Undo and redo act on the editor's global
																	 // transaction history, not on one of this toolkit's
																	 // own.
																	 if (GEditor)
																		 GEditor->UndoTransaction();
																 }));
	ToolkitCommands->MapAction(FGenericCommands::Get().Redo, FExecuteAction::CreateLambda(
																 []
																 {
																	 if (GEditor)
																		 GEditor->RedoTransaction();
																 }));
	if (!FAssetEditorCommonCommands::IsRegistered())
	{
		FAssetEditorCommonCommands::Register();
	}
	if (!FGlobalEditorCommonCommands::IsRegistered())
	{
		FGlobalEditorCommonCommands::Register();
	}
	// Raw bindings: the command list is the toolkit's own and goes with it.
	ToolkitCommands->MapAction(FAssetEditorCommonCommands::Get().SaveAsset,
							   FExecuteAction::CreateRaw(this, &FAssetEditorToolkit::SaveAsset_Execute),
							   FCanExecuteAction::CreateRaw(this, &FAssetEditorToolkit::CanSaveAsset));
	ToolkitCommands->MapAction(FGlobalEditorCommonCommands::Get().FindInContentBrowser,
							   FExecuteAction::CreateRaw(this, &FAssetEditorToolkit::FindInContentBrowser_Execute),
							   FCanExecuteAction::CreateRaw(this, &FAssetEditorToolkit::CanFindInContentBrowser));
	// The major tab stands for the whole editor in its host; its tab manager arranges the editor's own tabs.
	OwnerTab = SNew(SDockTab).TabRole(ETabRole::MajorTab).Label(GetToolkitName());
	TabManager = FGlobalTabmanager::Get()->NewTabManager(OwnerTab.ToSharedRef());
	TabManager->SetOnPersistLayout(FTabManager::FOnPersistLayout::CreateLambda(
		[](const TSharedRef<FTabManager::FLayout>& Layout) { FLayoutSaveRestore::SaveToConfig(GEditorLayoutIni, Layout); }));
	// The spawners must be known before OpenWindow restores the layout, which creates tabs through
	// them.
	RegisterTabSpawners(TabManager.ToSharedRef());
	// Without Slate the editor has no window or toolbar but is still entered in the subsystem, so
	// it can be found and closed.
	if (FSlateApplication::IsInitialized())
	{
		OpenWindow();
	}
	UAssetEditorSubsystem::Get()->NotifyAssetsOpened(EditingObjects, this);
}

void FAssetEditorToolkit::OpenWindow()
{
	Window = SNew(SWindow).Title(GetToolkitName()).ClientSize(FVector2D(1280.0, 720.0));
	// The label is bound rather than fixed, so it follows the dirty state. CreateSP requires the
	// toolkit to be owned by a shared pointer by now.
	OwnerTab->SetLabel(TAttribute<FText>::CreateSP(this, &FAssetEditorToolkit::GetTabLabel));
	// The tab's close button closes the editor.
	OwnerTab->SetOnTabClosed(FOnTabClosedCallback::CreateSPLambda(
		this, [this](TSharedRef<SDockTab>) { CloseWindow(EAssetEditorCloseReason::AssetEditorHostClosed); }));
	const TSharedRef<SDockTab> Handle = OwnerTab.ToSharedRef();
	// The commands every asset editor has lead the toolbar row, the editor's own toolbar fills the rest, and the
	// right end keeps the room of the tab's handle, which lies over it.
	TSharedRef<SVerticalBox> Content =
		SNew(SVerticalBox) +
		SVerticalBox::Slot().AutoHeight()
			[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SAssignNew(AssetCommandsSlot, SBox)] +
			 SHorizontalBox::Slot().FillWidth(1.0f)[SAssignNew(ToolbarSlot, SBox)] +
			 SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride_Lambda(
				 [WeakHandle = TWeakPtr<SDockTab>(Handle)]
				 {
					 // A weak pointer, because this content becomes the tab's own content further
					 // down; a shared one would make the two keep each other alive.
					 const TSharedPtr<SDockTab> Pinned = WeakHandle.Pin();
					 return FOptionalSize(Pinned ? float(Pinned->GetDesiredSize().X) : 0.0f);
				 })]];
	// Can only fill the toolbar now, since the two slots were created just above.
	RegenerateMenusAndToolbars();
	if (StandaloneDefaultLayout.IsValid())
	{
		// Yields the layout saved in the config, or the default one when none is saved. Without a
		// default layout the window keeps just its toolbar row, and bRestoredLayout stays false so
		// that closing saves nothing.
		const TSharedRef<FTabManager::FLayout> Layout =
			FLayoutSaveRestore::LoadFromConfig(GEditorLayoutIni, StandaloneDefaultLayout.ToSharedRef());
		bRestoredLayout = true;
		if (const TSharedPtr<SWidget> Tabs = TabManager->RestoreFrom(Layout, Window))
		{
			Content->AddSlot().FillHeight(1.0f)[Tabs.ToSharedRef()];
		}
	}
	OwnerTab->SetContent(Content);
	// Notifications show near the bottom right corner of the window, as the engine shows them over the active window,
	// raised above the band where editors keep their status line so that they never hide it.
	Window->SetContent(SNew(SAssetEditorCommandHost, ToolkitCommands)
						   [SNew(SOverlay) + SOverlay::Slot()[SNew(SBorder).Padding(FMargin(2.0f))[Content]] +
							SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Top).Padding(FMargin(0.0f, 2.0f, 2.0f, 0.0f))[Handle] +
							SOverlay::Slot()
								.HAlign(HAlign_Right)
								.VAlign(VAlign_Bottom)
								.Padding(FMargin(0.0f, 0.0f, 16.0f, 56.0f))[SNew(SNotificationList)]]);
	// A raw binding, which is why both FinishClose and the destructor clear it.
	Window->SetOnWindowClosed(FOnWindowClosed::CreateRaw(this, &FAssetEditorToolkit::OnWindowClosed));
	FSlateApplication::Get().AddWindow(Window.ToSharedRef());
}

FText FAssetEditorToolkit::GetTabLabel() const
{
	// One dirty package among the edited objects is enough: with "Rock" as the main object the
	// label reads "Rock*", even if another object was changed.
	const bool bDirty = EditingObjects.ContainsByPredicate(
		[](const UObject* Object) { return Object && Object->GetPackage() && Object->GetPackage()->IsDirty(); });
	return FText::Format(LOCTEXT("TabLabel", "{0}{1}"), GetLabelForObject(GetEditingObject()),
						 bDirty ? FText::FromString(TEXT("*")) : FText::GetEmpty());
}

void FAssetEditorToolkit::SaveAsset_Execute()
{
	TArray<UPackage*> Packages;
	for (UObject* Object : EditingObjects)
	{
		if (Object && Object->GetPackage())
		{
			// Objects that share a package lead to one save of it.
			Packages.AddUnique(Object->GetPackage());
		}
	}
	// The two flags turn off the dirty check and the save prompt, so unchanged packages are
	// written too.
	FEditorFileUtils::PromptForCheckoutAndSave(Packages, false, false);
}

void FAssetEditorToolkit::FindInContentBrowser_Execute()
{
	FContentBrowserModule& ContentBrowser = FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
	ContentBrowser.Get().SyncBrowserToAssets(EditingObjects);
}

void FAssetEditorToolkit::SetEditingObject(UObject* Object)
{
	check(Object);
	EditingObjects = {Object};
}

void FAssetEditorToolkit::AddToolbarExtender(TSharedPtr<FExtender> Extender)
{
	check(Extender.IsValid());
	// Takes effect in the toolbar at the next RegenerateMenusAndToolbars.
	ToolbarExtenders.AddUnique(Extender);
}

void FAssetEditorToolkit::RemoveToolbarExtender(TSharedPtr<FExtender> Extender)
{
	ToolbarExtenders.Remove(Extender);
}

void FAssetEditorToolkit::RegenerateMenusAndToolbars()
{
	// The slot exists only between OpenWindow and ShutDownTabs; outside that time a call does
	// nothing.
	if (!ToolbarSlot.IsValid())
	{
		return;
	}
	FToolBarBuilder Builder(ToolkitCommands, FMultiBoxCustomization::None, FExtender::Combine(ToolbarExtenders));
	// The section is empty by itself and serves as the named place where extenders hook in their
	// buttons.
	Builder.BeginSection(TEXT("Asset"));
	Builder.EndSection();
	ToolbarWidget = Builder.MakeWidget();
	ToolbarSlot->SetContent(ToolbarWidget.ToSharedRef());
	// A separate builder without the extenders, so they cannot alter the common commands.
	FToolBarBuilder AssetCommands(ToolkitCommands, FMultiBoxCustomization::None);
	AssetCommands.BeginSection(TEXT("AssetCommands"));
	AssetCommands.AddToolBarButton(FAssetEditorCommonCommands::Get().SaveAsset);
	AssetCommands.AddToolBarButton(FGlobalEditorCommonCommands::Get().FindInContentBrowser);
	AssetCommands.AddSeparator();
	AssetCommands.EndSection();
	AssetCommandsSlot->SetContent(AssetCommands.MakeWidget());
}

void FAssetEditorToolkit::CreateEditorModeManager()
{
	EditorModeManager = MakeShared<FEditorModeTools>();
}

// Empty by default; an editor with tabs of its own overrides this and its counterpart.
void FAssetEditorToolkit::RegisterTabSpawners(const TSharedRef<FTabManager>&) {}

void FAssetEditorToolkit::UnregisterTabSpawners(const TSharedRef<FTabManager>&) {}

FText FAssetEditorToolkit::GetToolkitName() const
{
	return FText::Format(LOCTEXT("ToolkitName", "{0} - {1}"), GetBaseToolkitName(), GetLabelForObject(GetEditingObject()));
}

void FAssetEditorToolkit::FocusWindow(UObject*)
{
	++FocusCount;
}

bool FAssetEditorToolkit::CloseWindow(EAssetEditorCloseReason InCloseReason)
{
	// Returning bClosed covers both cases: true when the editor was closed before, false when
	// OnRequestClose refused.
	if (bClosed || !OnRequestClose(InCloseReason))
	{
		return bClosed;
	}
	// Keep the toolkit alive through OnClose: the owning asset editor may drop the last reference in it.
	const TSharedPtr<FAssetEditorToolkit> KeepAlive = DoesSharedInstanceExist() ? AsShared().ToSharedPtr() : nullptr;
	FinishClose();
	return true;
}

void FAssetEditorToolkit::OnWindowClosed(const TSharedRef<SWindow>&)
{
	if (!bClosed)
	{
		const TSharedPtr<FAssetEditorToolkit> KeepAlive = DoesSharedInstanceExist() ? AsShared().ToSharedPtr() : nullptr;
		// The window is already closing, so it is dropped here to keep FinishClose from destroying
		// it again. OnRequestClose is not asked on this path.
		Window.Reset();
		FinishClose();
	}
}

void FAssetEditorToolkit::FinishClose()
{
	// Set before anything is torn down: if closing the tabs triggers the owner tab's callback, its
	// CloseWindow call returns at once.
	bClosed = true;
	ShutDownTabs();
	if (UAssetEditorSubsystem* Subsystem = UAssetEditorSubsystem::Get())
	{
		Subsystem->NotifyEditorClosed(this);
	}
	if (Window.IsValid())
	{
		// The local reference keeps the window alive after the member is reset. Clearing the
		// callback before the destroy request stops OnWindowClosed from running for a close begun
		// here.
		const TSharedRef<SWindow> Closing = Window.ToSharedRef();
		Window.Reset();
		Closing->SetOnWindowClosed(FOnWindowClosed());
		Closing->RequestDestroyWindow();
	}
	// Comes last, because the override may release the toolkit's owner; the callers' KeepAlive
	// covers the return.
	OnClose();
}

void FAssetEditorToolkit::ShutDownTabs()
{
	if (!TabManager.IsValid())
	{
		return;
	}
	const TSharedRef<FTabManager> Manager = TabManager.ToSharedRef();
	if (bRestoredLayout)
	{
		// The layout must be saved while the tabs are still open, since CloseAllAreas would leave
		// nothing to record.
		Manager->SavePersistentLayout();
	}
	Manager->CloseAllAreas();
	// Follows the closing of the areas, so the spawners last as long as the tabs made from them.
	// The local reference keeps the manager usable until the members are released.
	UnregisterTabSpawners(Manager);
	TabManager.Reset();
	OwnerTab.Reset();
	ToolbarSlot.Reset();
	AssetCommandsSlot.Reset();
	ToolbarWidget.Reset();
}

FText FAssetEditorToolkit::GetLabelForObject(const UObject* InObject)
{
	// A null object gives an empty text, so titles can be formatted without a check.
	return InObject ? FText::FromString(InObject->GetName()) : FText();
}

#undef LOCTEXT_NAMESPACE
