// Empty space of a given size.
#pragma once

#include "Widgets/SLeafWidget.h"

// Reserves room in a layout by reporting SpacerSize as its desired size while painting nothing.
class SLATE_API SSpacer : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSpacer) : _Size(FVector2D(0.0, 0.0)) {}
		SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { SpacerSize = InArgs._Size; }
	FVector2D GetSize() const { return SpacerSize.Get(); }
	void SetSize(TAttribute<FVector2D> InSpacerSize) { SpacerSize = InSpacerSize; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override { return SpacerSize.Get(); }
	virtual int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
						  const FWidgetStyle&, bool) const override
	{
		// No element is added, so the incoming layer goes back unchanged and the spacer uses up no
		// layer.
		return LayerId;
	}

private:
	TAttribute<FVector2D> SpacerSize;
};
