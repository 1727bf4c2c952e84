// A tool tip: text (or other content) on a dark border, shown by the application beside the pointer.
#pragma once

#include "Widgets/IToolTip.h"
#include "Widgets/SCompoundWidget.h"

class SLATE_API SToolTip : public SCompoundWidget, public IToolTip
{
public:
	SLATE_BEGIN_ARGS(SToolTip) {}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	virtual TSharedRef<SWidget> AsWidget() override { return AsShared(); }
	virtual TSharedRef<SWidget> GetContentWidget() override { return ChildSlot.GetWidget(); }
	// Empty when it has no content widget and its text is empty.
	virtual bool IsEmpty() const override;
	FText GetTextTooltip() const { return TextContent.Get(); }

private:
	TAttribute<FText> TextContent;
	bool bHasWidgetContent = false;
};
