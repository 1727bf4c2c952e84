#include "Core/Decomposition/TWThinPaintCover.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionCleanupSettings.h"
#include "Core/Decomposition/TWDecompositionFitSettings.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Geometry/TWTriangleGeometry.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace
{
constexpr int32 SupportSamples = 192;
constexpr int32 UncoveredPollInterval = 256;
constexpr int32 MaxMergedPatches = 256;

// One region of thin paint as the points of its slab.
struct FTWThinPatch
{
	TArray<FVector3d> Points;
	FBox Bounds = FBox(ForceInit);
	double Area = 0.0;
};

// The length scales of one cover, from the painted area A and the painted box's diagonal [cm].
struct FCoverScales
{
	double Aq = 0.0; // squared region radius unit, 0.0004 A
	double L = 0.0;	 // characteristic length, 0.02 sqrt(A)
	double O = 0.0;	 // cover tolerance and half-thickness of two-sided slabs
	double T = 0.0;	 // starting depth of one-sided slabs, plane-distance limit of regions
	double U = 0.0;	 // reach of existing elements, half the largest merged patch
	double S = 0.0;	 // surface tolerance of the candidate test
};

FCoverScales MakeScales(double Area, double Diagonal)
{
	FCoverScales Scales;
	Scales.Aq = 0.0004 * Area;
	Scales.L = FMath::Sqrt(Scales.Aq);
	Scales.O = FMath::Max(FMath::Min(0.25 * Scales.L, 0.5), 1e-5 * Diagonal);
	Scales.T = FMath::Max(2.0 * Scales.O, 1.5 * Scales.L);
	Scales.U = FMath::Max(6.0 * Scales.L, Scales.T);
	Scales.S = FMath::Max(Scales.O, 0.5 * Scales.L);
	return Scales;
}

bool FitConvex(TArrayView<const FVector3d> Points, const FTWFitSettings& FitSettings, const FTWCancellationToken& Cancel,
			   FTWShape& OutShape)
{
	FString Error;
	return TW::FitShape(Points, ETWHullType::Convex, FitSettings, OutShape, Error, [&Cancel]() { return Cancel.ShouldStop(); });
}

bool PassesClearance(const FTWWalkableClearance* Clearance, const FTWShape& Shape, const FTWCancellationToken& Cancel)
{
	FString Error;
	return !Clearance || Clearance->CheckShape(Shape, Cancel, Error);
}

void GetCorners(const FTWMesh& Mesh, int32 Triangle, FVector3d& OutA, FVector3d& OutB, FVector3d& OutC)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	OutA = Mesh.Vertices[T.X];
	OutB = Mesh.Vertices[T.Y];
	OutC = Mesh.Vertices[T.Z];
}

// The candidate test with the samples visited from FirstSample on, wrapping around. Each sample's test reads only the
// sample, so whether one of them fails does not depend on the order; a sample that rejected one candidate of an
// element tends to reject the next, and starting there spares the samples before it. On rejection FirstSample becomes
// the rejecting sample.
bool IsSupportedFromSample(const FTWShape& Candidate, const FTWPreparedShape* BaseElement, const FTWMeshSpatialTrees& Source,
						   double CoverTolerance, double SurfaceTolerance, int32& FirstSample)
{
	TArray<FVector3d> Samples;
	TW::SampleShapeSurface(Candidate, SupportSamples, Samples);
	const int32 Start = Samples.IsEmpty() ? 0 : FirstSample % Samples.Num();
	for (int32 Step = 0; Step < Samples.Num(); ++Step)
	{
		const int32 Sample = (Start + Step) % Samples.Num();
		const FVector3d& Point = Samples[Sample];
		if (BaseElement && BaseElement->ContainsPoint(Point, CoverTolerance))
		{
			continue;
		}
		// The search within the tolerance finds a triangle exactly when the nearest one lies within it (its bound is the
		// same squared tolerance, and it keeps a triangle at that very distance). A tolerance that is not a number would
		// bound nothing, and then no triangle is within it.
		double DistanceSquared = 0.0;
		if (!FMath::IsNaN(SurfaceTolerance) && Source.FindNearestTriangle(Point, DistanceSquared, SurfaceTolerance) >= 0)
		{
			continue;
		}
		if (!Source.IsInside(Point))
		{
			FirstSample = Sample;
			return false;
		}
	}
	return true;
}

