// The plain path of the Native backend and the pieces both of its paths share: the oriented dynamic mesh, the points of
// one decomposition part and the negative-space sampling settings.
//
// The algorithms are templates over the decomposition type so that tests can run them on a scripted stand-in with
// FConvexDecomposition3's interface (NumHulls, Decomposition, ResultTransform, InitializeFromMesh,
// InitializeNegativeSpace, SplitWorst, MergeBest); the editor instantiates them with FConvexDecomposition3 only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "CompGeom/ConvexDecomposition3.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Core/Geometry/TWMesh.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "TWCancellationToken.h"

#include <algorithm>
#include <cmath>

namespace TW
{
// Appends every vertex of Mesh to OutMesh (an empty mesh; ids equal Mesh's indices), then every triangle in group 0,
// reversed unless six times the enclosed volume about the bounds' centre is at or below -Tolerance (below 0 when
// Tolerance is 0, so a mesh of zero volume is reversed), so that OutMesh is wound like the engine. False with "Native
// decomposition requires manifold triangle connectivity." at the first triangle the dynamic mesh refuses (the triangles before it
// stay).
bool MakeOrientedDynamicMesh(const FTWMesh& Mesh, double Tolerance, UE::Geometry::FDynamicMesh3& OutMesh, FString& OutError);

// Sampling settings of the negative space: 200 samples, MinRadius = NegativeSpaceRadius, and ReduceRadiusMargin =
// WalkableClearanceTolerance when walkable clearance is protected, else max(PrimitiveTolerance, 0.01) (0.01 also for a
// PrimitiveTolerance that is not a number).
UE::Geometry::FNegativeSpaceSampleSettings MakeNegativeSpaceSettings(const FTWDecompositionSettings& Settings);

// The plain path of the Native backend on the engine's decomposition.
FTWCollisionResult DecomposeNative(const FTWDecompositionRequest& Request);

// A convex shape as the Native backend emits it: default fields, the given points in mesh space.
inline FTWShape MakeNativeConvexShape(const TArray<FVector3d>& Points)
{
	FTWShape Shape;
	Shape.Vertices = Points;
	return Shape;
}

// The points of part PartIndex in source space: the distinct vertex ids its hull triangles use, ascending (or, without
// hull triangles, every vertex of its geometry, ascending), mapped through the decomposition's result transform.
// OutPoints is emptied first and keeps its allocation. True when at least one point came out.
template <typename DecompositionType>
bool GetConvexPartVertices(const DecompositionType& Decomposition, int32 PartIndex, TArray<FVector3d>& OutPoints)
{
	OutPoints.Reset();
	const auto& Part = Decomposition.Decomposition[PartIndex];
	const UE::Geometry::FDynamicMesh3& Geo = Part.InternalGeo;
	TArray<uint8> Used;
	Used.SetNumZeroed(Geo.MaxVertexID());
	for (const UE::Geometry::FIndex3i& Triangle : Part.HullTriangles)
	{
		for (int32 K = 0; K < 3; ++K)
		{
			if (Triangle[K] >= 0 && Triangle[K] < Used.Num())
			{
				Used[Triangle[K]] = 1;
			}
		}
	}
	const bool bFromHull = Part.HullTriangles.Num() > 0;
	for (int32 V = 0; V < Geo.MaxVertexID(); ++V)
	{
		if (Geo.IsVertex(V) && (!bFromHull || Used[V]))
		{
			OutPoints.Add(Decomposition.ResultTransform.TransformPosition(Geo.GetVertex(V)));
		}
	}
	return OutPoints.Num() > 0;
}

// The plain path on any decomposition with FConvexDecomposition3's interface: split until MaxHulls parts, merge back
// down to MaxHulls, one convex shape per part.
template <typename DecompositionType> FTWCollisionResult DecomposeNativeWith(const FTWDecompositionRequest& Request)
{
	const FTWDecompositionSettings& Settings = *Request.Settings;
	FTWCollisionResult Result;
	UE::Geometry::FDynamicMesh3 Mesh;
	if (!MakeOrientedDynamicMesh(*Request.Mesh, 0.0, Mesh, Result.Error))
	{
		return Result;
	}
	if (Request.Cancel->ShouldStop())
	{
		return MakeCancelledCollisionResult();
	}
	DecompositionType Decomposition;
	Decomposition.InitializeFromMesh(Mesh, true);
	const bool bProtect = Settings.bProtectNegativeSpace || Settings.bProtectWalkableClearance;
	if (bProtect)
	{
		Decomposition.InitializeNegativeSpace(MakeNegativeSpaceSettings(Settings), TArrayView<const FVector3d>());
	}
	const FVector3d Extent = FBox3d(Request.Mesh->Vertices).GetSize();
	const double SplitTolerance = std::max(Extent.X, std::max(Extent.Y, Extent.Z)) * Settings.Threshold;
	const int32 MaxHulls = Settings.MaxHulls;
	int32 NumParts = Decomposition.NumHulls();
	while (NumParts < MaxHulls)
	{
		if (Request.Cancel->ShouldStop())
		{
			return MakeCancelledCollisionResult();
		}
		Request.ReportProgress(double(NumParts) * 0.8 / double(MaxHulls), TEXT("Splitting convex elements"));
		const int32 Added = Decomposition.SplitWorst(false, SplitTolerance, bProtect, -1.0);
		NumParts = Decomposition.NumHulls();
		if (Added == 0)
		{
			break;
		}
	}
	if (NumParts > MaxHulls)
	{
		Decomposition.MergeBest(MaxHulls, 0.0, 0.0, true, true, MaxHulls, nullptr, nullptr);
		NumParts = Decomposition.NumHulls();
	}
	int32 Empty = 0;
	TArray<FVector3d> Points;
	for (int32 Part = 0; Part < NumParts; ++Part)
	{
		if (GetConvexPartVertices(Decomposition, Part, Points))
		{
			Result.Shapes.Add(MakeNativeConvexShape(Points));
		}
		else
		{
			++Empty;
		}
	}
	if (Empty > 0)
	{
		Result.Notes.Add(FString::Printf(
			TEXT("Native decomposition produced %d empty partitions; they contained no source geometry."), Empty));
	}
	if (Result.Shapes.IsEmpty())
	{
		Result.Error = TEXT("Native decomposition did not produce any convex elements.");
	}
	return Result;
}
} // namespace TW
