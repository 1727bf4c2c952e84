// Collision shapes built in code for the query tests.
#pragma once

#include "Authoring/TWShape.h"

#include <cmath>
#include <random>

namespace TWQueryTest
{
inline FTWShape MakeBox(const FVector3d& Dimensions, const FTransform& Transform)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Box;
	Shape.Dimensions = Dimensions;
	Shape.Transform = Transform;
	return Shape;
}

inline FTWShape MakeSphere(double Radius, const FVector3d& Centre)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Sphere;
	Shape.Radius = Radius;
	Shape.Transform = FTransform(Centre);
	return Shape;
}

inline FTWShape MakeCapsule(double Radius, double Length, const FTransform& Transform)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Capsule;
	Shape.Radius = Radius;
	Shape.Length = Length;
	Shape.Transform = Transform;
	return Shape;
}

inline FTWShape MakeConvex(const TArray<FVector3d>& Vertices)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Convex;
	Shape.Vertices = Vertices;
	return Shape;
}

// The 8 corners of the axis-aligned box from Min to Max; corner i takes Max on X for bit 0, Y for bit 1, Z for bit 2.
inline TArray<FVector3d> MakeCubeCorners(const FVector3d& Min, const FVector3d& Max)
{
	TArray<FVector3d> Corners;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Corners.Add(FVector3d((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z));
	}
	return Corners;
}

// Count points drawn uniformly from the ball of the given radius around Centre (fixed seed).
inline TArray<FVector3d> MakeRandomPoints(int32 Count, uint32 Seed, double Radius, const FVector3d& Centre)
{
	std::mt19937 Random(Seed);
	std::uniform_real_distribution<double> Unit(-1.0, 1.0);
	TArray<FVector3d> Points;
	while (Points.Num() < Count)
	{
		const FVector3d P(Unit(Random), Unit(Random), Unit(Random));
		if (P.SizeSquared() <= 1.0)
		{
			Points.Add(Centre + P * Radius);
		}
	}
	return Points;
}

// The rim vertices of a cylinder along Z, centred on the origin.
inline TArray<FVector3d> MakeCylinderPoints(double Radius, double Height, int32 Sides)
{
	TArray<FVector3d> Points;
	for (const double Z : {-Height * 0.5, Height * 0.5})
	{
		for (int32 Side = 0; Side < Sides; ++Side)
		{
			const double Angle = 2.0 * UE_DOUBLE_PI * Side / Sides;
			Points.Add(FVector3d(Radius * std::cos(Angle), Radius * std::sin(Angle), Z));
		}
	}
	return Points;
}
} // namespace TWQueryTest
