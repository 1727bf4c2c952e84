/*
 * Records painting as a list of draw elements. Apart from MakeSpline, the Make functions first
 * drop input with nothing to show; then Add fills the fields common to all kinds and the caller
 * sets those of its own kind. Clips form a stack of indices into ClipRects, and an element takes
 * the top index when it is added, so a clip must be pushed before the elements it limits and
 * popped after them.
 */
#include "Rendering/DrawElements.h"

FSlateDrawElement& FSlateDrawElement::Add(FSlateWindowElementList& ElementList, EElementType InType, uint32 InLayer,
										  const FPaintGeometry& InPaintGeometry, ESlateDrawEffect InDrawEffects,
										  const FLinearColor& InTint)
{
	FSlateDrawElement& Element = ElementList.DrawElements.AddDefaulted_GetRef();
	Element.ElementType = InType;
	Element.Layer = int32(InLayer);
	// INDEX_NONE means that no clip was pushed; GetCurrentClip answers with the window's rectangle
	// in that state.
	Element.ClipIndex = ElementList.ClipStack.Num() > 0 ? ElementList.ClipStack.Last() : INDEX_NONE;
	Element.PaintGeometry = InPaintGeometry;
	Element.DrawEffects = InDrawEffects;
	Element.Tint = InTint;
	// The reference points into the element array, so it is good only until the next element is
	// added, which may move the array.
	return Element;
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
								const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (InBrush == nullptr || InBrush->GetDrawType() == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	Add(ElementList, EElementType::ET_Box, InLayer, PaintGeometry, InDrawEffects, InTint).Brush = InBrush;
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
								 const FString& InText, const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects,
								 const FLinearColor& InTint)
{
	if (InText.IsEmpty())
	{
		return;
	}
	FSlateDrawElement& Element = Add(ElementList, EElementType::ET_Text, InLayer, PaintGeometry, InDrawEffects, InTint);
	Element.Text = InText;
	Element.FontInfo = InFontInfo;
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
								  const TArray<FVector2D>& Points, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint,
								  bool, float Thickness)
{
	// A line needs two points; a single one has no segment to draw.
	if (Points.Num() < 2)
	{
		return;
	}
	FSlateDrawElement& Element = Add(ElementList, EElementType::ET_Line, InLayer, PaintGeometry, InDrawEffects, InTint);
	Element.Points = Points;
	Element.Thickness = Thickness;
}

void FSlateDrawElement::MakeSpline(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
								   const FVector2D& InStart, const FVector2D& InStartDir, const FVector2D& InEnd,
								   const FVector2D& InEndDir, float InThickness, ESlateDrawEffect InDrawEffects,
								   const FLinearColor& InTint)
{
	FSlateDrawElement& Element = Add(ElementList, EElementType::ET_Spline, InLayer, PaintGeometry, InDrawEffects, InTint);
	// The four vectors are told apart by position alone, so code that reads a spline must keep to
	// this order: start, start direction, end, end direction.
	Element.Points = {InStart, InStartDir, InEnd, InEndDir};
	Element.Thickness = InThickness;
}

void FSlateDrawElement::MakeGradient(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
									 TArray<FSlateGradientStop> InGradientStops, EOrientation InGradientType,
									 ESlateDrawEffect InDrawEffects)
{
	if (InGradientStops.Num() == 0)
	{
		return;
	}
	// The colours come from the stops, so the tint is the neutral white.
	FSlateDrawElement& Element =
		Add(ElementList, EElementType::ET_Gradient, InLayer, PaintGeometry, InDrawEffects, FLinearColor::White);
	Element.GradientStops = MoveTemp(InGradientStops);
	Element.GradientType = InGradientType;
}

void FSlateDrawElement::MakeCustomVerts(FSlateWindowElementList& ElementList, uint32 InLayer, const FSlateResourceHandle&,
										const TArray<FSlateVertex>& InVerts, const TArray<SlateIndex>& InIndexes, void*, uint32,
										uint32, ESlateDrawEffect InDrawEffects)
{
	// Fewer than three indices cannot form a triangle.
	if (InVerts.Num() == 0 || InIndexes.Num() < 3)
	{
		return;
	}
	// The caller passes neither geometry nor tint, so the shared fields get a default geometry and
	// white.
	FSlateDrawElement& Element =
		Add(ElementList, EElementType::ET_CustomVerts, InLayer, FPaintGeometry(), InDrawEffects, FLinearColor::White);
	Element.Vertices = InVerts;
	Element.Indices = InIndexes;
}

void FSlateDrawElement::MakeViewport(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
									 TSharedPtr<const ISlateViewport> Viewport, ESlateDrawEffect InDrawEffects,
									 const FLinearColor& InTint)
{
	if (!Viewport.IsValid())
	{
		return;
	}
	Add(ElementList, EElementType::ET_Viewport, InLayer, PaintGeometry, InDrawEffects, InTint).Viewport = Viewport;
}

void FSlateWindowElementList::PushClip(const FSlateRect& Rect)
{
	// Cutting by the current clip means a nested clip can only shrink: 50 to 200 inside 0 to 100
	// becomes 50 to 100. The current clip is read before the new index goes on the stack.
	ClipStack.Add(ClipRects.Add(Rect.IntersectionWith(GetCurrentClip())));
}

void FSlateWindowElementList::PopClip()
{
	check(ClipStack.Num() > 0);
	// Only the index goes; the rectangle stays in ClipRects because elements already recorded
	// refer to it.
	ClipStack.Pop();
}

FSlateRect FSlateWindowElementList::GetCurrentClip() const
{
	if (ClipStack.Num() > 0)
	{
		return ClipRects[ClipStack.Last()];
	}
	return FSlateRect::FromPointAndExtent(WindowOrigin, WindowSize);
}

void FSlateWindowElementList::ResetElementList()
{
	// The three are cleared together, since elements and stack both hold indices into ClipRects.
	DrawElements.Reset();
	ClipRects.Reset();
	ClipStack.Reset();
}
