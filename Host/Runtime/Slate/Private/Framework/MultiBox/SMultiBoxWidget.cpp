#include "Framework/MultiBox/SMultiBoxWidget.h"

#include "Brushes/SlateColorBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/SMenuEntryBlock.h"
#include "Framework/MultiBox/SToolBarButtonBlock.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSeparator.h"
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
	TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
	for (const TSharedRef<const FMultiBlock>& Block : MultiBox->GetBlocks())
	{
		Row->AddSlot().AutoWidth().VAlign(VAlign_Center)[MakeBlockWidget(Block)];
	}
	ChildSlot[SNew(SBorder).BorderImage(&ToolBarBackground).Padding(FMargin(2.0f))[Row]];
}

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
	return SNullWidget::NullWidget;
}

void SMultiBoxWidget::OpenSubMenu(const TSharedRef<const FMultiBlock>& Block, const TSharedRef<SWidget>& EntryWidget)
{
	if (IsSubMenuOpen(*Block) || !Block->IsSubMenu() || !FSlateApplication::IsInitialized())
	{
		return;
	}
	CloseSubMenu();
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
	OpenSubMenuWidget = StaticCastSharedRef<SMultiBoxWidget>(Content);
	OpenSubMenuBlock = &Block.Get();
}

void SMultiBoxWidget::CloseSubMenu()
{
	if (const TSharedPtr<SMultiBoxWidget> Child = OpenSubMenuWidget.Pin())
	{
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
	return Menu.IsValid() && FSlateApplication::Get().GetMenuWindows().Contains(Menu->GetOwnedWindow().ToSharedRef());
}

void SMultiBoxWidget::OnEntryExecuted()
{
	if (MultiBox->ShouldCloseWindowAfterMenuSelection() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().DismissAllMenus();
	}
}

void SMultiBoxWidget::OnEntryHovered(const TSharedRef<const FMultiBlock>& Block, const TSharedRef<SWidget>& EntryWidget)
{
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
	if (MultiBox->IsMenu() && InKeyEvent.GetKey() == EKeys::Escape && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().DismissAllMenus();
		return FReply::Handled();
	}
	return FReply::Unhandled();
}
