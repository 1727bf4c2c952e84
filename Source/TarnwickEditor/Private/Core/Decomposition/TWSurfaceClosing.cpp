#include "Core/Decomposition/TWSurfaceClosing.h"

#include "Async/ParallelFor.h"
#include "Core/Decomposition/TWBoundaryLoopCapping.h"
#include "Core/Decomposition/TWDecompositionCleanupSettings.h"
#include "Core/Decomposition/TWPaintCoverage.h"
#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Geometry/TWTriangleGeometry.h"
#include "Core/Decomposition/TWWindingCache.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWUnionFind.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Generators/MarchingCubes.h"
#include "TWCancellationToken.h"

namespace
{
constexpr double AttemptScales[3] = {1.0, 0.71, 0.53};
constexpr double AcceptedUncoveredFraction = 0.02;
constexpr int32 PatchSampleTarget = 32;

FVector3d AreaUnitNormal(const FVector3d& AreaVector)
{
	return TW::NormalizeTriangleVector(AreaVector, TW::SmallTriangleVectorSquared);
}

void ReversePatch(FTWMesh& Mesh, const TArray<int32>& Triangles)
{
	for (const int32 Triangle : Triangles)
	{
		Swap(Mesh.Triangles[Triangle].Y, Mesh.Triangles[Triangle].Z);
	}
}

// Whether the patch faces away from the side where the reference's absolute winding number is larger, or, where the
// samples do not decide, away from its own area-weighted centroid.
bool ShouldReversePatch(const FTWMeshSpatialTrees& Reference, const FTWMesh& Mesh, const TArray<int32>& Patch, double Offset)
{
	const int32 Stride = FMath::Max(1, Patch.Num() / PatchSampleTarget);
	double Decision = 0.0, Total = 0.0;
	for (int32 Position = 0; Position < Patch.Num(); Position += Stride)
	{
		const FVector3d AreaVector = TW::TriangleAreaVector(Mesh, Patch[Position]);
		const double Area = AreaVector.Length();
		const FVector3d Normal = AreaUnitNormal(AreaVector);
		const FVector3d Centroid = TW::TriangleCentroid(Mesh, Patch[Position]);
		Decision += (FMath::Abs(Reference.FastWindingNumber(Centroid + Offset * Normal)) -
					 FMath::Abs(Reference.FastWindingNumber(Centroid - Offset * Normal))) *
					Area;
		Total += Area;
	}
	if (FMath::Abs(Decision) >= 0.25 * Total)
	{
		return Decision < 0.0;
	}
	FVector3d Weighted = FVector3d::ZeroVector;
	double AreaSum = 0.0;
	for (const int32 Triangle : Patch)
	{
		const double Area = TW::TriangleAreaVector(Mesh, Triangle).Length();
		Weighted += Area * TW::TriangleCentroid(Mesh, Triangle);
		AreaSum += Area;
	}
	const FVector3d Centre = Weighted / FMath::Max(AreaSum, 1e-8);
	double Outward = 0.0;
	for (const int32 Triangle : Patch)
	{
		Outward += FVector3d::DotProduct(TW::TriangleAreaVector(Mesh, Triangle), TW::TriangleCentroid(Mesh, Triangle) - Centre);
	}
	return Outward > 0.0;
}

// The reach of the thickening under uncovered paint at one cell size [cm].
double ClosingSlabDistance(double CellSize)
{
	return 1.5 * CellSize;
}

// Whether the two meshes have the same positions, bit for bit, and the same triangles.
bool HasSameGeometry(const FTWMesh& A, const FTWMesh& B)
{
	return A.Vertices.Num() == B.Vertices.Num() && A.Triangles.Num() == B.Triangles.Num() &&
		   FMemory::Memcmp(A.Vertices.GetData(), B.Vertices.GetData(), A.Vertices.Num() * sizeof(FVector3d)) == 0 &&
		   FMemory::Memcmp(A.Triangles.GetData(), B.Triangles.GetData(), A.Triangles.Num() * sizeof(FIntVector3)) == 0;
}

// An upper bound of the volume in which the winding number of a mesh without boundary (every edge used equally often
// in the two directions, as capping leaves it) exceeds one half. On each
// vertex-connected component the winding number at a point is the signed count of the tetrahedra that the
// component's triangles span with one of its vertices and that hold the point, so the volume is at most twice the
// summed unsigned volumes of those tetrahedra (a sheet and its reversed copy bound none).
double BoundClosedWindingVolume(const FTWMesh& Closed)
{
	TArray<int32> Parents;
	TW::UniteTriangleCorners(Closed, Parents);
	double Bound = 0.0;
	for (const FIntVector3& Triangle : Closed.Triangles)
	{
		const FVector3d& Apex = Closed.Vertices[TW::FindUnionRoot(Parents, Triangle.X)];
		const FVector3d A = Closed.Vertices[Triangle.X] - Apex, B = Closed.Vertices[Triangle.Y] - Apex,
						C = Closed.Vertices[Triangle.Z] - Apex;
		Bound += FMath::Abs(FVector3d::DotProduct(A, FVector3d::CrossProduct(B, C))) / 6.0;
	}
	return 2.0 * Bound;
}
} // namespace

