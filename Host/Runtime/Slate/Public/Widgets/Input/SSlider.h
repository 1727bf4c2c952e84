// A bar with a thumb: pressing or dragging along it sets the value (MinValue at the left or bottom, MaxValue at
// the other end, snapped to StepSize when positive). OnValueChanged hears every change; a bound Value stays with
// its owner.
#pragma once

#include "Widgets/SLeafWidget.h"

DECLARE_DELEGATE_OneParam(FOnFloatValueChanged, float);

class SLATE_API SSlider : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSlider) : _Value(0.0f), _MinValue(0.0f), _MaxValue(1.0f), _StepSize(0.0f), _Orientation(Orient_Horizontal) {}
		SLATE_ATTRIBUTE(float, Value)
		SLATE_ARGUMENT(float, MinValue)
		SLATE_ARGUMENT(float, MaxValue)
		SLATE_ATTRIBUTE(float, StepSize)
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_EVENT(FOnFloatValueChanged, OnValueChanged)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	float GetValue() const { return ValueAttribute.Get(); }
	void SetValue(const TAttribute<float>& InValueAttribute) { ValueAttribute = InValueAttribute; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	virtual FVector2D ComputeDesiredSize(float) const override { return FVector2D(16.0, 16.0); }
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	void CommitValueAt(const FGeometry& MyGeometry, const FVector2D& ScreenPosition);
	float GetFraction() const;

	TAttribute<float> ValueAttribute;
	TAttribute<float> StepSize;
	float MinValue = 0.0f;
	float MaxValue = 1.0f;
	EOrientation Orientation = Orient_Horizontal;
	FOnFloatValueChanged OnValueChanged;
	bool bDragging = false;
};
