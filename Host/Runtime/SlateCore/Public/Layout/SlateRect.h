// An axis-aligned rectangle in slate units: left, top, right and bottom edges.
#pragma once

#include "CoreMinimal.h"

class FSlateRect
{
public:
	float Left = -1.0f;
	float Top = -1.0f;
	float Right = -1.0f;
	float Bottom = -1.0f;

	FSlateRect() = default;
	FSlateRect(float InLeft, float InTop, float InRight, float InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	FSlateRect(const FVector2D& InStartPos, const FVector2D& InEndPos)
		: Left(float(InStartPos.X)), Top(float(InStartPos.Y)), Right(float(InEndPos.X)), Bottom(float(InEndPos.Y))
	{
	}

	static FSlateRect FromPointAndExtent(const FVector2D& TopLeft, const FVector2D& Size)
	{
		return FSlateRect(TopLeft, TopLeft + Size);
	}

	// A rectangle with right below left or bottom above top holds no point.
	bool IsValid() const { return Left <= Right && Top <= Bottom; }
	bool IsEmpty() const { return GetArea() <= 0.0f; }
	float GetArea() const { return FMath::Max(0.0f, Right - Left) * FMath::Max(0.0f, Bottom - Top); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetBottomRight() const { return FVector2D(Right, Bottom); }
	FVector2D GetCenter() const { return FVector2D((Left + Right) * 0.5, (Top + Bottom) * 0.5); }

	// Left and top edges inclusive, right and bottom exclusive.
	bool ContainsPoint(const FVector2D& Point) const
	{
		return Point.X >= Left && Point.X < Right && Point.Y >= Top && Point.Y < Bottom;
	}

	// The overlap; an invalid rectangle (right < left or bottom < top) when there is none.
	FSlateRect IntersectionWith(const FSlateRect& Other) const
	{
		return FSlateRect(FMath::Max(Left, Other.Left), FMath::Max(Top, Other.Top), FMath::Min(Right, Other.Right),
						  FMath::Min(Bottom, Other.Bottom));
	}

	FSlateRect OffsetBy(const FVector2D& Offset) const
	{
		return FSlateRect(Left + float(Offset.X), Top + float(Offset.Y), Right + float(Offset.X), Bottom + float(Offset.Y));
	}

	bool operator==(const FSlateRect& Other) const
	{
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
	bool operator!=(const FSlateRect& Other) const { return !(*this == Other); }

	FString ToString() const { return FString::Printf(TEXT("Left=%3.2f Top=%3.2f Right=%3.2f Bottom=%3.2f"), Left, Top, Right, Bottom); }
};
