// Values shared by draw elements and the renderer: draw effects, gradient stops, custom vertices, and the viewport
// interface through which a widget shows pixels rendered elsewhere (a 3D scene).
#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/Reply.h"

struct FGeometry;

enum class ESlateDrawEffect : uint8
{
	None = 0,
	// Drawn greyed out, as a disabled widget is.
	DisabledEffect = 1 << 0,
	// The colour is taken as it is, without the sRGB encoding of linear colours.
	NoGamma = 1 << 1,
};
ENUM_CLASS_FLAGS(ESlateDrawEffect)

struct FSlateGradientStop
{
	FSlateGradientStop(const FVector2D& InPosition, const FLinearColor& InColor) : Position(InPosition), Color(InColor) {}

	// Where the stop sits, in local units from the element's top-left corner (X for a horizontal gradient, Y for a
	// vertical one).
	FVector2D Position;
	FLinearColor Color;
};

// One vertex of a custom-vertex element: a position in window pixels and its colour.
struct FSlateVertex
{
	FVector2f TexCoords[2] = {FVector2f(0.0f, 0.0f), FVector2f(0.0f, 0.0f)};
	FVector2f Position = FVector2f(0.0f, 0.0f);
	FColor Color = FColor(255, 255, 255, 255);
};

using SlateIndex = uint32;

// A texture that custom vertices sample; the software renderer draws custom vertices with their colours only.
class FSlateResourceHandle
{
public:
	FSlateResourceHandle() = default;
	explicit FSlateResourceHandle(const FIntPoint& InSize) : Size(InSize), bValid(true) {}

	bool IsValid() const { return bValid; }
	const FIntPoint& GetSize() const { return Size; }

private:
	FIntPoint Size = FIntPoint(0, 0);
	bool bValid = false;
};

// Pixels a widget shows inside its rectangle (the picture of a 3D viewport). The renderer stretches them to the
// element's size.
class ISlateViewport
{
public:
	virtual ~ISlateViewport() = default;
	virtual FIntPoint GetSize() const = 0;
	// BGRA pixels, GetSize().X by GetSize().Y, rows top to bottom; false when there is no picture yet.
	virtual bool ReadPixels(TArray<FColor>& OutPixels) const = 0;
	// Called before the widget showing the viewport paints, with the widget's size in pixels.
	virtual void OnDrawViewport(const FGeometry&) {}
	// Called on every tick of the widget showing the viewport, with its geometry.
	virtual void Tick(const FGeometry& /*AllottedGeometry*/, double /*InCurrentTime*/, float /*DeltaTime*/) {}

	// Input reaching the widget that shows the viewport; unhandled by default.
	virtual FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
	virtual FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
	virtual FReply OnMouseMove(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
	virtual FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
	virtual FReply OnKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
	virtual FReply OnKeyUp(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
	virtual void OnMouseEnter(const FGeometry&, const FPointerEvent&) {}
	virtual void OnMouseLeave(const FPointerEvent&) {}
	virtual void OnFocusLost(const FFocusEvent&) {}
};
