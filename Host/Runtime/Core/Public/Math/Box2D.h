// Axis-aligned 2D box with a validity flag, empty until a point is added. FBox2D is TBox2<double>.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/Vector2D.h"
#include "Misc/CoreMiscDefines.h"

namespace UE::Math
{
// Accumulates a 2D extent as two corners plus a flag telling whether they hold anything yet. The
// += overloads read bIsValid to choose between seeding the corners and widening them, and the +
// overloads do the same on a copy. The measuring and testing methods read only the corners, so
// their results are meaningful only once bIsValid is set.
template <typename T> struct TBox2
{
	static_assert(std::is_floating_point_v<T>, "TBox2 holds float or double");
	using FReal = T;

	TVector2<T> Min;
	TVector2<T> Max;
	bool bIsValid = false;

	constexpr TBox2() = default;
	explicit constexpr TBox2(EForceInit) {}
	// The corners are not reordered: (5,5) and (1,1) give a GetSize of (-4,-4).
	constexpr TBox2(const TVector2<T>& InMin, const TVector2<T>& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}

	TBox2& operator+=(const TVector2<T>& Other)
	{
		if (bIsValid)
		{
			Min = Min.ComponentMin(Other);
			Max = Max.ComponentMax(Other);
		}
		else
		{
			// Seeding instead of merging keeps the old corners out: after Init, adding (5,5) gives
			// just that point, not a box reaching back to (0,0).
			Min = Max = Other;
			bIsValid = true;
		}
		return *this;
	}
	TBox2& operator+=(const TBox2& Other)
	{
		// When Other is empty neither branch runs, so its corners never widen this box.
		if (bIsValid && Other.bIsValid)
		{
			Min = Min.ComponentMin(Other.Min);
			Max = Max.ComponentMax(Other.Max);
		}
		else if (Other.bIsValid)
		{
			*this = Other;
		}
		return *this;
	}
	TBox2 operator+(const TVector2<T>& Other) const { return TBox2(*this) += Other; }
	TBox2 operator+(const TBox2& Other) const { return TBox2(*this) += Other; }
	bool operator==(const TBox2& Other) const { return Min == Other.Min && Max == Other.Max; }
	bool operator!=(const TBox2& Other) const { return !(*this == Other); }

	void Init()
	{
		Min = Max = TVector2<T>::ZeroVector;
		bIsValid = false;
	}
	TVector2<T> GetCenter() const { return (Min + Max) * T(0.5); }
	TVector2<T> GetExtent() const { return (Max - Min) * T(0.5); }
	TVector2<T> GetSize() const { return Max - Min; }
	T GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
	// Strictly inside on both axes.
	bool IsInside(const TVector2<T>& P) const { return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y; }
	bool IsInsideOrOn(const TVector2<T>& P) const { return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y; }
	// Touching edges count as intersecting.
	bool Intersect(const TBox2& Other) const
	{
		// A gap on either axis is enough to separate the boxes.
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
	}
	// A negative W shrinks the box: (0,0)-(4,4) with -1 becomes (1,1)-(3,3).
	TBox2 ExpandBy(T W) const { return TBox2(Min - TVector2<T>(W), Max + TVector2<T>(W)); }
	TBox2 ShiftBy(const TVector2<T>& Offset) const { return TBox2(Min + Offset, Max + Offset); }
	// "bIsValid=true, Min=(X=... Y=...), Max=(...)"
	FString ToString() const
	{
		return FString::Printf(TEXT("bIsValid=%s, Min=(%s), Max=(%s)"), bIsValid ? TEXT("true") : TEXT("false"), *Min.ToString(),
							   *Max.ToString());
	}
};
} // namespace UE::Math
