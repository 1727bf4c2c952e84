/*
 * Implements a dock tab: the header with label and close button, plus the content and callbacks it
 * carries. The tab keeps a weak link to its tab manager and an identifier, and asks the manager
 * about its stack, foreground state, activation and closing. Without a live manager it acts alone:
 * it counts as foreground, closes itself and cannot be dragged.
 */
#include "Widgets/Docking/SDockTab.h"

#include "Framework/Docking/DockingDragOperation.h"
#include "Framework/Docking/DockingStyle.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

void SDockTab::Construct(const FArguments& InArgs)
{
	// The content is only stored here. The child slot built below holds just the header.
	Content = InArgs._Content.Widget;
	TabLabel = InArgs._Label;
	ContentPadding = InArgs._ContentPadding;
	TabRole = InArgs._TabRole;
	OnTabClosed = InArgs._OnTabClosed;
	OnCanCloseTab = InArgs._OnCanCloseTab;
	// clang-format off
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage_Lambda([this]() { return IsForeground() ? TW::Docking::GetForegroundTabBrush() : TW::Docking::GetBackgroundTabBrush(); })
		.Padding(FMargin(8.0f, 3.0f, 4.0f, 3.0f))
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(STextBlock).Text_Lambda([this]() { return TabLabel.Get(); })
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(6.0f, 0.0f, 0.0f, 0.0f)
			[
				SNew(SButton)
				.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton"))
				.ContentPadding(FMargin(1.0f))
				.IsFocusable(false)
				.OnClicked_Lambda([this]() { RequestCloseTab(); return FReply::Handled(); })
				[
					SNew(SImage).Image(FAppStyle::GetBrush("Icons.X")).DesiredSizeOverride(FVector2D(10.0, 10.0))
				]
			]
		]
	];
	// clang-format on
}

TSharedPtr<SWindow> SDockTab::GetParentWindow() const
{
	const TSharedPtr<FTabManager> Manager = TabManager.Pin();
	return Manager.IsValid() ? Manager->GetOwnerWindow() : nullptr;
}

void SDockTab::ActivateInParent(ETabActivationCause)
{
	if (const TSharedPtr<FTabManager> Manager = TabManager.Pin())
	{
		// Activation is the manager's job, and the tab keeps no active flag. IsForeground asks the
		// manager again each time the header brush is needed.
		Manager->BringToFront(SharedThis(this));
	}
}

bool SDockTab::IsForeground() const
{
	const TSharedPtr<FTabManager> Manager = TabManager.Pin();
	if (!Manager.IsValid())
	{
		return true;
	}
	const TSharedPtr<FTabManager::FStack> Stack = Manager->FindStackOf(LayoutIdentifier);
	// A manager that cannot find a stack for this identifier makes the tab background, unlike
	// having no manager at all.
	return Stack.IsValid() && Manager->GetForegroundTab(*Stack).Get() == this;
}

bool SDockTab::RequestCloseTab()
{
	const TSharedPtr<FTabManager> Manager = TabManager.Pin();
	if (!Manager.IsValid())
	{
		// Alone, the tab must do both steps itself: ask whether it may close, then notify. With a
		// manager the whole decision goes to CloseTab, and its result is returned.
		if (!CanCloseTab())
		{
			return false;
		}
		NotifyClosed();
		return true;
	}
	return Manager->CloseTab(SharedThis(this));
}

FReply SDockTab::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	ActivateInParent(ETabActivationCause::UserClickedOnTab);
	// The press activates the tab at once and also arms drag detection. OnDragDetected follows
	// only if the pointer moves far enough with the button held.
	return FReply::Handled().DetectDrag(SharedThis(this), EKeys::LeftMouseButton);
}

FReply SDockTab::OnDragDetected(const FGeometry&, const FPointerEvent&)
{
	if (!TabManager.IsValid())
	{
		return FReply::Unhandled();
	}
	return FReply::Handled().BeginDragDrop(MakeShared<FDockingDragOperation>(SharedThis(this)));
}

// Links the tab to its manager. The identifier must match the one in the manager's layout, since
// IsForeground uses it to find the stack.
void SDockTab::SetTabManagerAndId(const TSharedRef<FTabManager>& InTabManager, const FTabId& InLayoutIdentifier)
{
	TabManager = InTabManager;
	LayoutIdentifier = InLayoutIdentifier;
}

void SDockTab::NotifyClosed()
{
	// Copy: the callback may drop the last reference to the tab's owner.
	const FOnTabClosedCallback Callback = OnTabClosed;
	Callback.ExecuteIfBound(SharedThis(this));
}
