#include "Frame/MainFrameActions.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Interfaces/IMainFrameModule.h"
#include "LevelEditor.h"
#include "Misc/App.h"
#include "Framework/Docking/TabManager.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"

#define LOCTEXT_NAMESPACE "MainFrame"

DEFINE_LOG_CATEGORY_STATIC(LogMainFrame, Log, All);

namespace
{
// The size the engine gives a new main window on a 1920 x 1080 desktop [slate units].
const FVector2D MainFrameSize(1280.0, 720.0);

// The main window's content: key presses that no widget inside handled run the main window's commands.
class SMainFrameCommandHost : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SMainFrameCommandHost) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<FUICommandList>& InCommands)
	{
		Commands = InCommands;
		ChildSlot[InArgs._Content.Widget];
	}

	FReply OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override
	{
		return Commands->ProcessCommandBindings(InKeyEvent) ? FReply::Handled() : FReply::Unhandled();
	}

private:
	TSharedPtr<FUICommandList> Commands;
};

// The main menu: File, with the commands that save and the one that exits.
TSharedRef<SWidget> MakeMainMenu(const TSharedRef<FUICommandList>& Commands)
{
	FMenuBarBuilder MenuBar(Commands);
	MenuBar.AddPullDownMenu(LOCTEXT("FileMenu", "File"), LOCTEXT("FileMenuTip", "Open the file menu"),
							FNewMenuDelegate::CreateLambda(
								[](FMenuBuilder& Menu)
								{
									Menu.BeginSection(TEXT("FileLoadAndSave"), LOCTEXT("FileLoadAndSave", "Save"));
									Menu.AddMenuEntry(FMainFrameCommands::Get().SaveAll);
									Menu.EndSection();
									Menu.BeginSection(TEXT("Exit"));
									Menu.AddMenuEntry(FMainFrameCommands::Get().Exit);
									Menu.EndSection();
								}),
							TEXT("File"));
	return MenuBar.MakeWidget();
}
} // namespace

class FMainFrameModule : public IMainFrameModule
{
public:
	void CreateDefaultMainFrame(const bool, const bool) override
	{
		if (Window.IsValid())
			return;
		if (!FSlateApplication::IsInitialized())
		{
			UE_LOG(LogMainFrame, Warning, TEXT("The main window is not opened: this session does not render."));
			return;
		}
		const FText Title =
			FText::Format(LOCTEXT("MainFrameTitle", "{0} - Unreal Editor"), FText::FromString(FApp::GetProjectName()));
		Window = SNew(SWindow).Title(Title).ClientSize(MainFrameSize);
		LevelEditorTab = SNew(SDockTab).TabRole(ETabRole::MajorTab).Label(LOCTEXT("LevelEditorTab", "Level Editor"));
		FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
		if (!FMainFrameCommands::IsRegistered())
			FMainFrameCommands::Register();
		const TSharedRef<FUICommandList> Commands = MakeShared<FUICommandList>();
		Commands->MapAction(FMainFrameCommands::Get().SaveAll, FExecuteAction::CreateStatic(&FMainFrameCommands::SaveAll_Execute));
		Commands->MapAction(FMainFrameCommands::Get().Exit, FExecuteAction::CreateStatic(&FMainFrameCommands::Exit_Execute));
		// The main menu sits in the window's top left corner, where the engine draws it in the title bar, over the
		// viewport's corner; notifications show over the level editor, in the window's bottom right corner.
		Window->SetContent(SNew(SMainFrameCommandHost, Commands)
							   [SNew(SOverlay) +
								SOverlay::Slot()[LevelEditor.SummonLevelEditorUI(LevelEditorTab.ToSharedRef(), Window)] +
								SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[MakeMainMenu(Commands)] +
								SOverlay::Slot()
									.HAlign(HAlign_Right)
									.VAlign(VAlign_Bottom)
									.Padding(FMargin(0.0f, 0.0f, 16.0f, 16.0f))[SNew(SNotificationList)]]);
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FGlobalTabmanager::Get()->SetRootWindow(Window.ToSharedRef());
	}

	bool IsWindowInitialized() const override { return Window.IsValid(); }
	TSharedPtr<SWindow> GetParentWindow() const override { return Window; }

	void ShutdownModule() override
	{
		// The level editor's widgets hold a scene of engine objects: they go now, while the engine still runs.
		if (Window.IsValid() && FSlateApplication::IsInitialized())
			FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
		Window.Reset();
		LevelEditorTab.Reset();
	}

private:
	TSharedPtr<SWindow> Window;
	TSharedPtr<SDockTab> LevelEditorTab;
};

IMPLEMENT_MODULE(FMainFrameModule, MainFrame)

#undef LOCTEXT_NAMESPACE
