// Rays of GeometryCore.
#pragma once

#include "VectorTypes.h"

namespace UE::Geometry
{

// The half line Origin + t * Direction for t >= 0; Direction is unit length.
template <typename RealType> struct TRay3
{
	TVector<RealType> Origin = TVector<RealType>(RealType(0), RealType(0), RealType(0));
	TVector<RealType> Direction = TVector<RealType>(RealType(0), RealType(0), RealType(1));

	TRay3() = default;
	// Normalizes Direction unless the caller says it already is unit length.
	TRay3(const TVector<RealType>& InOrigin, const TVector<RealType>& InDirection, bool bDirectionIsNormalized = false)
		: Origin(InOrigin), Direction(bDirectionIsNormalized ? InDirection : Normalized(InDirection))
	{
	}

	TVector<RealType> PointAt(RealType T) const { return Origin + Direction * T; }
};

typedef TRay3<float> FRay3f;
typedef TRay3<double> FRay3d;

} // namespace UE::Geometry