// Appends the corners of the listed triangles to Points, each position (by its exact bits) once: neighbouring
// triangles share corners, and a repeated position changes nothing in the convex fit. Its hull never takes a point
// equal to one it holds (the exact side test finds it on a face, never strictly above), the earlier of equal points
// wins every tie, and the cover ratio and the bounds are maxima over the points.
void AppendNewCorners(const FTWMesh& Mesh, TArrayView<const int32> Triangles, TArray<FVector3d>& Points)
{
	using FBits = std::array<uint64, 3>;
	struct FBitsHash
	{
		size_t operator()(const FBits& Bits) const
		{
			uint64 Hash = 0xcbf29ce484222325ull;
			for (const uint64 Word : Bits)
			{
				Hash = (Hash ^ Word) * 0x100000001b3ull;
				Hash ^= Hash >> 29;
			}
			return size_t(Hash);
		}
	};
	auto BitsOf = [](const FVector3d& P)
	{
		FBits Bits;
		const double Coordinates[3] = {P.X, P.Y, P.Z};
		std::memcpy(Bits.data(), Coordinates, sizeof(Coordinates));
		return Bits;
	};
	std::unordered_set<FBits, FBitsHash> Seen;
	Seen.reserve(size_t(Points.Num() + 3 * Triangles.Num()));
	for (const FVector3d& Point : Points)
	{
		Seen.insert(BitsOf(Point));
	}
	for (const int32 Triangle : Triangles)
	{
		const FIntVector3& T = Mesh.Triangles[Triangle];
		for (const int32 Corner : {T.X, T.Y, T.Z})
		{
			const FVector3d& Point = Mesh.Vertices[Corner];
			if (Seen.insert(BitsOf(Point)).second)
			{
				Points.Add(Point);
			}
		}
	}
}

bool IsTriangleCovered(const FTWCoverageSet& Coverage, const FTWMesh& Mesh, int32 Triangle)
{
	FVector3d A, B, C;
	GetCorners(Mesh, Triangle, A, B, C);
	return Coverage.CoversTriangle(A, B, C);
}

