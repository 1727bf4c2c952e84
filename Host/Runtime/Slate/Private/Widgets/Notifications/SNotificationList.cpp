/*
 * Shows the notification manager's active items as a vertical stack of rows and keeps it in step
 * by polling on every tick. Refresh compares the active items with ShownItems and rebuilds the
 * stack just when they differ, calling MakeRow for items that have no row yet. ShownItems and
 * RowWidgets are parallel arrays: the same index gives an item and its widget. Rows read changing
 * data through weak pointers, so text, state and opacity follow the item without a rebuild.
 */
#include "Widgets/Notifications/SNotificationList.h"

#include "Brushes/SlateRoundedBoxBrush.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Images/SThrobber.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// The brush is handed out by address, so it is static and shared by the rows.
const FSlateBrush* GetItemBrush()
{
	static const FSlateRoundedBoxBrush Brush(FLinearColor(0.0382f, 0.0382f, 0.0382f, 1.0f), 4.0f,
											 FLinearColor(0.0742f, 0.0742f, 0.0742f, 1.0f), 1.0f);
	return &Brush;
}

// One notification: faded by the item's opacity (children of a compound widget are tinted by its colour).
class SNotificationRow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNotificationRow) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<SNotificationItem>& InItem)
	{
		// A weak pointer keeps the row from extending the item's life; once the item is gone the
		// row turns fully transparent.
		const TWeakPtr<SNotificationItem> WeakItem = InItem;
		SetColorAndOpacity(TAttribute<FLinearColor>::CreateLambda(
			[WeakItem]()
			{
				const TSharedPtr<SNotificationItem> Item = WeakItem.Pin();
				return FLinearColor(1.0f, 1.0f, 1.0f, Item.IsValid() ? Item->GetOpacity() : 0.0f);
			}));
		ChildSlot[InArgs._Content.Widget];
	}
};
} // namespace

void SNotificationList::Construct(const FArguments&)
{
	ChildSlot[SAssignNew(Rows, SVerticalBox)];
	// Runs after Rows is assigned, since Refresh fills it, and shows current items without waiting
	// for the first tick.
	Refresh();
}

void SNotificationList::Tick(const FGeometry&, const double, const float)
{
	Refresh();
}

void SNotificationList::Refresh()
{
	TArray<TSharedRef<SNotificationItem>> Items;
	FSlateNotificationManager::Get().GetActiveNotifications(Items);
	// Leaving the rows alone when nothing changed avoids refilling the box on each tick. Order
	// counts as well, so reordered items go on to the rebuild.
	if (Items == ShownItems)
	{
		return;
	}
	TArray<TSharedRef<SWidget>> NewRows;
	for (const TSharedRef<SNotificationItem>& Item : Items)
	{
		// Existing rows are reused so that their widgets keep their state. If A and B were shown
		// and B and C are active now, B is found at 1 and takes RowWidgets[1], while C gets a new
		// row. The index refers to the old arrays, so both must stay untouched until this loop is
		// done.
		const int32 Existing = ShownItems.IndexOfByKey(Item);
		NewRows.Add(Existing != INDEX_NONE ? RowWidgets[Existing] : MakeRow(Item));
	}
	ShownItems = Items;
	RowWidgets = NewRows;
	Rows->ClearChildren();
	for (const TSharedRef<SWidget>& Row : RowWidgets)
	{
		Rows->AddSlot().AutoHeight().Padding(0.0f, 0.0f, 0.0f, 4.0f)[Row];
	}
}

// Answers from the last refresh, so an item added since then gives null.
TSharedPtr<SWidget> SNotificationList::FindRowFor(const TSharedRef<SNotificationItem>& Item) const
{
	const int32 Index = ShownItems.IndexOfByKey(Item);
	return Index != INDEX_NONE ? TSharedPtr<SWidget>(RowWidgets[Index]) : nullptr;
}

