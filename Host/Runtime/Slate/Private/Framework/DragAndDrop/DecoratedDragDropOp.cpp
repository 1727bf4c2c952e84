/*
 * Builds the default widget for a decorated drag: a bordered row with an icon on the left and a
 * text beside it.
 */
#include "Framework/DragAndDrop/DecoratedDragDropOp.h"

#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

// The lambdas read the Current members whenever the attributes are evaluated, so a changed icon,
// colour or text needs no new widget. They hold a plain this pointer, so the operation must
// outlive the widget.
TSharedPtr<SWidget> FDecoratedDragDropOp::GetDefaultDecorator() const
{
	// clang-format off
	return SNew(SBorder).BorderImage(FAppStyle::GetBrush("Graph.ConnectorFeedback.Border")).Padding(FMargin(6.0f, 3.0f))
	[
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 4.0f, 0.0f)
		[
			SNew(SImage)
				.Image_Lambda([this] { return CurrentIconBrush; })
				.ColorAndOpacity_Lambda([this] { return FSlateColor(CurrentIconColorAndOpacity); })
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			SNew(STextBlock).Text_Lambda([this] { return CurrentHoverText; })
		]
	];
	// clang-format on
}