// Step 5: each uncovered triangle goes to the convex element that holds its corners deepest within reach U; each
// element with triangles then grows over them. False when the token stopped.
bool GrowElements(const FTWMesh& Painted, const TArray<int32>& Uncovered, const FCoverScales& Scales,
				  const FTWMeshSpatialTrees& SourceTrees, const FTWFitSettings& FitSettings, const FTWCancellationToken& Cancel,
				  const FTWWalkableClearance* Clearance, TArray<FTWShape>& Shapes, FTWThinPaintStats& Stats)
{
	TArray<FTWPreparedShape> Prepared;
	Prepared.SetNum(Shapes.Num());
	for (int32 Element = 0; Element < Shapes.Num(); ++Element)
	{
		FString Error;
		if (Shapes[Element].Type == ETWHullType::Convex)
		{
			Prepared[Element].Prepare(Shapes[Element], Error);
		}
	}
	TArray<TArray<int32>> Groups;
	Groups.SetNum(Shapes.Num());
	for (const int32 Triangle : Uncovered)
	{
		if (Cancel.ShouldStop())
		{
			return false;
		}
		FVector3d Corners[3];
		GetCorners(Painted, Triangle, Corners[0], Corners[1], Corners[2]);
		int32 Best = -1;
		double BestScore = 0.0;
		for (int32 Element = 0; Element < Shapes.Num(); ++Element)
		{
			const FTWPreparedShape& Shape = Prepared[Element];
			if (Shapes[Element].Type != ETWHullType::Convex || !Shape.ContainsPoint(Corners[0], Scales.U) ||
				!Shape.ContainsPoint(Corners[1], Scales.U) || !Shape.ContainsPoint(Corners[2], Scales.U))
			{
				continue;
			}
			const double Score =
				FMath::Max3(Shape.SignedDistance(Corners[0]), Shape.SignedDistance(Corners[1]), Shape.SignedDistance(Corners[2]));
			if (Best < 0 || Score < BestScore)
			{
				Best = Element;
				BestScore = Score;
			}
		}
		if (Best >= 0)
		{
			Groups[Best].Add(Triangle);
		}
	}
	for (int32 Element = 0; Element < Shapes.Num(); ++Element)
	{
		if (Groups[Element].IsEmpty())
		{
			continue;
		}
		FTWShape& Shape = Shapes[Element];
		FTWThinCoverContext Context;
		Context.Mesh = &Painted;
		Context.FitSettings = FitSettings;
		Context.Cancel = &Cancel;
		Context.WalkableClearance = Clearance;
		Context.BaseElement = &Prepared[Element];
		Context.Source = &SourceTrees;
		Context.CoverTolerance = Scales.O;
		Context.SurfaceTolerance = Scales.S;
		for (const FVector& Vertex : Shape.Vertices)
		{
			Context.Points.Add(Shape.Transform.TransformPosition(Vertex));
		}
		TW::CoverTrianglesWithElement(Context, Groups[Element]);
		if (Context.bSucceeded)
		{
			Shape.Type = Context.Result.Type;
			Shape.Transform = Context.Result.Transform;
			Shape.Dimensions = Context.Result.Dimensions;
			Shape.Radius = Context.Result.Radius;
			Shape.Length = Context.Result.Length;
			Shape.Vertices = Context.Result.Vertices;
			++Stats.Grown;
		}
	}
	return true;
}

