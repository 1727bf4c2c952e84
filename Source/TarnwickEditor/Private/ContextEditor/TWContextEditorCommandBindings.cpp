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

// Ties the editor's commands to the toolkit's methods and places them in the toolbar and the Show
// menu. BindCommands joins each entry of the command table with an action, an enable rule and, for
// toggles, a checked state, and maps them on ToolkitCommands. FillToolbar and MakeShowMenu only
// lay out commands, whose behaviour comes from that mapping. The idle rules rest on IsIdle, which
// is false while a job runs or a paint transaction is open, so a command under such a rule cannot
// change a region in the middle of either.
bool FTWContextEditorToolkit::IsIdle() const
{
	return !bJobRunning && !PaintTransaction;
}

// The member pointer selects which flag of the details object to flip, so one method serves every
// toggle. The details are refreshed to show the new value and the viewport is invalidated to draw
// with it.
void FTWContextEditorToolkit::ToggleViewSetting(bool UTWHullDetails::*Flag)
{
	if (!HullDetails)
	{
		return;
	}
	HullDetails->*Flag = !(HullDetails->*Flag);
	RefreshDetails();
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

bool FTWContextEditorToolkit::IsCommandEnabled(ETWContextCommandEnable Rule) const
{
	switch (Rule)
	{
		case ETWContextCommandEnable::Always:
			return true;
		case ETWContextCommandEnable::Idle:
			return IsIdle();
		case ETWContextCommandEnable::IdleSkeletal:
			return IsIdle() && IsSkeletal();
		case ETWContextCommandEnable::IdleNotSkeletal:
			return IsIdle() && !IsSkeletal();
		case ETWContextCommandEnable::IdleSkeletalWithHull:
			return IsIdle() && IsSkeletal() && GetSelectedHull();
		// This looks at the job alone, so an open paint transaction does not enable the command.
		case ETWContextCommandEnable::JobPending:
			return bJobRunning;
		// Idleness is not asked for here, so these commands stay enabled during a job as long as
		// the selected id is a known region.
		case ETWContextCommandEnable::RegionSelected:
			return Regions.Contains(SelectedRegionId);
	}
	// Reached only by a value outside the listed rules, which leaves the command disabled.
	return false;
}

void FTWContextEditorToolkit::BindCommands()
{
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	// These helpers return lambdas that run long after BindCommands has returned, so they capture
	// their arguments by value.
	const auto Toggle = [this](bool UTWHullDetails::*Member) { return [this, Member] { ToggleViewSetting(Member); }; };
	const auto Flag = [this](bool UTWHullDetails::*Member)
	{ return [this, Member] { return HullDetails && HullDetails->*Member; }; };
	// SelectedRegionId is read when the command runs, not when it is bound, so the command follows
	// the selection.
	const auto Paint = [this](ETWRegionPaintAction Action)
	{ return [this, Action] { SetRegionPaint(SelectedRegionId, Action); }; };
	const auto Select = [this](ETWTriangleSelectionEdit Edit) { return [this, Edit] { ModifySelection(Edit); }; };
	// The change goes through the toolkit's setter instead of writing the hull directly. The
	// setter receives the opposite of the current value: an unlocked hull leads to
	// SetRegionLocked(id, true). Without a selected hull nothing happens.
	const auto FlipHull = [this](void (FTWContextEditorToolkit::*Set)(int32, bool), bool FTWHullDef::*Member)
	{
		return [this, Set, Member]
		{
			if (const FTWHullDef* Hull = GetSelectedHull())
			{
				(this->*Set)(SelectedRegionId, !(Hull->*Member));
			}
		};
	};
	const auto HullFlag = [this](bool FTWHullDef::*Member)
	{
		return [this, Member]
		{
			const FTWHullDef* Hull = GetSelectedHull();
			return Hull && Hull->*Member;
		};
	};
	// What each command does and, for a toggle, when it shows as on; when it is enabled comes from the command table.
	const struct
	{
		TSharedPtr<FUICommandInfo> FTWContextCommands::*Command;
		TFunction<void()> Action;
		// Null for a plain action, which then gets no checked state.
		TFunction<bool()> IsOn;
	} Bindings[] = {
		{&FTWContextCommands::TogglePaint, Toggle(&UTWHullDetails::bPaintEnabled), Flag(&UTWHullDetails::bPaintEnabled)},
		{&FTWContextCommands::FitSelected, [this] { FitSelected(); }, nullptr},
		{&FTWContextCommands::BakeSelected, [this] { BakeSelected(); }, nullptr},
		{&FTWContextCommands::GenerateCharacter, [this] { GenerateAll(false); }, nullptr},
		{&FTWContextCommands::GenerateAllPieces, [this] { GenerateAll(false); }, nullptr},
		{&FTWContextCommands::Cancel, [this] { CancelJobs(); }, nullptr},
		{&FTWContextCommands::SelectAll, Paint(ETWRegionPaintAction::SelectAll), nullptr},
		{&FTWContextCommands::ClearPaint, Paint(ETWRegionPaintAction::Clear), nullptr},
		{&FTWContextCommands::ResetPaint, Paint(ETWRegionPaintAction::Reset), nullptr},
		{&FTWContextCommands::Invert, Select(ETWTriangleSelectionEdit::Invert), nullptr},
		{&FTWContextCommands::Grow, Select(ETWTriangleSelectionEdit::Grow), nullptr},
		{&FTWContextCommands::Shrink, Select(ETWTriangleSelectionEdit::Shrink), nullptr},
		{&FTWContextCommands::ToggleHidden, FlipHull(&FTWContextEditorToolkit::SetRegionHidden, &FTWHullDef::bHidden),
		 HullFlag(&FTWHullDef::bHidden)},
		{&FTWContextCommands::ToggleLocked, FlipHull(&FTWContextEditorToolkit::SetRegionLocked, &FTWHullDef::bLocked),
		 HullFlag(&FTWHullDef::bLocked)},
		{&FTWContextCommands::CopyToMirroredBone, [this] { CopyFitToMirroredBone(); }, nullptr},
		{&FTWContextCommands::ToggleCollision, Toggle(&UTWHullDetails::bShowCollision), Flag(&UTWHullDetails::bShowCollision)},
		{&FTWContextCommands::ToggleSolidCollision, Toggle(&UTWHullDetails::bShowSolidCollision),
		 Flag(&UTWHullDetails::bShowSolidCollision)},
		{&FTWContextCommands::TogglePaintOverlay, Toggle(&UTWHullDetails::bShowPaint), Flag(&UTWHullDetails::bShowPaint)},
	};
	// Table and bindings are matched by member pointer, so their order does not matter. A new
	// command needs an entry in both: with only one of them it is never mapped.
	for (const FTWContextCommandSpec& Spec : FTWContextCommands::GetCommandSpecs())
	{
		for (const auto& Binding : Bindings)
		{
			if (Binding.Command != Spec.Command)
			{
				continue;
			}
			// The rule is copied out so that the lambda holds its own value and not a reference
			// into the loop.
			const ETWContextCommandEnable Rule = Spec.Enable;
			ToolkitCommands->MapAction(Commands.*Spec.Command, FExecuteAction::CreateLambda(Binding.Action),
									   FCanExecuteAction::CreateLambda([this, Rule] { return IsCommandEnabled(Rule); }),
									   Binding.IsOn ? FIsActionChecked::CreateLambda(Binding.IsOn) : FIsActionChecked());
		}
	}
}

void FTWContextEditorToolkit::FillToolbar(FToolBarBuilder& Builder)
{
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	const auto AddButtons = [&Builder](std::initializer_list<TSharedPtr<FUICommandInfo>> Buttons)
	{
		for (const TSharedPtr<FUICommandInfo>& Command : Buttons)
		{
			Builder.AddToolBarButton(Command);
		}
	};
	Builder.BeginSection(TEXT("TWContextCollision"));
	// Both generate commands run GenerateAll(false), which picks its path by asset type. The
	// toolbar therefore shows only the one that suits the edited asset.
	AddButtons({Commands.TogglePaint, Commands.FitSelected, Commands.BakeSelected,
				IsSkeletal() ? Commands.GenerateCharacter : Commands.GenerateAllPieces, Commands.Cancel});
	Builder.EndSection();
	Builder.BeginSection(TEXT("TWContextSelection"));
	AddButtons({Commands.SelectAll, Commands.ClearPaint, Commands.Invert, Commands.Grow, Commands.Shrink});
	Builder.EndSection();
	Builder.BeginSection(TEXT("TWContextShow"));
	// The menu is built by a callback when the button is opened, and CreateSP binds the toolkit
	// weakly, so the toolbar does not keep it alive.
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
	// Passing ToolkitCommands gives the entries the actions and check marks mapped in
	// BindCommands.
	FMenuBuilder Menu(true, ToolkitCommands, nullptr, false, &FAppStyle::Get());
	Menu.AddMenuEntry(Commands.ToggleCollision);
	Menu.AddMenuEntry(Commands.ToggleSolidCollision);
	Menu.AddMenuEntry(Commands.TogglePaintOverlay);
	return Menu.MakeWidget();
}
