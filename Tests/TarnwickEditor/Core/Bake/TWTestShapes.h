// Small shape builders shared by the conversion and bake tests.
#pragma once

#include "Authoring/TWShape.h"

namespace TWTest
{
inline FTWShape MakeShape(ETWHullType Type, const FTransform& Transform = FTransform::Identity, FName Name = FName("Part"))
{
	FTWShape Shape;
	Shape.Type = Type;
	Shape.Transform = Transform;
	Shape.Name = Name;
	return Shape;
}

inline FTWShape MakeBox(const FVector& Dimensions, const FTransform& Transform = FTransform::Identity)
{
	FTWShape Shape = MakeShape(ETWHullType::Box, Transform);
	Shape.Dimensions = Dimensions;
	return Shape;
}

inline FTWShape MakeSphere(double Radius, const FTransform& Transform = FTransform::Identity)
{
	FTWShape Shape = MakeShape(ETWHullType::Sphere, Transform);
	Shape.Radius = Radius;
	return Shape;
}

inline FTWShape MakeCapsule(double Radius, double Length, const FTransform& Transform = FTransform::Identity)
{
	FTWShape Shape = MakeShape(ETWHullType::Capsule, Transform);
	Shape.Radius = Radius;
	Shape.Length = Length;
	return Shape;
}

// The eight corners of an axis-aligned cube of half size Half around the origin.
inline TArray<FVector> CubeCorners(double Half)
{
	TArray<FVector> Corners;
	for (int32 I = 0; I < 8; ++I)
	{
		Corners.Add(FVector(I & 1 ? Half : -Half, I & 2 ? Half : -Half, I & 4 ? Half : -Half));
	}
	return Corners;
}

inline FTWShape MakeConvex(const TArray<FVector>& Vertices, ETWHullType Type = ETWHullType::Convex,
						   const FTransform& Transform = FTransform::Identity)
{
	FTWShape Shape = MakeShape(Type, Transform);
	Shape.Vertices = Vertices;
	return Shape;
}

// Stamps a shape with its hull, as the editors do before a bake.
inline FTWShape FromHull(FTWShape Shape, const FGuid& HullId, FName HullName)
{
	Shape.HullId = HullId;
	Shape.Name = HullName;
	return Shape;
}
} // namespace TWTest