// Step 7: regions of remaining paint grown from the largest triangles, within 4 L of the seed's centroid and the
// slab depth of its plane, each made into the points of a slab. False when the token stopped.
bool BuildPatches(const FTWMesh& Painted, const TArray<int32>& Remaining, const FCoverScales& Scales,
				  const FTWMeshSpatialTrees& SourceTrees, const FTWCancellationToken& Cancel, TArray<FTWThinPatch>& OutPatches)
{
	TMap<int32, TArray<int32>> TrianglesOfVertex;
	TMap<int32, double> Areas;
	for (const int32 Triangle : Remaining)
	{
		const FIntVector3& T = Painted.Triangles[Triangle];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			TrianglesOfVertex.FindOrAdd(T[Corner]).AddUnique(Triangle);
		}
		Areas.Add(Triangle, TW::TriangleAreaVector(Painted, Triangle).Length());
	}
	for (auto& Entry : TrianglesOfVertex)
	{
		Entry.Value.Sort();
	}
	TArray<int32> Seeds = Remaining;
	std::sort(Seeds.GetData(), Seeds.GetData() + Seeds.Num(),
			  [&Areas](int32 A, int32 B) { return Areas[A] > Areas[B] || (Areas[A] == Areas[B] && A < B); });
	TSet<int32> Visited;
	for (const int32 Seed : Seeds)
	{
		if (Cancel.ShouldStop())
		{
			return false;
		}
		if (Visited.Contains(Seed))
		{
			continue;
		}
		const FVector3d Normal = TW::NormalizeTriangleVector(TW::TriangleAreaVector(Painted, Seed), 1e-8);
		const FVector3d Centre = TW::TriangleCentroid(Painted, Seed);
		if (FMath::Abs(Normal.X) <= 1e-4 && FMath::Abs(Normal.Y) <= 1e-4 && FMath::Abs(Normal.Z) <= 1e-4)
		{
			continue;
		}
		const bool bPlus = SourceTrees.IsInside(Centre + 0.1 * Scales.O * Normal);
		const bool bMinus = SourceTrees.IsInside(Centre - 0.1 * Scales.O * Normal);
		const bool bTwoSided = bPlus == bMinus;
		const FVector3d Direction = bPlus ? Normal : -Normal;
		double Depth = Scales.T;
		if (!bTwoSided)
		{
			// The first of t, t/2, t/4, ... whose probe reaches into the solid, or the first at or below o.
			while (Depth > Scales.O && !SourceTrees.IsInside(Centre + Depth * Direction))
			{
				Depth *= 0.5;
			}
		}
		TArray<int32> Members = {Seed};
		Visited.Add(Seed);
		for (int32 Member = 0; Member < Members.Num(); ++Member)
		{
			const FIntVector3 Corners = Painted.Triangles[Members[Member]];
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				for (const int32 Neighbour : TrianglesOfVertex[Corners[Corner]])
				{
					if (Visited.Contains(Neighbour))
					{
						continue;
					}
					const FVector3d NeighbourNormal =
						TW::NormalizeTriangleVector(TW::TriangleAreaVector(Painted, Neighbour), 1e-8);
					if (FMath::Abs(FVector3d::DotProduct(NeighbourNormal, Normal)) < 0.9)
					{
						continue;
					}
					const FIntVector3& N = Painted.Triangles[Neighbour];
					bool bNear = true;
					for (int32 K = 0; K < 3 && bNear; ++K)
					{
						const FVector3d Offset = Painted.Vertices[N[K]] - Centre;
						bNear = Offset.SquaredLength() <= 16.0 * Scales.Aq &&
								FMath::Abs(FVector3d::DotProduct(Offset, Normal)) <= Depth;
					}
					if (bNear)
					{
						Visited.Add(Neighbour);
						Members.Add(Neighbour);
					}
				}
			}
		}
		FTWThinPatch& Patch = OutPatches.AddDefaulted_GetRef();
		for (const int32 Member : Members)
		{
			const FIntVector3& T = Painted.Triangles[Member];
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const FVector3d& Q = Painted.Vertices[T[Corner]];
				if (bTwoSided)
				{
					Patch.Points.Append({Q - Scales.O * Normal, Q + Scales.O * Normal});
				}
				else
				{
					Patch.Points.Append({Q, Q + Depth * Direction});
				}
			}
			Patch.Area += Areas[Member];
		}
		for (const FVector3d& Point : Patch.Points)
		{
			Patch.Bounds += Point;
		}
	}
	return true;
}

// Step 8: neighbouring patches whose joint hull stays on the source merge, in repeated passes. False when stopped.
bool MergePatches(TArray<FTWThinPatch>& Patches, const FCoverScales& Scales, const FTWMeshSpatialTrees& SourceTrees,
				  const FTWFitSettings& FitSettings, const FTWCancellationToken& Cancel, const FTWWalkableClearance* Clearance)
{
	bool bMerged = true;
	while (bMerged)
	{
		bMerged = false;
		for (int32 I = 0; I < Patches.Num(); ++I)
		{
			for (int32 J = I + 1; J < Patches.Num();)
			{
				if (Cancel.ShouldStop())
				{
					return false;
				}
				FBox Joint = Patches[I].Bounds;
				Joint += Patches[J].Bounds;
				const FVector3d Extent = Joint.Max - Joint.Min;
				if (FMath::Max3(Extent.X, Extent.Y, Extent.Z) > 2.0 * Scales.U)
				{
					++J;
					continue;
				}
				TArray<FVector3d> Points = Patches[I].Points;
				Points.Append(Patches[J].Points);
				FTWShape Candidate;
				if (!FitConvex(Points, FitSettings, Cancel, Candidate) ||
					!TW::IsCandidateSupportedBySource(Candidate, nullptr, SourceTrees, Scales.O, Scales.S) ||
					!PassesClearance(Clearance, Candidate, Cancel))
				{
					++J;
					continue;
				}
				Patches[I].Points = MoveTemp(Points);
				Patches[I].Bounds = Joint;
				Patches[I].Area += Patches[J].Area;
				Patches.RemoveAt(J);
				bMerged = true;
			}
		}
	}
	return true;
}

