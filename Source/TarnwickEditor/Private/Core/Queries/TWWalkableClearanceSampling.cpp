/*
 * Fills an FTWWalkableClearance with spheres of free space above the walkable triangles of a mesh.
 * Sample copies the mesh, finds its components, builds a triangle tree and winding trees for the
 * closed parts, gathers the triangles flat enough to walk on, and tests an even selection of
 * points above them. Points and Radii grow in step, and the X index over them is built last, when
 * no more spheres follow. Cancellation is polled between stages and inside the long loops.
 */
#include "Authoring/TWDecompositionSettings.h"
#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Geometry/TWTriangleGeometry.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Core/Queries/TWWalkableClearance.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32 MinSamples = 64;
constexpr int32 MaxSamples = 262144;
constexpr int32 MaxProbeHeights = 16;
constexpr int32 TrianglePollInterval = 1024;
constexpr int32 CandidatePollInterval = 64;
const TCHAR* const CancelledText = TEXT("Walkable clearance cancelled.");

// Barycentric weights of the four points sampled on every walkable triangle.
constexpr double PatternWeights[4][3] = {{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0}, {0.6, 0.2, 0.2}, {0.2, 0.6, 0.2}, {0.2, 0.2, 0.6}};

// The finite checks refuse NaN and infinite settings. A slope below 90 keeps the cosine limit
// above zero, and a positive radius and tolerance keep the step of MakeProbeHeights above zero, so
// its loop advances.
bool AreSettingsValid(const FTWDecompositionSettings& Settings)
{
	const double Slope = Settings.WalkableSlopeDegrees;
	const double Tolerance = Settings.WalkableClearanceTolerance;
	const double Height = Settings.WalkableClearanceHeight;
	const double Radius = Settings.NegativeSpaceRadius;
	return std::isfinite(Slope) && Slope >= 0.0 && Slope < 90.0 && std::isfinite(Tolerance) && Tolerance > 0.0 &&
		   std::isfinite(Height) && Height > Tolerance && std::isfinite(Radius) && Radius > 0.0 &&
		   Settings.WalkableMaxSamples >= MinSamples && Settings.WalkableMaxSamples <= MaxSamples;
}

// The lowest probe just above the surface, then heights spaced by twice the radius cap (so neighbouring spheres
// touch), then the full clearance height; at most 16.
TArray<double> MakeProbeHeights(double Tolerance, double Radius, double Height)
{
	// With tolerance 1, radius 10 and height 50 the probes stand at 2, 11, 31 and 50: the loop
	// starts at max(11, 4), steps by 20 and ends at 51.
	TArray<double> Heights;
	Heights.Add(FMath::Min(Height, 2.0 * Tolerance));
	for (double G = FMath::Max(Tolerance + Radius, 4.0 * Tolerance); G < Height; G += FMath::Max(2.0 * Radius, 2.0 * Tolerance))
	{
		Heights.Add(G);
		// Leaves one entry free for the full height.
		if (Heights.Num() == MaxProbeHeights - 1)
		{
			break;
		}
	}
	// A height of at most twice the tolerance is already the first entry and must not be listed
	// twice.
	if (!Heights.Contains(Height))
	{
		Heights.Add(Height);
	}
	return Heights;
}

// Every triangle of a closed component, each with three vertices of its own: only winding numbers are asked of it.
FTWMesh MakeSolidSet(const FTWMesh& Mesh, const FTWMeshComponents& Components)
{
	FTWMesh Solids;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const int32 Component = Components.TriangleComponent[Triangle];
		// Open components enclose no volume, so Sample gives them a side test instead of a winding
		// number.
		if (Component < 0 || !Components.Closed[Component])
		{
			continue;
		}
		const FIntVector3& Corners = Mesh.Triangles[Triangle];
		const int32 First = Solids.Vertices.Num();
		Solids.Vertices.Append({Mesh.Vertices[Corners.X], Mesh.Vertices[Corners.Y], Mesh.Vertices[Corners.Z]});
		Solids.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	}
	return Solids;
}
} // namespace

