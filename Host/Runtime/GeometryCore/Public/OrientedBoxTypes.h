// Boxes with an arbitrary orientation.
#pragma once

#include "FrameTypes.h"

#include <algorithm>

namespace UE::Geometry
{

// Box centred on Frame.Origin with half sizes Extents along the frame's X, Y and Z axes.
template <typename RealType> struct TOrientedBox3
{
	TFrame3<RealType> Frame;
	// Half sizes along the local axes. [Limit: >= 0 for a non-empty box]
	TVector<RealType> Extents = TVector<RealType>(RealType(1), RealType(1), RealType(1));

	TOrientedBox3() = default;
	TOrientedBox3(const TFrame3<RealType>& InFrame, const TVector<RealType>& InExtents) : Frame(InFrame), Extents(InExtents) {}
	TOrientedBox3(const TVector<RealType>& Origin, const TVector<RealType>& InExtents) : Frame(Origin), Extents(InExtents) {}

	TVector<RealType> Center() const { return Frame.Origin; }
	TVector<RealType> AxisX() const { return Frame.X(); }
	TVector<RealType> AxisY() const { return Frame.Y(); }
	TVector<RealType> AxisZ() const { return Frame.Z(); }

	// Negative extents count as zero.
	RealType Volume() const
	{
		return RealType(8) * std::max(Extents.X, RealType(0)) * std::max(Extents.Y, RealType(0)) *
			   std::max(Extents.Z, RealType(0));
	}
	RealType SurfaceArea() const
	{
		const RealType EX = std::max(Extents.X, RealType(0)), EY = std::max(Extents.Y, RealType(0));
		const RealType EZ = std::max(Extents.Z, RealType(0));
		return RealType(8) * (EX * EY + EY * EZ + EX * EZ);
	}
	bool Contains(const TVector<RealType>& P) const
	{
		const TVector<RealType> L = Frame.ToFramePoint(P);
		return std::abs(L.X) <= Extents.X && std::abs(L.Y) <= Extents.Y && std::abs(L.Z) <= Extents.Z;
	}
	// Corner I: local X sign from bit 0 of I, Y from bit 1, Z from bit 2 (set = plus).
	TVector<RealType> GetCorner(int32 I) const
	{
		return Frame.FromFramePoint(TVector<RealType>((I & 1) ? Extents.X : -Extents.X, (I & 2) ? Extents.Y : -Extents.Y,
													  (I & 4) ? Extents.Z : -Extents.Z));
	}
};

typedef TOrientedBox3<float> FOrientedBox3f;
typedef TOrientedBox3<double> FOrientedBox3d;

} // namespace UE::Geometry