// CoverTrianglesWithElement within the tries that enclose this one: Rejected lists the point sets of their rejected
// candidates.
void CoverTrianglesWithin(FTWThinCoverContext& Context, TArrayView<const int32> Triangles,
						  TArray<const TArray<FVector3d>*>& Rejected)
{
	if (Triangles.IsEmpty() || Context.Cancel->ShouldStop())
	{
		return;
	}
	TArray<FVector3d> Points = Context.Points;
	AppendNewCorners(*Context.Mesh, Triangles, Points);
	// A fit and its tests give the same answer for the same points in the same order: with no new corner the candidate
	// is the accepted one again, and a list whose points are those of an enclosing list's rejected candidate (its
	// first half was taken whole, or its second half adds nothing) is rejected again. Neither is fitted.
	if (Context.bSucceeded && Points.Num() == Context.Points.Num())
	{
		return;
	}
	const bool bRejectedBefore = Rejected.ContainsByPredicate(
		[&Points](const TArray<FVector3d>* Earlier)
		{
			return Earlier->Num() == Points.Num() &&
				   FMemory::Memcmp(Earlier->GetData(), Points.GetData(), Points.Num() * sizeof(FVector3d)) == 0;
		});
	FTWShape Candidate;
	if (!bRejectedBefore && FitConvex(Points, Context.FitSettings, *Context.Cancel, Candidate) &&
		IsSupportedFromSample(Candidate, Context.BaseElement, *Context.Source, Context.CoverTolerance, Context.SurfaceTolerance,
							  Context.FirstSupportSample) &&
		PassesClearance(Context.WalkableClearance, Candidate, *Context.Cancel))
	{
		Context.Points = MoveTemp(Points);
		Context.Result = MoveTemp(Candidate);
		Context.bSucceeded = true;
		return;
	}
	if (Triangles.Num() > 1)
	{
		const int32 Half = Triangles.Num() / 2;
		Rejected.Push(&Points);
		CoverTrianglesWithin(Context, Triangles.Left(Half), Rejected);
		CoverTrianglesWithin(Context, Triangles.RightChop(Half), Rejected);
		Rejected.Pop();
	}
}
} // namespace

void FTWCoverageSet::Build(const TArray<FTWShape>& Elements, double InTolerance)
{
	Shapes.Reset();
	Shapes.SetNum(Elements.Num());
	for (int32 Element = 0; Element < Elements.Num(); ++Element)
	{
		FString Error;
		Shapes[Element].Prepare(Elements[Element], Error);
	}
	Tolerance = InTolerance;
	LastHit = -1;
}

bool FTWCoverageSet::ContainsPoint(const FVector3d& Point) const
{
	if (LastHit >= 0 && Shapes[LastHit].ContainsPoint(Point, Tolerance))
	{
		return true;
	}
	for (int32 Element = 0; Element < Shapes.Num(); ++Element)
	{
		if (Element != LastHit && Shapes[Element].ContainsPoint(Point, Tolerance))
		{
			LastHit = Element;
			return true;
		}
	}
	return false;
}

bool FTWCoverageSet::CoversTriangle(const FVector3d& A, const FVector3d& B, const FVector3d& C) const
{
	return ContainsPoint((A + B + C) / 3.0) && ContainsPoint(A) && ContainsPoint(B) && ContainsPoint(C);
}

