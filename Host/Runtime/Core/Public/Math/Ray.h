// FRay: a half-line from Origin along the unit vector Direction.
#pragma once

#include "Math/Vector.h"

struct FRay
{
	FVector Origin = FVector::ZeroVector;
	FVector Direction = FVector(1.0, 0.0, 0.0);

	FRay() = default;
	// InDirection is normalized unless the caller says it already is; it must not be zero.
	FRay(const FVector& InOrigin, const FVector& InDirection, bool bDirectionIsNormalized = false)
		: Origin(InOrigin), Direction(bDirectionIsNormalized ? InDirection : InDirection.GetSafeNormal())
	{
	}

	FVector PointAt(double RayParameter) const { return Origin + Direction * RayParameter; }
	// The ray parameter of the point of the line closest to Point (negative behind the origin).
	double GetParameter(const FVector& Point) const { return FVector::DotProduct(Point - Origin, Direction); }
	// The point of the ray (not the line) closest to Point.
	FVector ClosestPoint(const FVector& Point) const
	{
		const double Parameter = GetParameter(Point);
		return Parameter < 0.0 ? Origin : PointAt(Parameter);
	}
	double DistSquared(const FVector& Point) const { return FVector::DistSquared(ClosestPoint(Point), Point); }
};
