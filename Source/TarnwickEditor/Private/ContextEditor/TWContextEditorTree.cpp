// The bone or piece tree's rows, its context menu and the Joint Type menus that write bone rules.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextJointMenu.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "IDetailsView.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "Tarnwick"

namespace
{
FSlateColor TreeRowColor(bool bForeground)
{
	return bForeground ? FSlateColor::UseForeground() : FSlateColor::UseSubduedForeground();
}
} // namespace

// The row's delegates capture the item's id and name by value and look the working hull up again
// on every call, so flags, the joint text and the stale warning follow later edits without a new
// row. Whatever is read straight away here, such as whether the region exists or the item is
// orphaned, keeps its value until the row is made again.
TSharedRef<ITableRow> FTWContextEditorToolkit::MakeTreeRow(TSharedPtr<FTWContextTreeItem> Item,
														   const TSharedRef<STableViewBase>& OwnerTable)
{
	const int32 Id = Item->Id;
	const FName Name = Item->Name;
	const bool bOrphaned = Item->bOrphaned;
	// An item with no region has nothing to hide or lock, so its two buttons collapse and take no
	// space in the row.
	const EVisibility ButtonVisibility = Regions.Contains(Id) ? EVisibility::Visible : EVisibility::Collapsed;
	// HitTestInvisible draws the joint text but lets the mouse through to the row beneath it, so
	// clicking the text still selects the bone.
	const EVisibility JointVisibility = IsSkeletal() ? EVisibility::HitTestInvisible : EVisibility::Collapsed;
	// The member pointer chooses the flag to read; a region without a hull reads as false for
	// whichever flag is asked.
	const auto HullFlag = [this, Id](bool FTWHullDef::*Flag)
	{
		const FTWHullDef* Hull = FindHull(Id);
		return Hull && Hull->*Flag;
	};
	const FButtonStyle* SimpleButton = &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("SimpleButton"));
	// The eye and the lock: a button that flips one flag of the working hull, showing one brush per state.
	const auto FlagButton = [this, Id, HullFlag, SimpleButton, ButtonVisibility](
								bool FTWHullDef::*Flag, void (FTWContextEditorToolkit::*Set)(int32, bool), const FText& Tooltip,
								const TCHAR* SetBrush, const TCHAR* ClearBrush, bool bForegroundWhenSet)
	{
		// The click reads the flag at that moment and passes its opposite, so a change made
		// elsewhere since the last click is respected. The icon is bright when the flag equals
		// bForegroundWhenSet: the eye passes false and is bright while the region is visible, the
		// lock passes true and is bright while it is locked.
		return SNew(SButton)
			.ButtonStyle(SimpleButton)
			.Visibility(ButtonVisibility)
			.ToolTipText(Tooltip)
			.OnClicked_Lambda(
				[this, Id, HullFlag, Flag, Set]
				{
					(this->*Set)(Id, !HullFlag(Flag));
					return FReply::Handled();
				})[SNew(SImage)
					   .Image_Lambda([HullFlag, Flag, SetBrush, ClearBrush]
									 { return FAppStyle::GetBrush(HullFlag(Flag) ? SetBrush : ClearBrush); })
					   .ColorAndOpacity_Lambda([HullFlag, Flag, bForegroundWhenSet]
											   { return TreeRowColor(HullFlag(Flag) == bForegroundWhenSet); })];
	};
	// clang-format off
	return SNew(STableRow<TSharedPtr<FTWContextTreeItem>>, OwnerTable)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				FlagButton(&FTWHullDef::bHidden, &FTWContextEditorToolkit::SetRegionHidden,
						   LOCTEXT("RowVisibilityTip", "Show or hide this collision in the viewport."), TEXT("Icons.Hidden"),
						   TEXT("Icons.Visible"), false)
			]
			+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center)
			[
				SNew(STextBlock)
					.Text(FText::FromName(Name))
					.ColorAndOpacity_Lambda([this, Id, HullFlag]
					{
						// The name is dimmed both for an item without a region and for a hidden
						// one.
						return TreeRowColor(Regions.Contains(Id) && !HullFlag(&FTWHullDef::bHidden));
					})
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(6.0f, 0.0f, 6.0f, 0.0f))
			[
				SNew(STextBlock)
					.Font(FAppStyle::GetFontStyle(TEXT("SmallFont")))
					.ColorAndOpacity(FSlateColor::UseSubduedForeground())
					.Visibility(JointVisibility)
					.Text_Lambda([this, Name] { return TW::GetJointTypeText(CharacterSettings, Name); })
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(SImage)
					.Image(FAppStyle::GetBrush(TEXT("Icons.WarningWithColor")))
					.ToolTipText(GetRegionTooltip(bOrphaned))
					.Visibility_Lambda([bOrphaned, HullFlag]
					{
						// The orphaned state is fixed when the row is made, while staleness is
						// read from the hull each time.
						return bOrphaned || HullFlag(&FTWHullDef::bStale) ? EVisibility::Visible : EVisibility::Collapsed;
					})
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				FlagButton(&FTWHullDef::bLocked, &FTWContextEditorToolkit::SetRegionLocked,
						   LOCTEXT("RowLockTip", "Protect this bone or piece from painting, fitting and regeneration."),
						   TEXT("Icons.Lock"), TEXT("Icons.Unlock"), true)
			]
		];
	// clang-format on
}

