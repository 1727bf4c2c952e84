// Draw elements: what widgets emit while painting, in window pixels, each on a layer. The renderer draws the list
// of one window by ascending layer, elements of one layer in the order they were made, each clipped to the clip
// rectangle that was pushed when it was made.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/PaintGeometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/RenderingCommon.h"
#include "Styling/SlateBrush.h"
#include "Types/SlateEnums.h"

class FSlateWindowElementList;

enum class EElementType : uint8
{
	ET_Box,
	ET_Text,
	ET_Line,
	ET_Spline,
	ET_Gradient,
	ET_CustomVerts,
	ET_Viewport,
};

class SLATECORE_API FSlateDrawElement
{
public:
	// A brush: a colour box, a 9-slice box, a border, an image or a rounded box, as the brush's draw type says.
	// InTint is the final colour: widgets multiply the brush's own tint into it.
	static void MakeBox(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
						const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
						const FLinearColor& InTint = FLinearColor::White);
	// One line of text, its top-left corner at the geometry's position.
	static void MakeText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
						 const FString& InText, const FSlateFontInfo& InFontInfo,
						 ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	// A polyline through points in local units.
	static void MakeLines(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
						  const TArray<FVector2D>& Points, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
						  const FLinearColor& InTint = FLinearColor::White, bool bAntialias = true, float Thickness = 1.0f);
	// A Hermite spline from Start to End with the given tangents, in local units.
	static void MakeSpline(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
						   const FVector2D& InStart, const FVector2D& InStartDir, const FVector2D& InEnd,
						   const FVector2D& InEndDir, float InThickness = 0.0f,
						   ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	// A linear gradient across the geometry through the stops.
	static void MakeGradient(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
							 TArray<FSlateGradientStop> InGradientStops, EOrientation InGradientType,
							 ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None);
	// Triangles given by vertices in window pixels and indices (three per triangle), each filled with the colour of
	// its vertices' average.
	static void MakeCustomVerts(FSlateWindowElementList& ElementList, uint32 InLayer,
								const FSlateResourceHandle& InRenderResourceHandle, const TArray<FSlateVertex>& InVerts,
								const TArray<SlateIndex>& InIndexes, void* InInstanceData = nullptr, uint32 InInstanceOffset = 0,
								uint32 InNumInstances = 0, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None);
	// The viewport's pixels stretched over the geometry.
	static void MakeViewport(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
							 TSharedPtr<const ISlateViewport> Viewport, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
							 const FLinearColor& InTint = FLinearColor::White);

	EElementType GetElementType() const { return ElementType; }
	int32 GetLayer() const { return Layer; }
	const FPaintGeometry& GetPaintGeometry() const { return PaintGeometry; }
	ESlateDrawEffect GetDrawEffects() const { return DrawEffects; }
	const FLinearColor& GetTint() const { return Tint; }
	// Index into the list's clip rectangles; INDEX_NONE when unclipped.
	int32 GetClipIndex() const { return ClipIndex; }

	// Box
	const FSlateBrush* GetBrush() const { return Brush; }
	// Text
	const FString& GetText() const { return Text; }
	const FSlateFontInfo& GetFontInfo() const { return FontInfo; }
	// Lines and splines: points in local units (a spline holds start, start tangent, end, end tangent)
	const TArray<FVector2D>& GetPoints() const { return Points; }
	float GetThickness() const { return Thickness; }
	// Gradient
	const TArray<FSlateGradientStop>& GetGradientStops() const { return GradientStops; }
	EOrientation GetGradientType() const { return GradientType; }
	// Custom vertices
	const TArray<FSlateVertex>& GetVertices() const { return Vertices; }
	const TArray<SlateIndex>& GetIndices() const { return Indices; }
	// Viewport
	const TSharedPtr<const ISlateViewport>& GetViewport() const { return Viewport; }

private:
	static FSlateDrawElement& Add(FSlateWindowElementList& ElementList, EElementType InType, uint32 InLayer,
								  const FPaintGeometry& InPaintGeometry, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint);

	EElementType ElementType = EElementType::ET_Box;
	int32 Layer = 0;
	int32 ClipIndex = INDEX_NONE;
	FPaintGeometry PaintGeometry;
	ESlateDrawEffect DrawEffects = ESlateDrawEffect::None;
	FLinearColor Tint = FLinearColor::White;
	const FSlateBrush* Brush = nullptr;
	FString Text;
	FSlateFontInfo FontInfo;
	TArray<FVector2D> Points;
	float Thickness = 1.0f;
	TArray<FSlateGradientStop> GradientStops;
	EOrientation GradientType = Orient_Horizontal;
	TArray<FSlateVertex> Vertices;
	TArray<SlateIndex> Indices;
	TSharedPtr<const ISlateViewport> Viewport;
};

// The draw elements of one window, and the stack of clip rectangles (in window pixels) while painting.
class SLATECORE_API FSlateWindowElementList
{
public:
	// Elements are in screen pixels; the window's top-left corner sits at InWindowOrigin.
	explicit FSlateWindowElementList(const FVector2D& InWindowSize = FVector2D(0.0, 0.0),
									 const FVector2D& InWindowOrigin = FVector2D(0.0, 0.0))
		: WindowSize(InWindowSize), WindowOrigin(InWindowOrigin)
	{
	}

	const FVector2D& GetWindowSize() const { return WindowSize; }
	const FVector2D& GetWindowOrigin() const { return WindowOrigin; }
	const TArray<FSlateDrawElement>& GetDrawElements() const { return DrawElements; }
	const TArray<FSlateRect>& GetClipRects() const { return ClipRects; }

	// Elements made until the matching PopClip are clipped to Rect intersected with the enclosing clip.
	void PushClip(const FSlateRect& Rect);
	void PopClip();
	// The clip rectangle in force; the whole window when none is pushed.
	FSlateRect GetCurrentClip() const;

	void ResetElementList();

private:
	friend class FSlateDrawElement;

	FVector2D WindowSize;
	FVector2D WindowOrigin;
	TArray<FSlateDrawElement> DrawElements;
	TArray<FSlateRect> ClipRects;
	TArray<int32> ClipStack;
};
