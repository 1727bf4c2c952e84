// Axis-aligned box with a validity flag. A default or ForceInit box is empty (IsValid 0) until a point or a valid box
// is added; the first point sets both corners. FBox and FBox3d are TBox<double>, FBox3f TBox<float>.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Misc/CoreMiscDefines.h"

namespace UE::Math
{
template <typename T> struct TBox
{
	static_assert(std::is_floating_point_v<T>, "TBox holds float or double");
	using FReal = T;

	TVector<T> Min;
	TVector<T> Max;
	uint8 IsValid = 0; // 1 once the box holds at least one point

	// An empty box (the engine leaves a default box uninitialized; empty is the safe reading).
	constexpr TBox() = default;
	explicit constexpr TBox(EForceInit) {}
	// A valid box with the given corners (not reordered).
	constexpr TBox(const TVector<T>& InMin, const TVector<T>& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
	// The box around Count points; empty when Count is 0.
	TBox(const TVector<T>* Points, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			*this += Points[Index];
		}
	}
	explicit TBox(const TArray<TVector<T>>& Points) : TBox(Points.GetData(), Points.Num()) {}
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit TBox(const TBox<FArg>& From)
		: Min(TVector<T>(From.Min)), Max(TVector<T>(From.Max)), IsValid(From.IsValid)
	{
	}

	// The box of Origin - Extent to Origin + Extent.
	static TBox BuildAABB(const TVector<T>& Origin, const TVector<T>& Extent) { return TBox(Origin - Extent, Origin + Extent); }

	// Grows the box to hold Other; the first point of an empty box becomes both corners.
	TBox& operator+=(const TVector<T>& Other)
	{
		if (IsValid)
		{
			Min = Min.ComponentMin(Other);
			Max = Max.ComponentMax(Other);
		}
		else
		{
			Min = Max = Other;
			IsValid = 1;
		}
		return *this;
	}
	// Grows the box to hold Other when Other is valid; an empty box becomes a copy of it.
	TBox& operator+=(const TBox& Other)
	{
		if (IsValid && Other.IsValid)
		{
			Min = Min.ComponentMin(Other.Min);
			Max = Max.ComponentMax(Other.Max);
		}
		else if (Other.IsValid)
		{
			*this = Other;
		}
		return *this;
	}
	TBox operator+(const TVector<T>& Other) const { return TBox(*this) += Other; }
	TBox operator+(const TBox& Other) const { return TBox(*this) += Other; }
	bool operator==(const TBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	bool operator!=(const TBox& Other) const { return !(*this == Other); }
	bool Equals(const TBox& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
	}

	// Back to the empty box.
	void Init()
	{
		Min = Max = TVector<T>::ZeroVector;
		IsValid = 0;
	}

	TVector<T> GetCenter() const { return (Min + Max) * T(0.5); }
	// Half the size along each axis.
	TVector<T> GetExtent() const { return (Max - Min) * T(0.5); }
	TVector<T> GetSize() const { return Max - Min; }
	void GetCenterAndExtents(TVector<T>& OutCenter, TVector<T>& OutExtents) const
	{
		OutExtents = GetExtent();
		OutCenter = Min + OutExtents;
	}
	T GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }

	// Strictly inside on every axis (a point on a face is outside).
	bool IsInside(const TVector<T>& In) const
	{
		return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
	}
	// Inside or on the boundary.
	bool IsInsideOrOn(const TVector<T>& In) const
	{
		return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
	}
	// Other's corners both strictly inside.
	bool IsInside(const TBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	// Overlap test that counts touching faces as intersecting; the validity flags are not consulted.
	bool Intersect(const TBox& Other) const
	{
		if (Min.X > Other.Max.X || Other.Min.X > Max.X)
		{
			return false;
		}
		if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
		{
			return false;
		}
		if (Min.Z > Other.Max.Z || Other.Min.Z > Max.Z)
		{
			return false;
		}
		return true;
	}
	// Squared distance from Point to the box, 0 inside.
	T ComputeSquaredDistanceToPoint(const TVector<T>& Point) const
	{
		T DistSquared = T(0);
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			if (Point[Axis] < Min[Axis])
			{
				DistSquared += FMath::Square(Point[Axis] - Min[Axis]);
			}
			else if (Point[Axis] > Max[Axis])
			{
				DistSquared += FMath::Square(Point[Axis] - Max[Axis]);
			}
		}
		return DistSquared;
	}
	TVector<T> GetClosestPointTo(const TVector<T>& Point) const { return Point.ComponentMax(Min).ComponentMin(Max); }

	TBox ExpandBy(T W) const { return TBox(Min - TVector<T>(W), Max + TVector<T>(W)); }
	TBox ExpandBy(const TVector<T>& V) const { return TBox(Min - V, Max + V); }
	TBox ExpandBy(const TVector<T>& Neg, const TVector<T>& Pos) const { return TBox(Min - Neg, Max + Pos); }
	TBox ShiftBy(const TVector<T>& Offset) const { return TBox(Min + Offset, Max + Offset); }
	TBox MoveTo(const TVector<T>& Destination) const
	{
		const TVector<T> Offset = Destination - GetCenter();
		return TBox(Min + Offset, Max + Offset);
	}

	// The axis-aligned box around the transformed box: centre transformed as a point, extent as the sum of the
	// absolute axis rows times the extent. An empty box stays empty.
	TBox TransformBy(const TMatrix<T>& M) const
	{
		if (!IsValid)
		{
			return TBox(ForceInit);
		}
		const TVector<T> Origin = GetCenter();
		const TVector<T> Extent = GetExtent();
		const TVector4<T> NewOrigin4 = M.TransformPosition(Origin);
		const TVector<T> NewOrigin(NewOrigin4.X, NewOrigin4.Y, NewOrigin4.Z);
		TVector<T> NewExtent;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			NewExtent[Axis] =
				FMath::Abs(Extent.X * M.M[0][Axis]) + FMath::Abs(Extent.Y * M.M[1][Axis]) + FMath::Abs(Extent.Z * M.M[2][Axis]);
		}
		return TBox(NewOrigin - NewExtent, NewOrigin + NewExtent);
	}
	TBox TransformBy(const TTransform<T>& M) const { return TransformBy(M.ToMatrixWithScale()); }

	bool ContainsNaN() const { return Min.ContainsNaN() || Max.ContainsNaN(); }
	// "IsValid=true, Min=(X=... Y=... Z=...), Max=(...)"
	FString ToString() const
	{
		return FString::Printf(TEXT("IsValid=%s, Min=(%s), Max=(%s)"), IsValid ? TEXT("true") : TEXT("false"), *Min.ToString(),
							   *Max.ToString());
	}
};
} // namespace UE::Math
