/*
 * Provides the shared empty widget, which takes no space and draws nothing, and the shared child
 * list for widgets that have no children.
 */
#include "Widgets/SNullWidget.h"

#include "Widgets/SLeafWidget.h"

namespace
{
class SNullWidgetContent : public SLeafWidget
{
public:
	// Keeps the placeholder itself from catching the pointer.
	SNullWidgetContent() { Visibility = EVisibility::SelfHitTestInvisible; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.0, 0.0); }
	virtual int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
						  const FWidgetStyle&, bool) const override
	{
		return LayerId;
	}
};
} // namespace

const TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidgetContent>();

FNoChildren FNoChildren::NoChildrenInstance;

TSharedRef<SWidget> FNoChildren::GetChildAt(int32)
{
	// Asking for a child here is a caller's error; the return below matters in builds where checkf
	// compiles to nothing.
	checkf(false, "A widget without children was asked for a child");
	return SNullWidget::NullWidget;
}

TSharedRef<const SWidget> FNoChildren::GetChildAt(int32) const
{
	checkf(false, "A widget without children was asked for a child");
	return SNullWidget::NullWidget;
}