namespace TW
{
bool IsCandidateSupportedBySource(const FTWShape& Candidate, const FTWPreparedShape* BaseElement,
								  const FTWMeshSpatialTrees& Source, double CoverTolerance, double SurfaceTolerance)
{
	int32 FirstSample = 0;
	return IsSupportedFromSample(Candidate, BaseElement, Source, CoverTolerance, SurfaceTolerance, FirstSample);
}

void CoverTrianglesWithElement(FTWThinCoverContext& Context, TArrayView<const int32> Triangles)
{
	TArray<const TArray<FVector3d>*> Rejected;
	CoverTrianglesWithin(Context, Triangles, Rejected);
}

FTWThinPaintStats CoverThinPaint(const FTWMesh& Source, TArrayView<const int32> PaintedTriangles,
								 const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
								 const FTWWalkableClearance* WalkableClearance, TArray<FTWShape>& Shapes)
{
	FTWThinPaintStats Stats;
	FTWMesh Extracted, Painted;
	FString Error;
	if (!Source.ExtractTriangles(PaintedTriangles, Extracted, Error))
	{
		return Stats;
	}
	FTWMeshCleanupReport Report;
	if (!FTWMeshAdapter::CleanupMesh(Extracted, Painted, Report, MakeDecompositionCleanupSettings(false, false), &Cancel))
	{
		return Stats;
	}
	double Area = 0.0;
	for (int32 Triangle = 0; Triangle < Painted.Triangles.Num(); ++Triangle)
	{
		Area += TriangleAreaVector(Painted, Triangle).Length();
	}
	const FBox Bounds(Painted.Vertices);
	const double Diagonal = (Bounds.Max - Bounds.Min).Length();
	if (!(Area > 0.0) || !(Diagonal > 0.0))
	{
		return Stats;
	}
	const FCoverScales Scales = MakeScales(Area, Diagonal);
	const FTWFitSettings FitSettings = MakeDecompositionFitSettings(Settings);

	FTWCoverageSet Coverage;
	Coverage.Build(Shapes, Scales.O);
	TArray<int32> Uncovered;
	for (int32 Triangle = 0; Triangle < Painted.Triangles.Num(); ++Triangle)
	{
		if (Triangle % UncoveredPollInterval == 0 && Cancel.ShouldStop())
		{
			return Stats;
		}
		if (!IsTriangleCovered(Coverage, Painted, Triangle))
		{
			Uncovered.Add(Triangle);
		}
	}
	if (Uncovered.IsEmpty())
	{
		return Stats;
	}

	const FTWMeshSpatialTrees SourceTrees(Source, &Cancel);
	if (Cancel.ShouldStop() ||
		!GrowElements(Painted, Uncovered, Scales, SourceTrees, FitSettings, Cancel, WalkableClearance, Shapes, Stats))
	{
		return Stats;
	}
	Coverage.Build(Shapes, Scales.O);
	TArray<int32> Remaining;
	for (const int32 Triangle : Uncovered)
	{
		if (!IsTriangleCovered(Coverage, Painted, Triangle))
		{
			Remaining.Add(Triangle);
		}
	}
	if (Remaining.IsEmpty())
	{
		return Stats;
	}

	TArray<FTWThinPatch> Patches;
	if (!BuildPatches(Painted, Remaining, Scales, SourceTrees, Cancel, Patches))
	{
		return Stats;
	}
	if (Patches.Num() <= MaxMergedPatches && !MergePatches(Patches, Scales, SourceTrees, FitSettings, Cancel, WalkableClearance))
	{
		return Stats;
	}
	Patches.StableSort([](const FTWThinPatch& A, const FTWThinPatch& B) { return A.Area > B.Area; });
	for (const FTWThinPatch& Patch : Patches)
	{
		if (Cancel.ShouldStop())
		{
			return Stats;
		}
		if (Shapes.Num() >= Settings.MaxHulls)
		{
			++Stats.SkippedForBudget;
			continue;
		}
		FTWShape Thin;
		if (FitConvex(Patch.Points, FitSettings, Cancel, Thin) && PassesClearance(WalkableClearance, Thin, Cancel))
		{
			Shapes.Add(MoveTemp(Thin));
			++Stats.Added;
		}
	}

	Coverage.Build(Shapes, Scales.O);
	for (const int32 Triangle : Remaining)
	{
		Stats.Uncovered += IsTriangleCovered(Coverage, Painted, Triangle) ? 0 : 1;
	}
	return Stats;
}
} // namespace TW