bool FTWWalkableClearance::Sample(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings,
								  const FTWCancellationToken& Cancel, FString& OutError)
{
	// Cleared before the first early return, so a disabled or refused call keeps no spheres of an
	// earlier one.
	Points.Reset();
	Radii.Reset();
	Order.Reset();
	SortedX.Reset();
	MaxRadius = 0.0;
	OutError.Empty();
	if (!Settings.bProtectWalkableClearance)
	{
		return true;
	}
	if (!Mesh.Validate(OutError))
	{
		return false;
	}
	if (!AreSettingsValid(Settings))
	{
		OutError = TEXT("Invalid walkable-clearance settings.");
		return false;
	}

	// The analysis turns inside-out closed shells outwards, so the steps that follow read the copy.
	FTWMesh Copy = Mesh;
	FTWMeshComponents Components;
	if (!TW::FindMeshComponents(Copy, &Components, &Cancel) || Cancel.ShouldStop())
	{
		OutError = CancelledText;
		return false;
	}
	FTWTriangleTree Tree;
	if (!Tree.Build(Copy, OutError))
	{
		return false;
	}
	if (Cancel.ShouldStop())
	{
		OutError = CancelledText;
		return false;
	}
	const FTWMesh SolidSet = MakeSolidSet(Copy, Components);
	TUniquePtr<FTWMeshSpatialTrees> SolidTrees;
	// With no closed component SolidTrees stays null and the inside test below is skipped.
	if (!SolidSet.Triangles.IsEmpty())
	{
		SolidTrees = MakeUnique<FTWMeshSpatialTrees>(SolidSet);
	}
	if (Cancel.ShouldStop())
	{
		OutError = CancelledText;
		return false;
	}

	const double CosineLimit = std::cos(Settings.WalkableSlopeDegrees * UE_DOUBLE_PI / 180.0);
	TArray<int32> Walkable;
	for (int32 Triangle = 0; Triangle < Copy.Triangles.Num(); ++Triangle)
	{
		if (Triangle % TrianglePollInterval == 0 && Cancel.ShouldStop())
		{
			OutError = CancelledText;
			return false;
		}
		// The Z of a unit normal is the cosine of its angle to straight up: a limit of 45 degrees
		// gives about 0.707, so a normal with Z 0.8 passes.
		if (TW::TriangleUnitNormal(Copy, Triangle).Z >= CosineLimit)
		{
			Walkable.Add(Triangle);
		}
	}

	const double Tolerance = Settings.WalkableClearanceTolerance;
	const double RadiusCap = Settings.NegativeSpaceRadius;
	const TArray<double> Heights = MakeProbeHeights(Tolerance, RadiusCap, Settings.WalkableClearanceHeight);
	const int64 NumHeights = Heights.Num();
	// Counted in 64 bits: 4 patterns, 16 heights and 40 million triangles would already overflow
	// int32.
	const int64 NumCandidates = 4 * NumHeights * int64(Walkable.Num());
	const int64 Count = FMath::Min(NumCandidates, int64(Settings.WalkableMaxSamples));
	const FVector3d Up(0.0, 0.0, 1.0);
	// Lifts the ray's start off the surface, so that it does not hit the triangle it stands on.
	const double RayStart = FMath::Min(0.25 * Tolerance, 0.001);
	for (int64 Examined = 0; Examined < Count; ++Examined)
	{
		if (Examined % CandidatePollInterval == 0 && Cancel.ShouldStop())
		{
			OutError = CancelledText;
			return false;
		}
		// An even stride through every (triangle, pattern, height) candidate, heights varying fastest.
		const int64 Candidate = Examined * NumCandidates / Count;
		// With 4 heights, 64 walkable triangles and a cap of 300 there are 1024 candidates; the
		// last one examined, 299, maps to candidate 1020, which is height 0 of point 255: pattern
		// 3 on walkable triangle 63.
		const double Height = Heights[int32(Candidate % NumHeights)];
		const int64 Point = Candidate / NumHeights;
		const double* const Weights = PatternWeights[Point % 4];
		const FIntVector3& Corners = Copy.Triangles[Walkable[int32(Point / 4)]];
		const FVector3d Surface =
			Weights[0] * Copy.Vertices[Corners.X] + Weights[1] * Copy.Vertices[Corners.Y] + Weights[2] * Copy.Vertices[Corners.Z];
		const FVector3d Centre = Surface + Height * Up;

		FVector3d Hit;
		int32 HitTriangle = -1;
		if (Tree.Raycast(Surface + RayStart * Up, Up, Hit, HitTriangle, Height))
		{
			continue;
		}
		// The absolute value makes the inside test independent of the winding direction.
		if (SolidTrees && FMath::Abs(SolidTrees->FastWindingNumber(Centre)) > 0.5)
		{
			continue;
		}
		FVector3d Nearest;
		int32 NearestTriangle = -1;
		const double Distance = Tree.FindNearestPoint(Centre, Nearest, NearestTriangle);
		// Written as a negation so that a NaN distance is dropped too.
		if (NearestTriangle < 0 || !(Distance > Tolerance))
		{
			continue;
		}
		const int32 Component = Components.TriangleComponent[NearestTriangle];
		// Open surfaces have no inside, so a centre behind the face nearest to it is taken as
		// lying on the wrong side.
		if ((Component < 0 || !Components.Closed[Component]) &&
			FVector3d::DotProduct(Centre - Nearest, TW::TriangleUnitNormal(Copy, NearestTriangle)) < 0.0)
		{
			continue;
		}
		Points.Add(Centre);
		// Above zero, because the distance exceeds the tolerance: with tolerance 1 and cap 10, a
		// distance of 6 gives 5 and a distance of 30 gives 10.
		Radii.Add(FMath::Min(Distance - Tolerance, RadiusCap));
	}

	const int32 NumSamples = Points.Num();
	Order.SetNum(NumSamples);
	for (int32 Index = 0; Index < NumSamples; ++Index)
	{
		Order[Index] = Index;
	}
	// Breaking ties by index makes the order total, so equal X values sort the same way on every
	// run.
	std::sort(Order.GetData(), Order.GetData() + NumSamples,
			  [this](int32 A, int32 B) { return Points[A].X < Points[B].X || (Points[A].X == Points[B].X && A < B); });
	SortedX.SetNum(NumSamples);
	for (int32 Position = 0; Position < NumSamples; ++Position)
	{
		SortedX[Position] = Points[Order[Position]].X;
		MaxRadius = FMath::Max(MaxRadius, Radii[Position]);
	}
	return true;
}

namespace TW
{
bool CheckShapesAgainstWalkableClearance(const FTWMesh& Mesh, const TArray<FTWShape>& Shapes,
										 const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
										 FString& OutError)
{
	FTWWalkableClearance Clearance;
	return Clearance.Sample(Mesh, Settings, Cancel, OutError) && Clearance.CheckShapes(Shapes, Cancel, OutError);
}
} // namespace TW
