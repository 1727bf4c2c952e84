// The base of every widget. A widget reports the size it wants (ComputeDesiredSize, cached by SlatePrepass from the
// leaves up), places its children inside the geometry it was given (OnArrangeChildren), draws itself and its
// children as draw elements (OnPaint, returning the highest layer used) and answers input events routed to it by the
// application. Widgets are always owned by shared references and made with SNew or SAssignNew.
#pragma once

#include "CoreMinimal.h"
#include "Input/DragAndDrop.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Children.h"
#include "Layout/Clipping.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"
#include "Widgets/IToolTip.h"

struct FSlateBaseNamedArgs;

class SLATECORE_API SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget();
	virtual ~SWidget();
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	// Applies the arguments every widget takes (visibility, enabled state, tool tip, clipping); SNew calls it
	// before Construct.
	void SWidgetConstruct(const FSlateBaseNamedArgs& Args);

	// ---- Layout ----
	// Caches the desired size of every visible descendant, then this widget's.
	void SlatePrepass(float InLayoutScaleMultiplier = 1.0f);
	// The size cached by the last prepass.
	FVector2D GetDesiredSize() const { return DesiredSize; }
	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
	virtual FChildren* GetChildren() = 0;
	const FChildren* GetChildren() const { return const_cast<SWidget*>(this)->GetChildren(); }

	// ---- Painting ----
	// Clips when the widget asks to, then calls OnPaint; returns the highest layer drawn.
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
				FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
				bool bParentEnabled) const;
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime);
	// Ticks this widget and every visible descendant with the geometry each is arranged at.
	void TickWidgetsRecursively(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime);

	// ---- Input (unhandled unless a widget overrides them) ----
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent);
	virtual void OnMouseCaptureLost();
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent);
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent);
	virtual bool SupportsKeyboardFocus() const { return false; }
	virtual FReply OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnDragEnter(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent);
	virtual void OnDragLeave(const FDragDropEvent& DragDropEvent);
	virtual FReply OnDragOver(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent);
	virtual FReply OnDrop(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent);

	// ---- State ----
	EVisibility GetVisibility() const { return Visibility.Get(); }
	void SetVisibility(TAttribute<EVisibility> InVisibility) { Visibility = InVisibility; }
	bool IsEnabled() const { return EnabledState.Get(); }
	void SetEnabled(const TAttribute<bool>& InEnabledState) { EnabledState = InEnabledState; }
	EWidgetClipping GetClipping() const { return Clipping; }
	void SetClipping(EWidgetClipping InClipping) { Clipping = InClipping; }

	void SetToolTipText(const TAttribute<FText>& InToolTipText);
	void SetToolTip(const TSharedPtr<IToolTip>& InToolTip) { ToolTip = InToolTip; }
	// The explicit tool tip, or one made from the tool tip text; null when the widget has neither.
	TSharedPtr<IToolTip> GetToolTip();

	bool IsHovered() const { return bIsHovered; }
	bool HasKeyboardFocus() const { return bHasKeyboardFocus; }
	bool HasMouseCapture() const { return bHasMouseCapture; }
	// The geometry of the last paint or tick.
	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
	const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }

	FName GetType() const { return TypeOfWidget; }
	FString GetTypeAsString() const { return TypeOfWidget.ToString(); }
	FName GetTag() const { return Tag; }
	void SetTag(FName InTag) { Tag = InTag; }
	void SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine);
	virtual FString ToString() const { return GetTypeAsString(); }

	// Depth-first search of the children for the widget; true when it is this widget or below it.
	bool IsAncestorOf(const SWidget& Other) const;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const = 0;

	// Parent enabled and this widget enabled.
	bool ShouldBeEnabled(bool bParentEnabled) const { return bParentEnabled && IsEnabled(); }
	void SetCanTick(bool bInCanTick) { bCanTick = bInCanTick; }
	bool GetCanTick() const { return bCanTick; }

	TAttribute<EVisibility> Visibility = EVisibility::Visible;
	TAttribute<bool> EnabledState = true;

private:
	friend class FSlateApplication;

	TAttribute<FText> ToolTipText;
	TSharedPtr<IToolTip> ToolTip;
	FVector2D DesiredSize = FVector2D(0.0, 0.0);
	mutable FGeometry CachedGeometry;
	FName TypeOfWidget;
	FName Tag;
	EWidgetClipping Clipping = EWidgetClipping::Inherit;
	bool bCanTick = true;
	bool bIsHovered = false;
	bool bHasKeyboardFocus = false;
	bool bHasMouseCapture = false;
};
