// Axis-aligned boxes of GeometryCore.
#pragma once

#include "VectorTypes.h"

#include <algorithm>
#include <limits>

namespace UE::Geometry
{

// Box from Min to Max (inclusive). The empty box has Min above Max on every axis, so that the first Contain sets both.
template <typename RealType> struct TAxisAlignedBox3
{
	TVector<RealType> Min = TVector<RealType>(std::numeric_limits<RealType>::max(), std::numeric_limits<RealType>::max(),
											  std::numeric_limits<RealType>::max());
	// Negated max, because min() of a floating-point type is its smallest positive normal value,
	// not its lowest.
	TVector<RealType> Max = TVector<RealType>(-std::numeric_limits<RealType>::max(), -std::numeric_limits<RealType>::max(),
											  -std::numeric_limits<RealType>::max());

	TAxisAlignedBox3() = default;
	TAxisAlignedBox3(const TVector<RealType>& InMin, const TVector<RealType>& InMax) : Min(InMin), Max(InMax) {}

	static TAxisAlignedBox3 Empty() { return TAxisAlignedBox3(); }

	// One inverted axis is enough. The comparison is strict, so a box around a single point, with
	// Min equal to Max, is not empty.
	bool IsEmpty() const { return Max.X < Min.X || Max.Y < Min.Y || Max.Z < Min.Z; }
	// Clamped so that an empty box measures 0 instead of a negative size.
	RealType Width() const { return std::max(Max.X - Min.X, RealType(0)); }
	RealType Height() const { return std::max(Max.Y - Min.Y, RealType(0)); }
	RealType Depth() const { return std::max(Max.Z - Min.Z, RealType(0)); }
	RealType MaxDim() const { return std::max(Width(), std::max(Height(), Depth())); }
	// For the default empty box the opposite limits cancel, giving the origin, so the result alone
	// does not reveal emptiness.
	TVector<RealType> Center() const
	{
		return TVector<RealType>((Min.X + Max.X) * RealType(0.5), (Min.Y + Max.Y) * RealType(0.5),
								 (Min.Z + Max.Z) * RealType(0.5));
	}
	// Half sizes, measured from the centre: an axis from 2 to 10 gives 4.
	TVector<RealType> Extents() const
	{
		return TVector<RealType>(Width() * RealType(0.5), Height() * RealType(0.5), Depth() * RealType(0.5));
	}
	RealType DiagonalLength() const { return std::sqrt(Width() * Width() + Height() * Height() + Depth() * Depth()); }

	void Contain(const TVector<RealType>& P)
	{
		// Both corners are updated for every point, since the first point added to an empty box
		// has to set both.
		Min = TVector<RealType>(std::min(Min.X, P.X), std::min(Min.Y, P.Y), std::min(Min.Z, P.Z));
		Max = TVector<RealType>(std::max(Max.X, P.X), std::max(Max.Y, P.Y), std::max(Max.Z, P.Z));
	}
	void Contain(const TAxisAlignedBox3& Other)
	{
		// Without this test, the corners of a default empty box would stretch this one over the
		// whole numeric range.
		if (!Other.IsEmpty())
		{
			Contain(Other.Min);
			Contain(Other.Max);
		}
	}
	bool Contains(const TVector<RealType>& P) const
	{
		return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
	}
	// Grows the box by Amount on every side (shrinks for a negative amount).
	void Expand(RealType Amount)
	{
		// Shrinking by more than half an axis inverts it: 0 to 4 with Amount -3 becomes 3 to 1,
		// which IsEmpty reports.
		Min = TVector<RealType>(Min.X - Amount, Min.Y - Amount, Min.Z - Amount);
		Max = TVector<RealType>(Max.X + Amount, Max.Y + Amount, Max.Z + Amount);
	}
	// Squared distance from P to the box; 0 inside.
	RealType DistanceSquared(const TVector<RealType>& P) const
	{
		// Each axis contributes only its gap to the nearer face. For a box from 0 to 4 on every
		// axis, P = (7, 2, -4) gives gaps 3, 0 and 4, so 25.
		const RealType DX = P.X < Min.X ? Min.X - P.X : (P.X > Max.X ? P.X - Max.X : RealType(0));
		const RealType DY = P.Y < Min.Y ? Min.Y - P.Y : (P.Y > Max.Y ? P.Y - Max.Y : RealType(0));
		const RealType DZ = P.Z < Min.Z ? Min.Z - P.Z : (P.Z > Max.Z ? P.Z - Max.Z : RealType(0));
		return DX * DX + DY * DY + DZ * DZ;
	}
};

typedef TAxisAlignedBox3<float> FAxisAlignedBox3f;
typedef TAxisAlignedBox3<double> FAxisAlignedBox3d;

} // namespace UE::Geometry
