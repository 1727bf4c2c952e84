// The space a widget was given: its size in local units and the transform from local units to window pixels.
// Children are placed with MakeChild at an offset and size in their parent's local units.
#pragma once

#include "CoreMinimal.h"
#include "Layout/PaintGeometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/SlateLayoutTransform.h"

class SWidget;
struct FArrangedWidget;

struct SLATECORE_API FGeometry
{
	FGeometry() = default;

	// The geometry of a window's root: LocalSize at the given transform (window position and DPI scale).
	static FGeometry MakeRoot(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayoutTransform)
	{
		return FGeometry(InLocalSize, InLayoutTransform);
	}

	// A child at ChildOffset with ChildSize, both in this geometry's local units, scaled by ChildScale.
	FGeometry MakeChild(const FVector2D& ChildOffset, const FVector2D& ChildSize, float ChildScale = 1.0f) const
	{
		const FSlateLayoutTransform ChildToParent(ChildScale, ChildOffset);
		return FGeometry(ChildSize, ChildToParent.Concatenate(AccumulatedLayoutTransform));
	}
	FArrangedWidget MakeChild(const TSharedRef<SWidget>& ChildWidget, const FVector2D& ChildOffset, const FVector2D& ChildSize,
							  float ChildScale = 1.0f) const;

	const FVector2D& GetLocalSize() const { return Size; }
	FVector2D GetAbsolutePosition() const { return AccumulatedLayoutTransform.GetTranslation(); }
	FVector2D GetAbsoluteSize() const { return Size * double(AccumulatedLayoutTransform.GetScale()); }
	float GetScale() const { return AccumulatedLayoutTransform.GetScale(); }
	const FSlateLayoutTransform& GetAccumulatedLayoutTransform() const { return AccumulatedLayoutTransform; }

	FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return AccumulatedLayoutTransform.TransformPoint(LocalPoint); }
	FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const
	{
		return AccumulatedLayoutTransform.Inverse().TransformPoint(AbsolutePoint);
	}

	// The rectangle in window pixels.
	FSlateRect GetLayoutBoundingRect() const { return FSlateRect::FromPointAndExtent(GetAbsolutePosition(), GetAbsoluteSize()); }
	FSlateRect GetRenderBoundingRect() const { return GetLayoutBoundingRect(); }
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
	{
		return GetLayoutBoundingRect().ContainsPoint(AbsoluteCoordinate);
	}

	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(GetAbsolutePosition(), Size, GetScale()); }
	// A sub-rectangle in local units.
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalSize) const
	{
		return FPaintGeometry(LocalToAbsolute(LocalOffset), LocalSize, GetScale());
	}

	bool operator==(const FGeometry& Other) const
	{
		return Size == Other.Size && AccumulatedLayoutTransform == Other.AccumulatedLayoutTransform;
	}

	FString ToString() const
	{
		const FVector2D Position = GetAbsolutePosition();
		return FString::Printf(TEXT("[Abs=(%.2f,%.2f) Size=(%.2f,%.2f) Scale=%.2f]"), Position.X, Position.Y, Size.X, Size.Y,
							   GetScale());
	}

private:
	FGeometry(const FVector2D& InSize, const FSlateLayoutTransform& InTransform) : Size(InSize), AccumulatedLayoutTransform(InTransform)
	{
	}

	FVector2D Size = FVector2D(0.0, 0.0);
	FSlateLayoutTransform AccumulatedLayoutTransform;
};
