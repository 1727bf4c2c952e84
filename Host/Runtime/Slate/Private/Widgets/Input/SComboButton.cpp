/*
 * Implements a button that opens a menu below itself. The inner button's click flips the state
 * through SetIsOpen, which pushes or dismisses a menu with the application and reports the change.
 * Whether the menu is open is not stored as a flag but looked up among the application's menu
 * windows.
 */
#include "Widgets/Input/SComboButton.h"

#include "Framework/Application/SlateApplication.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/SBoxPanel.h"

void SComboButton::Construct(const FArguments& InArgs)
{
	OnGetMenuContent = InArgs._OnGetMenuContent;
	OnMenuOpenChanged = InArgs._OnMenuOpenChanged;
	if (InArgs._MenuContent.Widget != SNullWidget::NullWidget)
	{
		MenuContent = InArgs._MenuContent.Widget;
	}
	TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center)[InArgs._ButtonContent.Widget];
	if (InArgs._HasDownArrow)
	{
		Row->AddSlot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(4.0f, 0.0f, 0.0f, 0.0f)[SNew(SImage).Image(FAppStyle::GetBrush("ComboButton.Arrow"))];
	}
	ChildSlot[SAssignNew(Button, SButton)
				  .ButtonStyle(InArgs._ButtonStyle)
				  .ContentPadding(InArgs._ContentPadding)
				  .OnClicked(this, &SComboButton::OnButtonClicked)[Row]];
}

bool SComboButton::IsOpen() const
{
	// A live OpenMenu is not enough: its window must still be among the open menus, so a menu the
	// application closed by itself reads as closed.
	return OpenMenu.IsValid() && FSlateApplication::IsInitialized() &&
		   FSlateApplication::Get().GetMenuWindows().Contains(OpenMenu.Pin()->GetOwnedWindow().ToSharedRef());
}

void SComboButton::SetIsOpen(bool bInIsOpen)
{
	if (bInIsOpen == IsOpen() || !FSlateApplication::IsInitialized())
	{
		return;
	}
	if (!bInIsOpen)
	{
		OpenMenu.Pin()->Dismiss();
		// Cleared before the callback, so a handler that calls IsOpen already sees the closed
		// state.
		OpenMenu.Reset();
		OnMenuOpenChanged.ExecuteIfBound(false);
		return;
	}
	// The delegate takes precedence over fixed content and runs on each opening, so a menu can
	// reflect current data.
	const TSharedRef<SWidget> Content = OnGetMenuContent.IsBound() ? OnGetMenuContent.Execute()
										: MenuContent.IsValid()	   ? MenuContent.ToSharedRef()
																   : SNullWidget::NullWidget;
	FWidgetPath Path;
	FSlateApplication& App = FSlateApplication::Get();
	App.FindPathToWidget(AsShared(), Path);
	// Without a path to this widget, the geometry from the last layout has to do. The menu's top
	// left corner goes to the button's bottom left.
	const FSlateRect Rect = Path.IsValid() ? Path.GetLastWidget().Geometry.GetLayoutBoundingRect() : GetCachedGeometry().GetLayoutBoundingRect();
	OpenMenu = App.PushMenu(AsShared(), Path, Content, FVector2D(Rect.Left, Rect.Bottom), FPopupTransitionEffect(FPopupTransitionEffect::ComboButton));
	OnMenuOpenChanged.ExecuteIfBound(true);
}

FReply SComboButton::OnButtonClicked()
{
	SetIsOpen(!IsOpen());
	return FReply::Handled();
}
