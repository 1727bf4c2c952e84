// A thin line across its slot: horizontal (the default) or vertical, Thickness slate units thick.
#pragma once

#include "Widgets/SLeafWidget.h"

// Draws a rule between neighbouring widgets and, being a leaf, holds no children of its own.
class SLATE_API SSeparator : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSeparator) : _Orientation(Orient_Horizontal), _Thickness(1.0f), _ColorAndOpacity(FLinearColor(0.1f, 0.1f, 0.1f, 1.0f)) {}
		// Orientation and thickness are plain arguments with no setter, so they cannot be bound;
		// the colour is an attribute and can follow a binding.
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(float, Thickness)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	EOrientation Orientation = Orient_Horizontal;
	float Thickness = 1.0f;
	TAttribute<FSlateColor> ColorAndOpacity;
};
