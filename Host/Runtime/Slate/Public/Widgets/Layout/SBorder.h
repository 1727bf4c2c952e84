// One child drawn over a brush (the border image, tinted by the background colour), with padding around the child.
#pragma once

#include "Widgets/SCompoundWidget.h"

// Wraps a single widget in a painted background and lets the owner supply a press handler as a
// delegate instead of deriving a class. The child and its padding live in the ChildSlot inherited
// from SCompoundWidget, so SetContent and SetPadding write there. The brush and its tint are
// attributes of the border itself, so each can be a fixed value or a binding.
DECLARE_DELEGATE_RetVal_TwoParams(FReply, FPointerEventHandler, const FGeometry&, const FPointerEvent&);

class SLATE_API SBorder : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBorder)
		: _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(2.0f)), _BorderImage(GetDefaultBorderBrush()),
		  _BorderBackgroundColor(FLinearColor::White), _ForegroundColor(FSlateColor::UseForeground()),
		  _ColorAndOpacity(FLinearColor::White)
	{
	}
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
		SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
		SLATE_EVENT(FPointerEventHandler, OnMouseButtonDown)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	// The reference points into the slot, so copy it before calling SetContent if the old child is
	// still needed.
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	// The attribute yields a raw pointer and takes no ownership, so the brush has to outlive its
	// use by this border.
	void SetBorderImage(TAttribute<const FSlateBrush*> InBorderImage) { BorderImage = InBorderImage; }
	void SetBorderBackgroundColor(TAttribute<FSlateColor> InColor) { BorderBackgroundColor = InColor; }
	// No padding member exists here; the slot holds the only stored margin, which replaces the one
	// given at construction.
	void SetPadding(TAttribute<FMargin> InPadding) { ChildSlot.Padding(InPadding); }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

	// The brush a border draws when none is given: the panel colour.
	static const FSlateBrush* GetDefaultBorderBrush();

protected:
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
	FPointerEventHandler MouseButtonDownHandler;
};
