// Integer rectangle [Min, Max) in pixels. FIntRect is TIntRect<int32>.
#pragma once

#include "Math/IntPoint.h"

namespace UE::Math
{
template <typename InIntType> struct TIntRect
{
	using IntType = InIntType;
	using PointType = TIntPoint<IntType>;

	PointType Min;
	PointType Max;

	constexpr TIntRect() = default;
	constexpr TIntRect(IntType X0, IntType Y0, IntType X1, IntType Y1) : Min(X0, Y0), Max(X1, Y1) {}
	constexpr TIntRect(PointType InMin, PointType InMax) : Min(InMin), Max(InMax) {}

	bool operator==(const TIntRect& Other) const { return Min == Other.Min && Max == Other.Max; }
	bool operator!=(const TIntRect& Other) const { return !(*this == Other); }
	IntType Width() const { return Max.X - Min.X; }
	IntType Height() const { return Max.Y - Min.Y; }
	IntType Area() const { return Width() * Height(); }
	PointType Size() const { return PointType(Width(), Height()); }
	bool IsEmpty() const { return Width() == 0 && Height() == 0; }
	// Min inclusive, Max exclusive.
	bool Contains(PointType P) const { return P.X >= Min.X && P.X < Max.X && P.Y >= Min.Y && P.Y < Max.Y; }
	// The overlap of both rectangles; an empty overlap gives a rectangle of zero size at Min.
	void Clip(const TIntRect& R)
	{
		Min.X = FMath::Max(Min.X, R.Min.X);
		Min.Y = FMath::Max(Min.Y, R.Min.Y);
		Max.X = FMath::Min(Max.X, R.Max.X);
		Max.Y = FMath::Min(Max.Y, R.Max.Y);
		Max.X = FMath::Max(Min.X, Max.X);
		Max.Y = FMath::Max(Min.Y, Max.Y);
	}
	// "Min=(X=0 Y=0) Max=(X=10 Y=20)"
	FString ToString() const { return FString::Printf(TEXT("Min=(%s) Max=(%s)"), *Min.ToString(), *Max.ToString()); }
};
} // namespace UE::Math