namespace TW
{
bool OrientSurfacePatches(const FTWMeshSpatialTrees& Reference, FTWMesh& Mesh, const FTWCancellationToken& Cancel)
{
	TArray<int32> TriangleGroup;
	TArray<TArray<int32>> Patches;
	FindTriangleGroups(Mesh, TriangleGroup, Patches);
	const FBox Bounds(Mesh.Vertices);
	const double Offset = 1e-4 * (Bounds.Max - Bounds.Min).Length();
	// Each patch decides from its own triangles alone, so the patches are weighed side by side and turned after.
	TArray<uint8> Reverse;
	Reverse.Init(0, Patches.Num());
	ParallelFor(Patches.Num(),
				[&](int32 PatchIndex)
				{
					if (!Cancel.ShouldStop())
					{
						Reverse[PatchIndex] = ShouldReversePatch(Reference, Mesh, Patches[PatchIndex], Offset) ? 1 : 0;
					}
				});
	if (Cancel.ShouldStop())
	{
		return false;
	}
	for (int32 PatchIndex = 0; PatchIndex < Patches.Num(); ++PatchIndex)
	{
		if (Reverse[PatchIndex])
		{
			ReversePatch(Mesh, Patches[PatchIndex]);
		}
	}
	return true;
}

bool IsRaisedByThickening(const FTWClosingFieldContext& Context, const FVector3d& Point, double SlabDistance)
{
	double DistanceSquared = 0.0;
	const int32 Triangle = Context.UncoveredTree->FindNearestTriangle(Point, DistanceSquared, SlabDistance);
	if (Triangle < 0)
	{
		return false;
	}
	FVector3d A, B, C;
	Context.UncoveredTree->GetTriangle(Triangle, A, B, C);
	const FVector3d Nearest = ClosestPointOnTriangle(Point, A, B, C);
	const double Distance = FVector3d::Distance(Point, Nearest);
	if (Distance > SlabDistance)
	{
		return false;
	}
	const FVector3d Normal = AreaUnitNormal(TriangleAreaVector(A, B, C));
	return FVector3d::DotProduct(Normal, Point - Nearest) >= 0.9 * Distance && Context.SourceWinding->IsInside(Point);
}

double EvaluateClosingField(const FTWClosingFieldContext& Context, const FVector3d& Point, double SlabDistance)
{
	double Winding = 0.0;
	if (Context.SurfaceWinding && (!Context.SurfaceWindingRecord || !Context.SurfaceWindingRecord->Find(Point, Winding)))
	{
		Winding = Context.SurfaceWinding->FastWindingNumber(Point);
		if (Context.SurfaceWindingStore)
		{
			Context.SurfaceWindingStore->Add(Point, Winding);
		}
	}
	if (Winding > 0.5 || !Context.UncoveredMesh)
	{
		return Winding;
	}
	return IsRaisedByThickening(Context, Point, SlabDistance) ? 1.0 : Winding;
}

double FindUncoveredTriangles(const FTWMesh& Painted, const FTWMesh& Candidate, double Distance, TArray<int32>* OutTriangles,
							  const FTWCancellationToken* Cancel)
{
	FTWPaintCoverage Coverage(Painted, Candidate, Cancel);
	return Coverage.FindUncovered(Distance, OutTriangles, Cancel);
}

bool MarchClosingSurface(const FTWMesh& F, const FTWClosingFieldContext& Context, double CellSize,
						 const FTWCancellationToken& Cancel, FTWMesh& OutMesh)
{
	const FBox FieldBox = FBox(F.Vertices).ExpandBy(2.0 * CellSize);
	const FBox GridBox = FieldBox.ExpandBy(1.137 * CellSize);
	UE::Geometry::FMarchingCubes Marching;
	Marching.Bounds = UE::Geometry::FAxisAlignedBox3d(GridBox.Min, GridBox.Max);
	Marching.CubeSize = CellSize;
	Marching.IsoValue = 0.5;
	Marching.RootMode = UE::Geometry::ERootfindingModes::Bisection;
	Marching.RootModeSteps = 5;
	Marching.bParallelCompute = true;
	Marching.CancelF = [&Cancel]() { return Cancel.ShouldStop(); };
	const double SlabDistance = ClosingSlabDistance(CellSize);
	Marching.Implicit = [&Context, &FieldBox, SlabDistance](FVector3d Point)
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			if (Point[Axis] < FieldBox.Min[Axis] || Point[Axis] > FieldBox.Max[Axis])
			{
				return -1.0;
			}
		}
		return EvaluateClosingField(Context, Point, SlabDistance);
	};
	TArray<FVector3d> Seeds;
	for (int32 Triangle = 0; Triangle < F.Triangles.Num(); ++Triangle)
	{
		Seeds.Add(TriangleCentroid(F, Triangle));
	}
	Seeds.Append(F.Vertices);
	Marching.GenerateContinuation(Seeds);
	if (Cancel.ShouldStop() || Marching.Triangles.IsEmpty())
	{
		return false;
	}

	FTWMesh Marched;
	Marched.Vertices = Marching.Vertices;
	for (const UE::Geometry::FIndex3i& Triangle : Marching.Triangles)
	{
		if (Triangle.A != Triangle.B && Triangle.B != Triangle.C && Triangle.A != Triangle.C)
		{
			Marched.Triangles.Add(FIntVector3(Triangle.A, Triangle.B, Triangle.C));
		}
	}
	FTWMesh Cleaned;
	FTWMeshCleanupReport Report;
	if (!FTWMeshAdapter::CleanupMesh(Marched, Cleaned, Report, TW::MakeDecompositionCleanupSettings(true, true), &Cancel))
	{
		return false;
	}
	FTWMeshComponents Components;
	if (!FindMeshComponents(Cleaned, &Components, &Cancel))
	{
		return false;
	}
	TArray<double> Volumes;
	Volumes.Init(0.0, Components.Closed.Num());
	for (int32 Triangle = 0; Triangle < Cleaned.Triangles.Num(); ++Triangle)
	{
		const int32 Component = Components.TriangleComponent[Triangle];
		if (Component >= 0)
		{
			const FIntVector3& T = Cleaned.Triangles[Triangle];
			Volumes[Component] += FVector3d::DotProduct(Cleaned.Vertices[T.X],
														FVector3d::CrossProduct(Cleaned.Vertices[T.Y], Cleaned.Vertices[T.Z])) /
								  6.0;
		}
	}
	// Outer shells of solids only: cavities (and what lies inside them) are filled, bubbles under 8 cells dropped.
	const double MinVolume = FMath::Cube(2.0 * CellSize);
	TArray<int32> Kept;
	for (int32 Triangle = 0; Triangle < Cleaned.Triangles.Num(); ++Triangle)
	{
		const int32 Component = Components.TriangleComponent[Triangle];
		if (Component >= 0 && Components.Closed[Component] && Components.Solid[Component] == Component &&
			Volumes[Component] >= MinVolume)
		{
			Kept.Add(Triangle);
		}
	}
	if (Kept.IsEmpty())
	{
		return false;
	}
	FString Error;
	return Cleaned.ExtractTriangles(Kept, OutMesh, Error);
}

