/*
 * Shows either the given widget or, without one, a text block in a bordered box; a tooltip counts
 * as empty only when it has neither widget nor text.
 */
#include "Widgets/SToolTip.h"

#include "Widgets/Layout/SBorder.h"
#include "Widgets/Text/STextBlock.h"

void SToolTip::Construct(const FArguments& InArgs)
{
	TextContent = InArgs._Text;
	bHasWidgetContent = InArgs._Content.Widget != SNullWidget::NullWidget;
	TSharedRef<SWidget> Content = bHasWidgetContent ? InArgs._Content.Widget
													: StaticCastSharedRef<SWidget>(SNew(STextBlock).Text(TextContent).WrapTextAt(400.0f));
	ChildSlot[SNew(SBorder).Padding(FMargin(8.0f, 4.0f))[Content]];
}

bool SToolTip::IsEmpty() const
{
	return !bHasWidgetContent && TextContent.Get().IsEmpty();
}