// Works on the selected region, not on a row passed in. Without a region for it the null result
// means that no menu opens.
TSharedPtr<SWidget> FTWContextEditorToolkit::MakeTreeContextMenu()
{
	if (!Regions.Contains(SelectedRegionId))
	{
		return nullptr;
	}
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	// The first argument closes the menu after a choice; the command list supplies the action and
	// the enabled state of the command entries below.
	FMenuBuilder Menu(true, ToolkitCommands);
	Menu.BeginSection(TEXT("TWContextRegion"), LOCTEXT("RegionSection", "Collision"));
	Menu.AddMenuEntry(Commands.ToggleHidden);
	Menu.AddMenuEntry(Commands.ToggleLocked);
	Menu.AddMenuSeparator();
	Menu.AddMenuEntry(Commands.ClearPaint);
	Menu.AddMenuEntry(Commands.ResetPaint);
	if (IsSkeletal())
	{
		Menu.AddMenuSeparator();
		Menu.AddMenuEntry(Commands.CopyToMirroredBone);
	}
	Menu.EndSection();
	const TSharedPtr<FTWContextTreeItem>* Item = TreeItemsById.Find(SelectedRegionId);
	// The joint choice is written into CharacterSettings, so the submenu is left out when there
	// are none.
	if (IsSkeletal() && CharacterSettings && Item)
	{
		const FName Bone = (*Item)->Name;
		Menu.BeginSection(TEXT("TWContextJoint"), LOCTEXT("JointSection", "Ragdoll"));
		// CreateSP holds the toolkit weakly and carries the bone name along by value, because the
		// submenu is built only when it is opened.
		Menu.AddSubMenu(LOCTEXT("JointType", "Joint Type"),
						LOCTEXT("JointTypeTip", "What this bone is when Generate Character makes bodies and joints. The "
												"choice is saved as a rule for this bone in Generation Settings > Bone Rules, "
												"where its limits can be edited."),
						FNewMenuDelegate::CreateSP(this, &FTWContextEditorToolkit::BuildJointTypeMenu, Bone));
		Menu.EndSection();
	}
	return Menu.MakeWidget();
}

// Turns either entry table into menu items. The order of the tests matters: separators and the
// hinge entry also have a null Edit, so if they reached the last step they would act like Detect
// From Name and remove the bone's rule.
void FTWContextEditorToolkit::AddJointMenuEntries(FMenuBuilder& Menu, FName Bone, const TArray<FTWJointMenuEntry>& Entries)
{
	for (const FTWJointMenuEntry& Entry : Entries)
	{
		if (Entry.Label.IsEmpty())
		{
			Menu.AddMenuSeparator();
			continue;
		}
		if (Entry.bHingeSubmenu)
		{
			Menu.AddSubMenu(Entry.Label, Entry.Tooltip,
							FNewMenuDelegate::CreateSP(this, &FTWContextEditorToolkit::BuildHingeDirectionMenu, Bone));
			continue;
		}
		// Copied because the entry table is a temporary that is gone once the menu is built, while
		// the action runs on a later click.
		const TFunction<void(FTWBoneRule&)> Edit = Entry.Edit;
		Menu.AddMenuEntry(Entry.Label, Entry.Tooltip, FSlateIcon(),
						  FUIAction(FExecuteAction::CreateLambda(
							  [this, Bone, Edit]
							  {
								  // A null Edit is passed on deliberately: SetJointType then
								  // removes the bone's own rule and adds none.
								  SetJointType(CharacterSettings, Bone, Edit);
								  if (GenerationDetailsView)
								  {
									  // The rules were changed outside the details panel, so it
									  // has to be told to rebuild its rows.
									  GenerationDetailsView->ForceRefresh();
								  }
							  })));
	}
}

void FTWContextEditorToolkit::BuildJointTypeMenu(FMenuBuilder& Menu, FName Bone)
{
	AddJointMenuEntries(Menu, Bone, TW::GetJointTypeMenuEntries());
}

// Opened by the hinge entry of the joint type table. Its own table has no hinge submenu entry, so
// the nesting ends here.
void FTWContextEditorToolkit::BuildHingeDirectionMenu(FMenuBuilder& Menu, FName Bone)
{
	AddJointMenuEntries(Menu, Bone, TW::GetHingeDirectionMenuEntries());
}

#undef LOCTEXT_NAMESPACE
