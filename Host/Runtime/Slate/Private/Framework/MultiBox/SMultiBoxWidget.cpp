/*
 * Turns an FMultiBox into widgets and manages the menus opened from it. Construct picks one of
 * three layouts: a column for menus, wrapping rows for uniform toolbars, and a clipping row with a
 * wrap button for the rest. Menu entries call back into this widget when they are hovered, clicked
 * or executed. It tracks at most one open submenu, held by weak handles to its menu and widget and
 * by the block it belongs to; each submenu is again such a widget, which makes the chain that
 * CloseSubMenu walks.
 */
#include "Framework/MultiBox/SMultiBoxWidget.h"

#include "Brushes/SlateColorBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/SMenuEntryBlock.h"
#include "Framework/MultiBox/SToolBarButtonBlock.h"
#include "SClippingHorizontalBox.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSeparator.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
const FSlateColorBrush MenuBackground(FLinearColor(0.0595f, 0.0595f, 0.0595f, 1.0f));
const FSlateColorBrush ToolBarBackground(FLinearColor(0.0242f, 0.0242f, 0.0242f, 1.0f));
const FLinearColor HeadingColor(0.4f, 0.4f, 0.4f, 1.0f);
// [slate units] space left of the labels of heading and widget rows, where entries show their check mark and icon.
constexpr float MenuIndent = 8.0f;
} // namespace

void SMultiBoxWidget::Construct(const FArguments& InArgs)
{
	check(InArgs._MultiBox.IsValid());
	MultiBox = InArgs._MultiBox;
	if (MultiBox->IsMenu())
	{
		TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
		for (const TSharedRef<const FMultiBlock>& Block : MultiBox->GetBlocks())
		{
			Column->AddSlot().AutoHeight()[MakeBlockWidget(Block)];
		}
		ChildSlot[SNew(SBorder).BorderImage(&MenuBackground).Padding(FMargin(0.0f, 4.0f))[Column]];
		return;
	}
	if (MultiBox->GetType() == EMultiBoxType::UniformToolBar)
	{
		TSharedRef<SWrapBox> Rows = SNew(SWrapBox).UseAllottedSize(true);
		for (const TSharedRef<const FMultiBlock>& Block : MultiBox->GetBlocks())
		{
			Rows->AddSlot()[MakeBlockWidget(Block)];
		}
		ChildSlot[SNew(SBorder).BorderImage(&ToolBarBackground).Padding(FMargin(2.0f))[Rows]];
		return;
	}
	TSharedRef<SClippingHorizontalBox> Row = SNew(SClippingHorizontalBox);
	for (const TSharedRef<const FMultiBlock>& Block : MultiBox->GetBlocks())
	{
		// Every block gets a slot, even one whose widget is empty or collapsed, so slot indices
		// equal block indices. GetClippedBlocks relies on this.
		Row->AddSlot()[MakeBlockWidget(Block)];
	}
	// This widget owns the button, so a strong reference in the button's click handler would form
	// a cycle and keep both alive.
	const TWeakPtr<SMultiBoxWidget> Weak = SharedThis(this);
	WrapButton = SNew(SButton)
					 .ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton"))
					 .ToolTipText(NSLOCTEXT("MultiBox", "WrapButtonTip", "More entries"))
					 .OnClicked_Lambda(
						 [Weak]
						 {
							 if (const TSharedPtr<SMultiBoxWidget> Pinned = Weak.Pin())
								 Pinned->OpenWrapMenu();
							 return FReply::Handled();
						 })[SNew(SImage).Image(FAppStyle::GetBrush("Icons.ChevronRight"))];
	// Must follow the loop, since the row accepts no further blocks once it has the button.
	Row->AddWrapButton(WrapButton.ToSharedRef());
	ClippingRow = Row;
	ChildSlot[SNew(SBorder).BorderImage(&ToolBarBackground).Padding(FMargin(2.0f))[Row]];
}

TArray<TSharedRef<const FMultiBlock>> SMultiBoxWidget::GetClippedBlocks() const
{
	TArray<TSharedRef<const FMultiBlock>> Clipped;
	// Only the clipping layout sets ClippingRow; menus and uniform toolbars therefore report no
	// clipped blocks.
	const int32 First = ClippingRow ? ClippingRow->GetFirstClippedIndex() : INDEX_NONE;
	if (First == INDEX_NONE)
	{
		return Clipped;
	}
	const TArray<TSharedRef<const FMultiBlock>>& Blocks = MultiBox->GetBlocks();
	// The row stops at the first block that does not fit, so everything from there on is clipped:
	// index 3 of 6 blocks gives 3, 4 and 5, less those that are invisible.
	for (int32 Index = First; Index < Blocks.Num(); ++Index)
	{
		if (Blocks[Index]->IsVisible())
		{
			Clipped.Add(Blocks[Index]);
		}
	}
	return Clipped;
}

