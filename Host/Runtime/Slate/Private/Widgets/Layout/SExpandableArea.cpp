/*
 * Builds a clickable header over a body that one flag shows or hides. The arrow image and the
 * body's visibility read that flag through lambdas, so changing it is enough and no widget is
 * rebuilt. Header clicks go through the same setter as calls from code.
 */
#include "Widgets/Layout/SExpandableArea.h"

#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

void SExpandableArea::Construct(const FArguments& InArgs)
{
	bAreaCollapsed = InArgs._InitiallyCollapsed;
	OnAreaExpansionChanged = InArgs._OnAreaExpansionChanged;
	TSharedRef<SWidget> Header = InArgs._HeaderContent.Widget;
	if (Header == SNullWidget::NullWidget)
	{
		Header = SNew(STextBlock).Text(InArgs._AreaTitle);
	}
	// clang-format off
	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()
		[
			SNew(SButton).ButtonStyle(FAppStyle::Get(), "SimpleButton").OnClicked(this, &SExpandableArea::OnHeaderClicked)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().Padding(0.0f, 0.0f, 4.0f, 0.0f)
				[
					SNew(SImage).Image_Lambda([this] { return FAppStyle::GetBrush(bAreaCollapsed ? "TreeArrow_Collapsed" : "TreeArrow_Expanded"); })
				]
				+ SHorizontalBox::Slot().FillWidth(1.0f)[Header]
			]
		]
		+ SVerticalBox::Slot().AutoHeight()
		[
			SNew(SBorder).Padding(InArgs._Padding).Visibility_Lambda([this] { return bAreaCollapsed ? EVisibility::Collapsed : EVisibility::Visible; })
			[
				InArgs._BodyContent.Widget
			]
		]
	];
	// clang-format on
}

void SExpandableArea::SetExpanded(bool bExpanded)
{
	// Asking for the current state returns early, so the delegate fires only on a real change.
	if (bAreaCollapsed == !bExpanded)
	{
		return;
	}
	// Stored before the delegate runs, so a handler that queries the area sees the new state.
	bAreaCollapsed = !bExpanded;
	OnAreaExpansionChanged.ExecuteIfBound(bExpanded);
}

FReply SExpandableArea::OnHeaderClicked()
{
	// The collapsed flag equals the wanted expanded state, which makes this a toggle.
	SetExpanded(bAreaCollapsed);
	return FReply::Handled();
}