// Builds the widget tree for one item. The button list, image, width, font size and icon flags,
// and whether there is a hyperlink, are read once here; a reused row does not pick up later
// changes to them. The item's own texts, its completion state and button visibility are read
// through the lambdas.
TSharedRef<SWidget> SNotificationList::MakeRow(const TSharedRef<SNotificationItem>& Item) const
{
	const TWeakPtr<SNotificationItem> WeakItem = Item;
	// Copied into the icon lambdas below; an expired item reports CS_None, which hides the
	// throbber and both result icons.
	auto State = [WeakItem]()
	{
		const TSharedPtr<SNotificationItem> Pinned = WeakItem.Pin();
		return Pinned.IsValid() ? Pinned->GetCompletionState() : SNotificationItem::CS_None;
	};
	const bool bThrobber = Item->UsesThrobber();
	const bool bSuccessFail = Item->UsesSuccessFailIcons();
	const FSlateBrush* Image = Item->GetImage();

	TSharedRef<SHorizontalBox> Buttons = SNew(SHorizontalBox);
	for (int32 Index = 0; Index < Item->GetButtons().Num(); ++Index)
	{
		const FNotificationButtonInfo& Button = Item->GetButtons()[Index];
		Buttons->AddSlot().AutoWidth().Padding(0.0f, 0.0f, 4.0f,
											   0.0f)[SNew(SButton)
														 .Text(Button.Text)
														 .ToolTipText(Button.ToolTip)
														 .Visibility_Lambda(
															 [WeakItem, Index]()
															 {
																 // The button is identified by its index in the
																 // item's list, so that order must hold while the row
																 // is in use.
																 const TSharedPtr<SNotificationItem> Pinned = WeakItem.Pin();
																 return Pinned.IsValid() ? Pinned->GetButtonVisibility(Index)
																						 : EVisibility::Collapsed;
															 })
														 .OnClicked_Lambda(
															 [WeakItem, Index]()
															 {
																 // The click counts as handled even if the item has
																 // expired.
																 if (const TSharedPtr<SNotificationItem> Pinned = WeakItem.Pin())
																	 Pinned->ClickButton(Index);
																 return FReply::Handled();
															 })];
	}
	const FSlateFontInfo TextFont = FCoreStyle::GetDefaultFontStyle("Bold", Item->UsesLargeFont() ? 12.0f : 9.0f);
	// clang-format off
	return SNew(SNotificationRow, Item)
	[
		SNew(SBox).WidthOverride(Item->GetWidthOverride().IsSet() ? FOptionalSize(Item->GetWidthOverride().GetValue()) : FOptionalSize())
		[
			SNew(SBorder).BorderImage(GetItemBrush()).Padding(FMargin(10.0f, 8.0f))
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 8.0f, 0.0f)
				[
					SNew(SOverlay)
					+ SOverlay::Slot()
					[
						SNew(SImage).Image(Image).Visibility_Lambda([=]()
						{
							const SNotificationItem::ECompletionState S = State();
							// The icons share one overlay, so the image gives way when a state
							// icon takes its place. With bThrobber set and bSuccessFail not, a
							// pending item shows the throbber, and the image comes back on
							// success.
							const bool bStateIcon = (bThrobber && S == SNotificationItem::CS_Pending) ||
													(bSuccessFail && (S == SNotificationItem::CS_Success || S == SNotificationItem::CS_Fail));
							return Image && !bStateIcon ? EVisibility::Visible : EVisibility::Collapsed;
						})
					]
					+ SOverlay::Slot()
					[
						SNew(SThrobber).Visibility_Lambda([=]() { return bThrobber && State() == SNotificationItem::CS_Pending ? EVisibility::Visible : EVisibility::Collapsed; })
					]
					+ SOverlay::Slot()
					[
						SNew(SImage).Image(FAppStyle::GetBrush("Icons.SuccessWithColor"))
						.Visibility_Lambda([=]() { return bSuccessFail && State() == SNotificationItem::CS_Success ? EVisibility::Visible : EVisibility::Collapsed; })
					]
					+ SOverlay::Slot()
					[
						SNew(SImage).Image(FAppStyle::GetBrush("Icons.ErrorWithColor"))
						.Visibility_Lambda([=]() { return bSuccessFail && State() == SNotificationItem::CS_Fail ? EVisibility::Visible : EVisibility::Collapsed; })
					]
				]
				+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center)
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot().AutoHeight()
					[
						SNew(STextBlock).Font(TextFont).AutoWrapText(true)
						.Text_Lambda([WeakItem]() { const TSharedPtr<SNotificationItem> P = WeakItem.Pin(); return P.IsValid() ? P->GetText() : FText(); })
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 2.0f, 0.0f, 0.0f)
					[
						SNew(STextBlock).AutoWrapText(true)
						.Text_Lambda([WeakItem]() { const TSharedPtr<SNotificationItem> P = WeakItem.Pin(); return P.IsValid() ? P->GetSubText() : FText(); })
						.Visibility_Lambda([WeakItem]() { const TSharedPtr<SNotificationItem> P = WeakItem.Pin(); return P.IsValid() && !P->GetSubText().IsEmpty() ? EVisibility::Visible : EVisibility::Collapsed; })
					]
					+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left).Padding(0.0f, 2.0f, 0.0f, 0.0f)
					[
						SNew(SButton)
						.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton"))
						.ContentPadding(FMargin(0.0f))
						.Visibility(Item->HasHyperlink() ? EVisibility::Visible : EVisibility::Collapsed)
						.OnClicked_Lambda([WeakItem]() { if (const TSharedPtr<SNotificationItem> P = WeakItem.Pin()) P->ClickHyperlink(); return FReply::Handled(); })
						[
							SNew(STextBlock).ColorAndOpacity(FLinearColor(0.2f, 0.45f, 1.0f))
							.Text_Lambda([WeakItem]() { const TSharedPtr<SNotificationItem> P = WeakItem.Pin(); return P.IsValid() ? P->GetHyperlinkText() : FText(); })
						]
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 4.0f, 0.0f, 0.0f)
					[
						Buttons
					]
				]
			]
		]
	];
	// clang-format on
}