TSharedRef<SWidget> SMultiBoxWidget::MakeWrapMenu() const
{
	// The entries the row left out, as a menu: buttons run their action, combo buttons open their menu as a submenu.
	FMenuBuilder Menu(true, nullptr, MultiBox->Extender, false, MultiBox->StyleSet ? MultiBox->StyleSet : &FAppStyle::Get());
	// The menu is made anew at each opening, so it matches the latest arrangement of the row. No
	// command list is needed for the builder, because the entries call the blocks, which hold
	// their own lists.
	for (const TSharedRef<const FMultiBlock>& Block : GetClippedBlocks())
	{
		if (Block->Type == EMultiBlockType::Separator)
		{
			Menu.AddMenuSeparator();
			continue;
		}
		if (Block->Type == EMultiBlockType::ToolBarComboButton)
		{
			// Copied so that the submenu can run it later without holding the block. An unbound
			// delegate leaves the submenu empty.
			const FOnGetContent Content = Block->ComboContent;
			Menu.AddSubMenu(Block->GetLabel(), Block->GetToolTip(),
							FNewMenuDelegate::CreateLambda(
								[Content](FMenuBuilder& SubMenu)
								{
									if (Content.IsBound())
										SubMenu.AddWidget(Content.Execute(), FText(), true);
								}),
							false, Block->GetIcon());
			continue;
		}
		// Headings and custom widgets get no entry in the wrap menu.
		if (Block->Type != EMultiBlockType::ToolBarButton && Block->Type != EMultiBlockType::MenuEntry)
		{
			continue;
		}
		// Routing through the block keeps one path for both kinds of action, command or direct,
		// and evaluates the state when it is asked for.
		const FUIAction Action(FExecuteAction::CreateLambda([Block] { Block->Execute(); }),
							   FCanExecuteAction::CreateLambda([Block] { return Block->CanExecute(); }),
							   FIsActionChecked::CreateLambda([Block] { return Block->GetCheckState() == ECheckBoxState::Checked; }));
		Menu.AddMenuEntry(TAttribute<FText>::CreateLambda([Block] { return Block->GetLabel(); }),
						  TAttribute<FText>::CreateLambda([Block] { return Block->GetToolTip(); }), Block->GetIcon(), Action,
						  NAME_None, Block->UserInterfaceActionType);
	}
	return Menu.MakeWidget();
}

void SMultiBoxWidget::OpenWrapMenu()
{
	if (!WrapButton || !FSlateApplication::IsInitialized())
	{
		return;
	}
	FSlateApplication& App = FSlateApplication::Get();
	FWidgetPath Path;
	App.FindPathToWidget(WrapButton.ToSharedRef(), Path);
	// Without a path to the button, the geometry from its last layout is used to place the menu
	// under its lower left corner.
	const FSlateRect Rect = Path.IsValid() ? Path.GetLastWidget().Geometry.GetLayoutBoundingRect()
										   : WrapButton->GetCachedGeometry().GetLayoutBoundingRect();
	App.PushMenu(WrapButton.ToSharedRef(), Path, MakeWrapMenu(), FVector2D(Rect.Left, Rect.Bottom),
				 FPopupTransitionEffect(FPopupTransitionEffect::ComboButton));
}

// Maps a block to its widget, with the box deciding between the menu and toolbar form of the same
// type: a separator is a horizontal line in a menu and a vertical one in a toolbar, and a menu
// entry becomes a button outside menus.
TSharedRef<SWidget> SMultiBoxWidget::MakeBlockWidget(const TSharedRef<const FMultiBlock>& Block)
{
	const bool bMenu = MultiBox->IsMenu();
	switch (Block->Type)
	{
	case EMultiBlockType::Heading:
		return SNew(SBox).Padding(FMargin(MenuIndent, 4.0f, 8.0f, 2.0f))[SNew(STextBlock)
																			  .Text(Block->Label)
																			  .Font(FCoreStyle::GetDefaultFontStyle("Bold", 8))
																			  .ColorAndOpacity(FSlateColor(HeadingColor))];
	case EMultiBlockType::Separator:
		return bMenu ? SNew(SBox).Padding(FMargin(0.0f, 3.0f))[SNew(SSeparator).Orientation(Orient_Horizontal)]
					 : SNew(SBox).Padding(FMargin(3.0f, 2.0f))[SNew(SSeparator).Orientation(Orient_Vertical)];
	case EMultiBlockType::MenuEntry:
		if (bMenu)
		{
			return SNew(SMenuEntryBlock, Block, SharedThis(this));
		}
		return SNew(SToolBarButtonBlock, Block, SharedThis(this));
	case EMultiBlockType::ToolBarButton:
	case EMultiBlockType::ToolBarComboButton:
		return SNew(SToolBarButtonBlock, Block, SharedThis(this));
	case EMultiBlockType::Widget:
	{
		check(Block->Widget.IsValid());
		// Read once here, so a label attribute that changes later does not update the row. The
		// heading above passes the attribute itself and does follow changes.
		const FText Label = Block->Label.Get();
		if (!bMenu)
		{
			return SNew(SBox).Padding(MultiBox->StyleSet->GetMargin(MultiBox->StyleName, ".SToolBarButtonBlock.Padding"))[Block->Widget.ToSharedRef()];
		}
		TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
		if (!Label.IsEmpty())
		{
			Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(0.0f, 0.0f, 6.0f, 0.0f))[SNew(STextBlock).Text(Label)];
		}
		Row->AddSlot().FillWidth(1.0f).VAlign(VAlign_Center)[Block->Widget.ToSharedRef()];
		Row->SetToolTipText(Block->ToolTip);
		return SNew(SBox).Padding(FMargin(Block->bNoIndent ? 0.0f : MenuIndent, 2.0f, 8.0f, 2.0f))[Row];
	}
	case EMultiBlockType::None:
		break;
	}
	// An empty placeholder, so the caller still has a widget for the block's slot.
	return SNullWidget::NullWidget;
}

