// Quadric error metric of Garland and Heckbert (1997): the sum of squared distances to a set of planes.
#pragma once

#include "VectorTypes.h"

#include <cmath>
#include <limits>

namespace UE::Geometry
{

// Q(p) = p^T A p + 2 b . p + c with A symmetric; one plane (unit normal n through point q) gives A = n n^T, b = -(n . q) n,
// c = (n . q)^2, so Q(p) is the squared distance of p to the plane.
template <typename RealType> struct TQuadricError
{
	RealType Axx = 0, Axy = 0, Axz = 0, Ayy = 0, Ayz = 0, Azz = 0;
	RealType bx = 0, by = 0, bz = 0;
	RealType c = 0;

	TQuadricError() = default;
	TQuadricError(const TVector<RealType>& PlaneNormal, const TVector<RealType>& PlanePoint)
	{
		const RealType D = -Dot(PlaneNormal, PlanePoint);
		Axx = PlaneNormal.X * PlaneNormal.X;
		Axy = PlaneNormal.X * PlaneNormal.Y;
		Axz = PlaneNormal.X * PlaneNormal.Z;
		Ayy = PlaneNormal.Y * PlaneNormal.Y;
		Ayz = PlaneNormal.Y * PlaneNormal.Z;
		Azz = PlaneNormal.Z * PlaneNormal.Z;
		bx = D * PlaneNormal.X;
		by = D * PlaneNormal.Y;
		bz = D * PlaneNormal.Z;
		c = D * D;
	}

	static TQuadricError Zero() { return TQuadricError(); }

	// this += Weight * Other
	void Add(RealType Weight, const TQuadricError& Other)
	{
		Axx += Weight * Other.Axx;
		Axy += Weight * Other.Axy;
		Axz += Weight * Other.Axz;
		Ayy += Weight * Other.Ayy;
		Ayz += Weight * Other.Ayz;
		Azz += Weight * Other.Azz;
		bx += Weight * Other.bx;
		by += Weight * Other.by;
		bz += Weight * Other.bz;
		c += Weight * Other.c;
	}
	TQuadricError operator+(const TQuadricError& Other) const
	{
		TQuadricError Sum = *this;
		Sum.Add(RealType(1), Other);
		return Sum;
	}

	RealType Evaluate(const TVector<RealType>& P) const
	{
		const RealType X = Axx * P.X + Axy * P.Y + Axz * P.Z;
		const RealType Y = Axy * P.X + Ayy * P.Y + Ayz * P.Z;
		const RealType Z = Axz * P.X + Ayz * P.Y + Azz * P.Z;
		return P.X * X + P.Y * Y + P.Z * Z + RealType(2) * (bx * P.X + by * P.Y + bz * P.Z) + c;
	}

	// The point minimising Q (A p = -b). False when A is too close to singular, as for planar or straight regions.
	bool OptimalPoint(TVector<RealType>& OutResult,
					  RealType MinThresh = RealType(1000) * std::numeric_limits<RealType>::epsilon()) const
	{
		const RealType C00 = Ayy * Azz - Ayz * Ayz, C01 = Axz * Ayz - Axy * Azz, C02 = Axy * Ayz - Axz * Ayy;
		const RealType Det = Axx * C00 + Axy * C01 + Axz * C02;
		const RealType Scale = std::abs(Axx) + std::abs(Ayy) + std::abs(Azz);
		if (!(std::abs(Det) > MinThresh * Scale * Scale * Scale))
		{
			return false;
		}
		const RealType C11 = Axx * Azz - Axz * Axz, C12 = Axy * Axz - Axx * Ayz, C22 = Axx * Ayy - Axy * Axy;
		const RealType Inv = RealType(1) / Det;
		OutResult = TVector<RealType>(-(C00 * bx + C01 * by + C02 * bz) * Inv, -(C01 * bx + C11 * by + C12 * bz) * Inv,
									  -(C02 * bx + C12 * by + C22 * bz) * Inv);
		return std::isfinite(OutResult.X) && std::isfinite(OutResult.Y) && std::isfinite(OutResult.Z);
	}
};

typedef TQuadricError<float> FQuadricErrorf;
typedef TQuadricError<double> FQuadricErrord;

} // namespace UE::Geometry
