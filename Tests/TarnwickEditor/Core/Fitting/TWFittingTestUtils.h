// Point sets and containment checks shared by the fitting tests.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"

#include <random>

namespace TWFittingTest
{
// Uniform in the axis-aligned box of the given half extents around Center.
inline TArray<FVector3d> MakeBoxCloud(int32 Count, const FVector3d& HalfExtents, const FVector3d& Center, uint32 Seed)
{
	std::mt19937 Rng(Seed);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	TArray<FVector3d> Points;
	Points.Reserve(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Points.Add(Center + FVector3d(U(Rng) * HalfExtents.X, U(Rng) * HalfExtents.Y, U(Rng) * HalfExtents.Z));
	}
	return Points;
}

// On the sphere of the given radius around Center.
inline TArray<FVector3d> MakeSphereCloud(int32 Count, double Radius, const FVector3d& Center, uint32 Seed)
{
	std::mt19937 Rng(Seed);
	std::normal_distribution<double> N(0.0, 1.0);
	TArray<FVector3d> Points;
	Points.Reserve(Count);
	while (Points.Num() < Count)
	{
		const FVector3d D(N(Rng), N(Rng), N(Rng));
		if (D.Size() > 1e-6)
		{
			Points.Add(Center + D / D.Size() * Radius);
		}
	}
	return Points;
}

// The 8 corners of the box of the given half extents around the origin: X outermost, Z innermost, each - then +.
inline TArray<FVector3d> MakeBoxCorners(const FVector3d& Half)
{
	TArray<FVector3d> Corners;
	for (const double X : {-Half.X, Half.X})
	{
		for (const double Y : {-Half.Y, Half.Y})
		{
			for (const double Z : {-Half.Z, Half.Z})
			{
				Corners.Add(FVector3d(X, Y, Z));
			}
		}
	}
	return Corners;
}

// Every point turned by Rotation and moved by Offset.
inline TArray<FVector3d> Transformed(TArrayView<const FVector3d> Points, const FQuat& Rotation, const FVector3d& Offset)
{
	TArray<FVector3d> Result;
	Result.Reserve(Points.Num());
	for (const FVector3d& P : Points)
	{
		Result.Add(Rotation.RotateVector(P) + Offset);
	}
	return Result;
}

// The largest distance by which a point lies outside the shape (0 or less: all inside). Convex and cylinder shapes are
// measured against the planes of the engine hull of their vertices.
double MaxOutsideDistance(const FTWShape& Shape, TArrayView<const FVector3d> Points);

// Volume of the shape (convex and cylinder: of the hull of their vertices). Used by the fitting benchmark too.
double ShapeVolume(const FTWShape& Shape);
} // namespace TWFittingTest