void SMultiBoxWidget::OpenSubMenu(const TSharedRef<const FMultiBlock>& Block, const TSharedRef<SWidget>& EntryWidget)
{
	// Hover events can arrive repeatedly for the same entry; leaving early keeps its open submenu
	// from being rebuilt.
	if (IsSubMenuOpen(*Block) || !Block->IsSubMenu() || !FSlateApplication::IsInitialized())
	{
		return;
	}
	// Must come before the three tracking members are overwritten below, or the previous submenu
	// could no longer be reached to dismiss it.
	CloseSubMenu();
	// Uses the block's own command list, so entries in the submenu start from the list that was in
	// force when their parent entry was added.
	FMenuBuilder SubMenuBuilder(Block->bSubMenuClosesWindowAfterSelection, Block->CommandList, MultiBox->Extender, false, MultiBox->StyleSet);
	Block->SubMenu.Execute(SubMenuBuilder);
	const TSharedRef<SWidget> Content = SubMenuBuilder.MakeWidget();

	FSlateApplication& App = FSlateApplication::Get();
	FWidgetPath Path;
	App.FindPathToWidget(EntryWidget, Path);
	const FSlateRect Rect = Path.IsValid() ? Path.GetLastWidget().Geometry.GetLayoutBoundingRect()
										   : EntryWidget->GetCachedGeometry().GetLayoutBoundingRect();
	OpenSubMenuHandle = App.PushMenu(EntryWidget, Path, Content, FVector2D(Rect.Right, Rect.Top),
									 FPopupTransitionEffect(FPopupTransitionEffect::SubMenu), false);
	// The cast holds because FMultiBoxBuilder::MakeWidget creates an SMultiBoxWidget.
	OpenSubMenuWidget = StaticCastSharedRef<SMultiBoxWidget>(Content);
	// The address only identifies the block in IsSubMenuOpen and is not dereferenced.
	OpenSubMenuBlock = &Block.Get();
}

void SMultiBoxWidget::CloseSubMenu()
{
	if (const TSharedPtr<SMultiBoxWidget> Child = OpenSubMenuWidget.Pin())
	{
		// Closes nested submenus first, from the deepest outwards, before this level's menu is
		// dismissed. With nothing open, the whole call has no effect.
		Child->CloseSubMenu();
	}
	if (const TSharedPtr<IMenu> Menu = OpenSubMenuHandle.Pin())
	{
		Menu->Dismiss();
	}
	OpenSubMenuHandle.Reset();
	OpenSubMenuWidget.Reset();
	OpenSubMenuBlock = nullptr;
}

bool SMultiBoxWidget::IsSubMenuOpen(const FMultiBlock& Block) const
{
	if (OpenSubMenuBlock != &Block || !FSlateApplication::IsInitialized())
	{
		return false;
	}
	const TSharedPtr<IMenu> Menu = OpenSubMenuHandle.Pin();
	// A menu can be dismissed without CloseSubMenu being called, for example through
	// DismissAllMenus, which leaves the tracked block set. Only a window that is still in the
	// application's list counts as open.
	return Menu.IsValid() && FSlateApplication::Get().GetMenuWindows().Contains(Menu->GetOwnedWindow().ToSharedRef());
}

void SMultiBoxWidget::OnEntryExecuted()
{
	// Boxes created with the flag off, such as toolbars, leave open menus alone; otherwise the
	// whole stack closes, not just this level.
	if (MultiBox->ShouldCloseWindowAfterMenuSelection() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().DismissAllMenus();
	}
}

void SMultiBoxWidget::OnEntryHovered(const TSharedRef<const FMultiBlock>& Block, const TSharedRef<SWidget>& EntryWidget)
{
	// Hovering an entry that opens on hover replaces whatever submenu is open. Any other entry
	// closes the open submenu, unless it is the entry's own, opened by a click, which stays.
	if (Block->IsSubMenu() && !Block->bOpenSubMenuOnClick)
	{
		OpenSubMenu(Block, EntryWidget);
	}
	else if (!IsSubMenuOpen(*Block))
	{
		CloseSubMenu();
	}
}

FReply SMultiBoxWidget::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// Escape closes all open menus at once, not only the innermost. In toolbars the key is left
	// unhandled, so that other widgets can receive it.
	if (MultiBox->IsMenu() && InKeyEvent.GetKey() == EKeys::Escape && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().DismissAllMenus();
		return FReply::Handled();
	}
	return FReply::Unhandled();
}
