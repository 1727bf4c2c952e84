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

TSharedRef<ITableRow> FTWContextEditorToolkit::MakeTreeRow(TSharedPtr<FTWContextTreeItem> Item,
														   const TSharedRef<STableViewBase>& OwnerTable)
{
	const int32 Id = Item->Id;
	const FName Name = Item->Name;
	const bool bOrphaned = Item->bOrphaned;
	const EVisibility ButtonVisibility = Regions.Contains(Id) ? EVisibility::Visible : EVisibility::Collapsed;
	const EVisibility JointVisibility = IsSkeletal() ? EVisibility::HitTestInvisible : EVisibility::Collapsed;
	const auto HullFlag = [this, Id](bool FTWHullDef::*Flag)
	{
		const FTWHullDef* Hull = FindHull(Id);
		return Hull && Hull->*Flag;
	};
	const FButtonStyle* SimpleButton = &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("SimpleButton"));
	// clang-format off
	return SNew(STableRow<TSharedPtr<FTWContextTreeItem>>, OwnerTable)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(SButton)
					.ButtonStyle(SimpleButton)
					.Visibility(ButtonVisibility)
					.ToolTipText(LOCTEXT("RowVisibilityTip", "Show or hide this collision in the viewport."))
					.OnClicked_Lambda([this, Id, HullFlag]
					{
						SetRegionHidden(Id, !HullFlag(&FTWHullDef::bHidden));
						return FReply::Handled();
					})
					[
						SNew(SImage)
							.Image_Lambda([HullFlag]
							{
								return FAppStyle::GetBrush(HullFlag(&FTWHullDef::bHidden) ? TEXT("Icons.Hidden") : TEXT("Icons.Visible"));
							})
							.ColorAndOpacity_Lambda([HullFlag] { return TreeRowColor(!HullFlag(&FTWHullDef::bHidden)); })
					]
			]
			+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center)
			[
				SNew(STextBlock)
					.Text(FText::FromName(Name))
					.ColorAndOpacity_Lambda([this, Id, HullFlag]
					{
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
						return bOrphaned || HullFlag(&FTWHullDef::bStale) ? EVisibility::Visible : EVisibility::Collapsed;
					})
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(SButton)
					.ButtonStyle(SimpleButton)
					.Visibility(ButtonVisibility)
					.ToolTipText(LOCTEXT("RowLockTip", "Protect this bone or piece from painting, fitting and regeneration."))
					.OnClicked_Lambda([this, Id, HullFlag]
					{
						SetRegionLocked(Id, !HullFlag(&FTWHullDef::bLocked));
						return FReply::Handled();
					})
					[
						SNew(SImage)
							.Image_Lambda([HullFlag]
							{
								return FAppStyle::GetBrush(HullFlag(&FTWHullDef::bLocked) ? TEXT("Icons.Lock") : TEXT("Icons.Unlock"));
							})
							.ColorAndOpacity_Lambda([HullFlag] { return TreeRowColor(HullFlag(&FTWHullDef::bLocked)); })
					]
			]
		];
	// clang-format on
}

TSharedPtr<SWidget> FTWContextEditorToolkit::MakeTreeContextMenu()
{
	if (!Regions.Contains(SelectedRegionId))
		return nullptr;
	const FTWContextCommands& Commands = FTWContextCommands::Get();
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
	if (IsSkeletal() && CharacterSettings && Item)
	{
		const FName Bone = (*Item)->Name;
		Menu.BeginSection(TEXT("TWContextJoint"), LOCTEXT("JointSection", "Ragdoll"));
		Menu.AddSubMenu(LOCTEXT("JointType", "Joint Type"),
						LOCTEXT("JointTypeTip", "What this bone is when Generate Character makes bodies and joints. The "
												"choice is saved as a rule for this bone in Generation Settings > Bone Rules, "
												"where its limits can be edited."),
						FNewMenuDelegate::CreateSP(this, &FTWContextEditorToolkit::BuildJointTypeMenu, Bone));
		Menu.EndSection();
	}
	return Menu.MakeWidget();
}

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
		const TFunction<void(FTWBoneRule&)> Edit = Entry.Edit;
		Menu.AddMenuEntry(Entry.Label, Entry.Tooltip, FSlateIcon(),
						  FUIAction(FExecuteAction::CreateLambda(
							  [this, Bone, Edit]
							  {
								  SetJointType(CharacterSettings, Bone, Edit);
								  if (GenerationDetailsView)
									  GenerationDetailsView->ForceRefresh();
							  })));
	}
}

void FTWContextEditorToolkit::BuildJointTypeMenu(FMenuBuilder& Menu, FName Bone)
{
	AddJointMenuEntries(Menu, Bone, TW::GetJointTypeMenuEntries());
}

void FTWContextEditorToolkit::BuildHingeDirectionMenu(FMenuBuilder& Menu, FName Bone)
{
	AddJointMenuEntries(Menu, Bone, TW::GetHingeDirectionMenuEntries());
}

#undef LOCTEXT_NAMESPACE
