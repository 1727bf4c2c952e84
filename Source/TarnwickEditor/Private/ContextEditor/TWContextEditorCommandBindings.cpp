// The context editor's commands on its command list, its toolbar and the viewport's Show menu.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "ContextEditor/STWContextViewport.h"
#include "ContextEditor/TWContextCommands.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Styling/AppStyle.h"

bool FTWContextEditorToolkit::IsIdle() const
{
	return !bJobRunning && !PaintTransaction;
}

void FTWContextEditorToolkit::ToggleViewSetting(bool UTWHullDetails::*Flag)
{
	if (!HullDetails)
		return;
	HullDetails->*Flag = !(HullDetails->*Flag);
	RefreshDetails();
	if (Viewport)
		Viewport->Invalidate();
}

void FTWContextEditorToolkit::BindCommands()
{
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	const TSharedRef<FUICommandList>& List = ToolkitCommands;
	const FCanExecuteAction Idle = FCanExecuteAction::CreateSP(this, &FTWContextEditorToolkit::IsIdle);
	const FCanExecuteAction Always;
	const auto Flag = [this](bool UTWHullDetails::*Member)
	{ return FIsActionChecked::CreateLambda([this, Member] { return HullDetails && HullDetails->*Member; }); };
	const auto Toggle = [this](bool UTWHullDetails::*Member)
	{ return FExecuteAction::CreateLambda([this, Member] { ToggleViewSetting(Member); }); };
	const auto HasSelectedRegion = FCanExecuteAction::CreateLambda([this] { return Regions.Contains(SelectedRegionId); });
	const auto SelectedHullFlag = [this](bool FTWHullDef::*Member)
	{
		return FIsActionChecked::CreateLambda(
			[this, Member]
			{
				const FTWHullDef* Hull = GetSelectedHull();
				return Hull && Hull->*Member;
			});
	};

	List->MapAction(Commands.TogglePaint, Toggle(&UTWHullDetails::bPaintEnabled), Always, Flag(&UTWHullDetails::bPaintEnabled));
	List->MapAction(Commands.FitSelected, FExecuteAction::CreateSP(this, &FTWContextEditorToolkit::FitSelected), Idle);
	List->MapAction(Commands.Cancel, FExecuteAction::CreateSP(this, &FTWContextEditorToolkit::CancelJobs),
					FCanExecuteAction::CreateLambda([this] { return bJobRunning; }));
	const struct
	{
		const TSharedPtr<FUICommandInfo>& Command;
		ETWRegionPaintAction Action;
	} PaintActions[] = {{Commands.SelectAll, ETWRegionPaintAction::SelectAll},
						{Commands.ClearPaint, ETWRegionPaintAction::Clear},
						{Commands.ResetPaint, ETWRegionPaintAction::Reset}};
	for (const auto& Entry : PaintActions)
	{
		const ETWRegionPaintAction Action = Entry.Action;
		List->MapAction(Entry.Command, FExecuteAction::CreateLambda([this, Action] { SetRegionPaint(SelectedRegionId, Action); }),
						Idle);
	}
	const TSharedPtr<FUICommandInfo>* SelectionEdits[] = {&Commands.Invert, &Commands.Grow, &Commands.Shrink};
	for (int32 Mode = 0; Mode < 3; ++Mode)
		List->MapAction(*SelectionEdits[Mode], FExecuteAction::CreateLambda([this, Mode] { ModifySelection(Mode); }), Idle);
	const auto FlipSelectedHull = [this](void (FTWContextEditorToolkit::*Set)(int32, bool), bool FTWHullDef::*Member)
	{
		return FExecuteAction::CreateLambda(
			[this, Set, Member]
			{
				if (const FTWHullDef* Hull = GetSelectedHull())
					(this->*Set)(SelectedRegionId, !(Hull->*Member));
			});
	};
	List->MapAction(Commands.ToggleHidden, FlipSelectedHull(&FTWContextEditorToolkit::SetRegionHidden, &FTWHullDef::bHidden),
					HasSelectedRegion, SelectedHullFlag(&FTWHullDef::bHidden));
	List->MapAction(Commands.ToggleLocked, FlipSelectedHull(&FTWContextEditorToolkit::SetRegionLocked, &FTWHullDef::bLocked),
					HasSelectedRegion, SelectedHullFlag(&FTWHullDef::bLocked));
	List->MapAction(Commands.ToggleCollision, Toggle(&UTWHullDetails::bShowCollision), Always,
					Flag(&UTWHullDetails::bShowCollision));
	List->MapAction(Commands.ToggleSolidCollision, Toggle(&UTWHullDetails::bShowSolidCollision), Always,
					Flag(&UTWHullDetails::bShowSolidCollision));
	List->MapAction(Commands.TogglePaintOverlay, Toggle(&UTWHullDetails::bShowPaint), Always, Flag(&UTWHullDetails::bShowPaint));
}

void FTWContextEditorToolkit::FillToolbar(FToolBarBuilder& Builder)
{
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	// Commands whose operation this editor does not offer have no button.
	const auto AddButtons = [this, &Builder](std::initializer_list<TSharedPtr<FUICommandInfo>> Buttons)
	{
		for (const TSharedPtr<FUICommandInfo>& Command : Buttons)
		{
			if (ToolkitCommands->IsActionMapped(Command))
				Builder.AddToolBarButton(Command);
		}
	};
	Builder.BeginSection(TEXT("TWContextCollision"));
	AddButtons({Commands.TogglePaint, Commands.FitSelected, Commands.BakeSelected,
				IsSkeletal() ? Commands.GenerateCharacter : Commands.GenerateAllPieces, Commands.Cancel});
	Builder.EndSection();
	Builder.BeginSection(TEXT("TWContextSelection"));
	AddButtons({Commands.SelectAll, Commands.ClearPaint, Commands.Invert, Commands.Grow, Commands.Shrink});
	Builder.EndSection();
	Builder.BeginSection(TEXT("TWContextShow"));
	Builder.AddComboButton(FUIAction(), FOnGetContent::CreateSP(this, &FTWContextEditorToolkit::MakeShowMenu),
						   NSLOCTEXT("Tarnwick", "ShowMenu", "Show"),
						   NSLOCTEXT("Tarnwick", "ShowMenuTip",
									 "Collision and paint overlays in the viewport. All commands can be rebound in Keyboard "
									 "Shortcuts."),
						   FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Visible")));
	Builder.EndSection();
}

TSharedRef<SWidget> FTWContextEditorToolkit::MakeShowMenu()
{
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	FMenuBuilder Menu(true, ToolkitCommands, nullptr, false, &FAppStyle::Get());
	Menu.AddMenuEntry(Commands.ToggleCollision);
	Menu.AddMenuEntry(Commands.ToggleSolidCollision);
	Menu.AddMenuEntry(Commands.TogglePaintOverlay);
	return Menu.MakeWidget();
}