bool CloseOpenSurface(const FTWMesh& SourceMesh, const FTWMesh& PaintedMesh, const FTWCancellationToken& Cancel,
					  FTWMesh& OutClosedMesh, double& OutUncoveredFraction, FString& OutError)
{
	OutError.Empty();
	OutUncoveredFraction = 1.0;
	if (Cancel.ShouldStop())
	{
		return false;
	}
	FTWMesh Painted;
	FTWMeshCleanupReport Report;
	if (!FTWMeshAdapter::CleanupMesh(PaintedMesh, Painted, Report, TW::MakeDecompositionCleanupSettings(false, false), &Cancel))
	{
		OutError = Cancel.ShouldStop() ? FString() : Report.Error;
		return false;
	}
	const FTWMeshSpatialTrees SourceTrees(SourceMesh, &Cancel);
	if (Cancel.ShouldStop() || !OrientSurfacePatches(SourceTrees, Painted, Cancel))
	{
		return false;
	}
	double Area = 0.0;
	for (int32 Triangle = 0; Triangle < Painted.Triangles.Num(); ++Triangle)
	{
		Area += TriangleAreaVector(Painted, Triangle).Length();
	}
	const FBox Bounds(Painted.Vertices);
	const FVector3d Extent = Bounds.Max - Bounds.Min;
	const double LargestExtent = FMath::Max3(Extent.X, Extent.Y, Extent.Z);
	if (!(Area > 0.0) || !(LargestExtent > 0.0))
	{
		return false;
	}

	FTWMesh Surface;
	Surface.Vertices = Painted.Vertices;
	Surface.Triangles = Painted.Triangles;
	CapBoundaryLoops(Surface);
	if (Cancel.ShouldStop())
	{
		return false;
	}
	const FTWMeshSpatialTrees SurfaceTrees(Surface, &Cancel);
	if (Cancel.ShouldStop())
	{
		return false;
	}
	// About 256 cells along the longest extent, never finer than 0.02 * sqrt(area) for large thin paint.
	const double BaseCell = FMath::Max(LargestExtent / 256.0, FMath::Sqrt(0.0004 * Area));
	// A capped surface that encloses (well within the approximation of its winding field) less than the smallest
	// shell kept at any attempt's cells gives no shell from its own field: those marches are not run, and the stage
	// that thickens uncovered paint into the reference solid reads the thickening alone.
	const double SmallestKeptShell = FMath::Cube(2.0 * BaseCell * AttemptScales[2]);
	const bool bSurfaceFieldHoldsShell = 4.0 * BoundClosedWindingVolume(Surface) >= SmallestKeptShell;

	// The second stage marches each cell size's grid again, so the surface field's values at the first march's points
	// are kept for it, and dropped once it has run. It also asks the first stage's candidate which paint it leaves
	// uncovered, nearer than the first stage asked, so the candidate's coverage record is kept with it.
	FTWMesh Stores[3];
	FTWWindingCache WindingCaches[3];
	TUniquePtr<FTWPaintCoverage> StoredCoverages[3];
	bool bKept = false;
	for (int32 Attempt = 0; Attempt < 6; ++Attempt)
	{
		if (Cancel.ShouldStop())
		{
			return false;
		}
		const int32 Scale = Attempt % 3;
		const double CellSize = BaseCell * AttemptScales[Scale];
		FTWClosingFieldContext Context;
		Context.SurfaceWinding = bSurfaceFieldHoldsShell ? &SurfaceTrees : nullptr;
		Context.SourceWinding = &SourceTrees;
		FTWMesh Candidate;
		if (Attempt < 3)
		{
			Context.SurfaceWindingStore = &WindingCaches[Scale];
			if (!bSurfaceFieldHoldsShell || !MarchClosingSurface(Surface, Context, CellSize, Cancel, Candidate))
			{
				continue;
			}
			Stores[Scale] = Candidate;
			StoredCoverages[Scale] = MakeUnique<FTWPaintCoverage>(Painted, Candidate, &Cancel);
		}
		else
		{
			TArray<int32> Uncovered;
			if (StoredCoverages[Scale])
			{
				StoredCoverages[Scale]->FindUncovered(0.5 * CellSize, &Uncovered, &Cancel);
				StoredCoverages[Scale].Reset();
			}
			else
			{
				FindUncoveredTriangles(Painted, Stores[Scale], 0.5 * CellSize, &Uncovered, &Cancel);
			}
			if (Cancel.ShouldStop())
			{
				return false;
			}
			if (Uncovered.IsEmpty())
			{
				continue;
			}
			FTWMesh UncoveredMesh;
			FString ExtractError;
			if (!Painted.ExtractTriangles(Uncovered, UncoveredMesh, ExtractError))
			{
				continue;
			}
			const FTWMeshSpatialTrees UncoveredTrees(UncoveredMesh, &Cancel);
			Context.UncoveredMesh = &UncoveredMesh;
			Context.UncoveredTree = &UncoveredTrees;
			Context.SurfaceWindingRecord = &WindingCaches[Scale];
			// The thickening changes the field only where it raises a point to 1. Where it raises none of the points
			// the first march evaluated (it ran when the surface field holds a shell, and the record holds each of
			// them), the second march meets the same values at the same points, so it evaluates the same points again
			// and ends as the first one did: with no candidate, or with the first stage's candidate.
			const double SlabDistance = ClosingSlabDistance(CellSize);
			const bool bRaisesAny =
				!bSurfaceFieldHoldsShell ||
				WindingCaches[Scale].AnyOf([&Context, SlabDistance](const FVector3d& Point, double Winding)
										   { return !(Winding > 0.5) && IsRaisedByThickening(Context, Point, SlabDistance); },
										   [&Cancel]() { return Cancel.ShouldStop(); });
			if (Cancel.ShouldStop())
			{
				return false;
			}
			if (!bRaisesAny)
			{
				WindingCaches[Scale].Reset();
				continue;
			}
			const bool bMarched = MarchClosingSurface(Surface, Context, CellSize, Cancel, Candidate);
			WindingCaches[Scale].Reset();
			// A thickening that changed nothing gives the first stage's candidate again, whose share was weighed
			// already: it neither beats the kept candidate nor was accepted.
			if (!bMarched || HasSameGeometry(Candidate, Stores[Scale]))
			{
				continue;
			}
		}
		const double Fraction = Attempt < 3 ? StoredCoverages[Scale]->FindUncovered(CellSize, nullptr, &Cancel)
											: FindUncoveredTriangles(Painted, Candidate, CellSize, nullptr, &Cancel);
		if (Cancel.ShouldStop())
		{
			return false;
		}
		if (!bKept || Fraction < OutUncoveredFraction)
		{
			OutClosedMesh = MoveTemp(Candidate);
			OutUncoveredFraction = Fraction;
			bKept = true;
		}
		if (Fraction <= AcceptedUncoveredFraction)
		{
			return !Cancel.ShouldStop();
		}
	}
	return bKept && !Cancel.ShouldStop();
}
} // namespace TW
