// A check box: a box with a check mark beside its content (style type CheckBox), or a button that stays pressed
// while checked (style type ToggleButton, as radio buttons are styled). A click toggles it: unchecked and
// undetermined become checked, checked becomes unchecked; OnCheckStateChanged hears the new state. When IsChecked
// is bound, the owner keeps the state and the box only reports clicks.
#pragma once

#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SCompoundWidget.h"

DECLARE_DELEGATE_OneParam(FOnCheckStateChanged, ECheckBoxState);

class SLATE_API SCheckBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SCheckBox)
		: _Style(&FAppStyle::Get().GetWidgetStyle<FCheckBoxStyle>("Checkbox")), _IsChecked(ECheckBoxState::Unchecked),
		  _HAlign(HAlign_Fill), _Padding(FMargin(0.0f)), _IsFocusable(true)
	{
	}
		SLATE_STYLE_ARGUMENT(FCheckBoxStyle, Style)
		SLATE_ATTRIBUTE(ECheckBoxState, IsChecked)
		SLATE_EVENT(FOnCheckStateChanged, OnCheckStateChanged)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ARGUMENT(bool, IsFocusable)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	ECheckBoxState GetCheckedState() const { return IsCheckboxChecked.Get(); }
	bool IsChecked() const { return GetCheckedState() == ECheckBoxState::Checked; }
	void SetIsChecked(TAttribute<ECheckBoxState> InIsChecked) { IsCheckboxChecked = InIsChecked; }
	// What a click does.
	void ToggleCheckedState();

	virtual bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	virtual void OnMouseCaptureLost() override { bIsPressed = false; }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	const FSlateBrush* GetCheckImage() const;
	// The check mark's square in a CheckBox style, in local units; empty for toggle buttons.
	FVector2D GetCheckImageSize() const;

	const FCheckBoxStyle* Style = nullptr;
	TAttribute<ECheckBoxState> IsCheckboxChecked;
	FOnCheckStateChanged OnCheckStateChanged;
	bool bIsFocusable = true;
	bool bIsPressed = false;
};
