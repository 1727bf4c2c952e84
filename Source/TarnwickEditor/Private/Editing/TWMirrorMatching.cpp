/*
 * Reflects hull paint and fitted shapes across an axis plane and finds the mesh triangles that
 * receive the paint. One matcher takes the nearest triangle per sample from a tree; the other
 * pairs samples with grid triangles one to one as far as it can, then lets leftovers share. Making
 * a mirror hull takes ids the caller has already matched, while refreshing one filters the
 * source's samples, runs the grid matcher and assigns the paint itself. Matched ids come back
 * sorted by source triangle id.
 */
#include "Editing/TWMirrorMatching.h"

#include "Authoring/TWMirrorLinks.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWTriangleCentroidGrid.h"
#include "Math/RotationMatrix.h"

#include <cmath>

namespace
{
// Candidates kept per sample, and records one augmenting attempt may visit.
constexpr int32 MirrorMaxCandidates = 8;
constexpr int32 MirrorAugmentBudget = 64;
// Normals with no component above this are treated as missing.
constexpr double MirrorNearlyZeroNormal = double(1e-4f);
// |dot| of the normals must exceed one half (the next double above 0.5).
constexpr double MirrorMinAbsNormalDot = 0.5000000000000001;

// Record indexes Grid.Records. The lower score wins; it is a centroid distance plus a penalty for
// facing the other way.
struct FMirrorCandidate
{
	int32 Record = -1;
	double Score = 0.0;
};

FVector3d ReflectMirrorVector(const FVector3d& V, int32 AxisIndex)
{
	FVector3d Result = V;
	Result[AxisIndex] = -Result[AxisIndex];
	return Result;
}

bool IsMirrorNormalMissing(const FVector3d& N)
{
	return FMath::Abs(N.X) <= MirrorNearlyZeroNormal && FMath::Abs(N.Y) <= MirrorNearlyZeroNormal &&
		   FMath::Abs(N.Z) <= MirrorNearlyZeroNormal;
}

double MirrorNormalDot(const FVector3d& A, const FVector3d& B)
{
	// A missing normal counts as full agreement, so such a pair is judged by distance alone.
	return IsMirrorNormalMissing(A) || IsMirrorNormalMissing(B) ? 1.0 : FVector3d::DotProduct(A, B);
}

// Kuhn's augmenting path, bounded by the attempt's budget.
bool TryAugmentMirrorMatch(int32 Sample, const TArray<TArray<FMirrorCandidate>>& Candidates, TArray<int32>& Assigned,
						   TMap<int32, int32>& Holder, TSet<int32>& Visited, int32& Budget)
{
	// A free record ends the search; a held one is won only if its holder can move. If sample 0
	// holds record 5 but can also take 7, sample 1 gets 5 once 0 has moved to 7.
	for (const FMirrorCandidate& Candidate : Candidates[Sample])
	{
		if (Visited.Contains(Candidate.Record))
		{
			continue;
		}
		// The recursion shares one budget. Once it is spent, each further candidate is skipped at
		// all depths and the attempt fails without changing a pairing.
		if (--Budget < 0)
		{
			continue;
		}
		// Marked before the recursion, so a chain of holders cannot return to this record and
		// loop.
		Visited.Add(Candidate.Record);
		// Do not read this pointer after the recursive call, which may add to Holder and move its
		// storage. The call itself gets the value by copy.
		const int32* HeldBy = Holder.Find(Candidate.Record);
		if (!HeldBy || TryAugmentMirrorMatch(*HeldBy, Candidates, Assigned, Holder, Visited, Budget))
		{
			Assigned[Sample] = Candidate.Record;
			Holder.Add(Candidate.Record, Sample);
			return true;
		}
	}
	return false;
}
} // namespace

namespace TW
{
FString GetMirrorAxisLetter(int32 AxisIndex)
{
	return AxisIndex == 0 ? TEXT("X") : (AxisIndex == 1 ? TEXT("Y") : TEXT("Z"));
}

TArray<int32> MirrorTriangleIds(const FTWMesh& Mesh, const FTWTriangleTree& Tree, TConstArrayView<FTWTriangleSample> Samples,
								int32 AxisIndex, double MaxDistance)
{
	const int32 Axis = FMath::Clamp(AxisIndex, 0, 2);
	TSet<int32> Found;
	for (const FTWTriangleSample& Sample : Samples)
	{
		FVector3d Nearest;
		int32 Triangle = INDEX_NONE;
		const double Distance = Tree.FindNearestPoint(ReflectMirrorVector(Sample.Centroid, Axis), Nearest, Triangle);
		if (Distance <= MaxDistance && Triangle >= 0 && Triangle < Mesh.Triangles.Num())
		{
			Found.Add(Mesh.GetSourceTriangleId(Triangle));
		}
	}
	TArray<int32> Ids = Found.Array();
	Ids.Sort();
	return Ids;
}

void MirrorShapes(TArray<FTWShape>& Shapes, int32 AxisIndex)
{
	const int32 Axis = FMath::Clamp(AxisIndex, 0, 2);
	for (FTWShape& Shape : Shapes)
	{
		if (Shape.Type == ETWHullType::Convex || Shape.Type == ETWHullType::Cylinder)
		{
			// A rotation cannot hold a reflection, so vertices are brought into mesh space and
			// reflected there. Vertex (1, 2, 3) under a translation of (10, 0, 0), mirrored on X,
			// becomes (-11, 2, 3). The transform must then be identity, or it would apply twice.
			for (FVector& Vertex : Shape.Vertices)
			{
				Vertex = ReflectMirrorVector(Shape.Transform.TransformPosition(Vertex), Axis);
			}
			Shape.Transform = FTransform::Identity;
			continue;
		}
		// Other types keep their local dimensions and only their frame is reflected. Reflecting
		// all three axes would give a left-handed frame that no quaternion holds, so Z is rebuilt
		// from X and Y: an unrotated shape mirrored on X gets Z (0, 0, -1).
		const FQuat Rotation = Shape.Transform.GetRotation();
		const FVector XAxis = ReflectMirrorVector(Rotation.GetAxisX(), Axis);
		const FVector YAxis = ReflectMirrorVector(Rotation.GetAxisY(), Axis);
		Shape.Transform.SetLocation(ReflectMirrorVector(Shape.Transform.GetLocation(), Axis));
		Shape.Transform.SetRotation(FRotationMatrix::MakeFromXY(XAxis, YAxis).ToQuat());
	}
}

TArray<FTWTriangleSample> GetMirrorPaintSamples(const FTWHullDef& Hull)
{
	TSet<int32> Held;
	Held.Append(Hull.Triangles);
	TArray<FTWTriangleSample> Samples;
	for (const FTWTriangleSample& Sample : Hull.PaintSamples)
	{
		if (Held.Contains(Sample.SourceTriangleId))
		{
			Samples.Add(Sample);
		}
	}
	return Samples;
}

FTWMirrorMatch MatchMirroredTriangles(TConstArrayView<FTWTriangleSample> InSamples, int32 AxisIndex,
									  const FTWTriangleCentroidGrid& Grid, double Tolerance)
{
	FTWMirrorMatch Match;
	if (AxisIndex < 0 || AxisIndex > 2 || InSamples.IsEmpty())
	{
		// A bad axis reports no sample as unmatched, unlike the empty grid below, which reports
		// each one.
		return Match;
	}
	if (Grid.Records.IsEmpty())
	{
		for (const FTWTriangleSample& Sample : InSamples)
		{
			Match.UnmatchedTriangleIds.Add(Sample.SourceTriangleId);
		}
		Match.UnmatchedTriangleIds.Sort();
		return Match;
	}
	if (!std::isfinite(Tolerance) || Tolerance <= 0.0)
	{
		Tolerance = Grid.ClampMatchTolerance(Tolerance);
	}
	// Sorting a copy by id keeps the caller's sample order from deciding the pairing, except among
	// samples that share an id.
	TArray<FTWTriangleSample> Samples(InSamples.GetData(), InSamples.Num());
	Samples.StableSort([](const FTWTriangleSample& A, const FTWTriangleSample& B)
					   { return A.SourceTriangleId < B.SourceTriangleId; });

	const int32 Count = Samples.Num();
	TArray<FVector3d> Centroids, Normals;
	TArray<double> Edges;
	Centroids.SetNum(Count);
	Normals.SetNum(Count);
	Edges.SetNum(Count);
	TArray<TArray<FMirrorCandidate>> Candidates;
	Candidates.SetNum(Count);
	TArray<int32> Near;
	for (int32 S = 0; S < Count; ++S)
	{
		const FVector3d C = ReflectMirrorVector(Samples[S].Centroid, AxisIndex);
		const FVector3d N = ReflectMirrorVector(Samples[S].Normal, AxisIndex);
		const int32* Own = Grid.RecordById.Find(Samples[S].SourceTriangleId);
		// E is the length scale of this sample: its own triangle's longest edge, or the mesh
		// median when the id is unknown or the edge is zero. With E 10 and tolerance 0.1, the
		// search reaches 10 and candidates are kept within 1.5.
		const double E = Own && Grid.Records[*Own].LongestEdge > 0.0 ? Grid.Records[*Own].LongestEdge : Grid.MedianLongestEdge;
		Centroids[S] = C;
		Normals[S] = N;
		Edges[S] = E;
		const double MaxDistance = FMath::Max(0.15 * E, Tolerance);
		Grid.FindTrianglesNear(C, FMath::Max(E, Tolerance), Near);
		TArray<FMirrorCandidate>& Kept = Candidates[S];
		for (const int32 Index : Near)
		{
			const FTWGridTriangle& Record = Grid.Records[Index];
			const double O = MirrorNormalDot(N, Record.Normal);
			// The negated comparison also rejects a NaN dot. The absolute value lets
			// opposite-facing triangles through; the score makes them dearer.
			if (!(FMath::Abs(O) >= MirrorMinAbsNormalDot))
			{
				continue;
			}
			const FVector3d Q = TW::ClosestPointOnTriangle(C, Record.A, Record.B, Record.C);
			if (FVector3d::Dist(Q, C) > MaxDistance)
			{
				continue;
			}
			// Triangles qualify by distance to their surface but rank by distance to their
			// centroid. With E 10, one facing away at distance 1 scores 11 and loses to one facing
			// the same way at 4.
			Kept.Add({Index, FVector3d::Dist(Record.Centroid, C) + (O < 0.0 ? E : 0.0)});
		}
		Kept.Sort(
			[&Grid](const FMirrorCandidate& A, const FMirrorCandidate& B)
			{
				if (A.Score != B.Score)
				{
					return A.Score < B.Score;
				}
				return Grid.Records[A.Record].SourceTriangleId < Grid.Records[B.Record].SourceTriangleId;
			});
		if (Kept.Num() > MirrorMaxCandidates)
		{
			Kept.SetNum(MirrorMaxCandidates);
		}
	}

	// Greedy: best scores first over all samples.
	struct FTriple
	{
		double Score;
		int32 Sample;
		int32 Record;
	};
	TArray<FTriple> Triples;
	for (int32 S = 0; S < Count; ++S)
	{
		for (const FMirrorCandidate& Candidate : Candidates[S])
		{
			Triples.Add({Candidate.Score, S, Candidate.Record});
		}
	}
	// TArray's Sort is not stable, so equal scores are ordered by source ids, and by sample index
	// where samples share an id.
	Triples.Sort(
		[&](const FTriple& A, const FTriple& B)
		{
			if (A.Score != B.Score)
			{
				return A.Score < B.Score;
			}
			if (A.Sample != B.Sample)
			{
				return Samples[A.Sample].SourceTriangleId < Samples[B.Sample].SourceTriangleId ||
					   (Samples[A.Sample].SourceTriangleId == Samples[B.Sample].SourceTriangleId && A.Sample < B.Sample);
			}
			return Grid.Records[A.Record].SourceTriangleId < Grid.Records[B.Record].SourceTriangleId;
		});
	TArray<int32> Assigned;
	Assigned.Init(-1, Count);
	TMap<int32, int32> Holder;
	for (const FTriple& Triple : Triples)
	{
		if (Assigned[Triple.Sample] < 0 && !Holder.Contains(Triple.Record))
		{
			Assigned[Triple.Sample] = Triple.Record;
			Holder.Add(Triple.Record, Triple.Sample);
		}
	}

	// The greedy pass can strand a sample: if A took record 1 and B has no other candidate, B gets
	// nothing even when A could use record 2. Augmenting moves A over so that both are paired.
	TSet<int32> Visited;
	for (int32 S = 0; S < Count; ++S)
	{
		if (Assigned[S] >= 0 || Candidates[S].IsEmpty())
		{
			continue;
		}
		Visited.Reset();
		int32 Budget = MirrorAugmentBudget;
		TryAugmentMirrorMatch(S, Candidates, Assigned, Holder, Visited, Budget);
	}

	TSet<int32> Matched;
	for (int32 S = 0; S < Count; ++S)
	{
		if (Assigned[S] >= 0)
		{
			Matched.Add(Grid.Records[Assigned[S]].SourceTriangleId);
			continue;
		}
		// The nearest close triangle, even one that another sample holds.
		Grid.FindTrianglesNear(Centroids[S], FMath::Max(Edges[S], Tolerance), Near);
		// Sharing is allowed here, so the limit is tighter than for pairing: with E 10 and
		// tolerance 0.1 it is 0.5 instead of 1.5.
		double Limit = FMath::Max(0.05 * Edges[S], Tolerance);
		int32 Best = -1;
		for (const int32 Index : Near)
		{
			const FTWGridTriangle& Record = Grid.Records[Index];
			if (!(FMath::Abs(MirrorNormalDot(Normals[S], Record.Normal)) >= MirrorMinAbsNormalDot))
			{
				continue;
			}
			const double Distance =
				FVector3d::Dist(TW::ClosestPointOnTriangle(Centroids[S], Record.A, Record.B, Record.C), Centroids[S]);
			// The first hit must be strictly inside the limit. After that, equal distances go to
			// the lower source id.
			if (Distance < Limit)
			{
				Best = Index;
				Limit = Distance;
			}
			else if (Distance == Limit && Best >= 0 && Record.SourceTriangleId < Grid.Records[Best].SourceTriangleId)
			{
				Best = Index;
			}
		}
		if (Best >= 0)
		{
			Matched.Add(Grid.Records[Best].SourceTriangleId);
		}
		else
		{
			Match.UnmatchedTriangleIds.Add(Samples[S].SourceTriangleId);
		}
	}
	Match.MatchedTriangleIds = Matched.Array();
	Match.MatchedTriangleIds.Sort();
	return Match;
}

FTWMirrorHullResult MakeMirrorHull(const FTWHullDef& Source, int32 AxisIndex, TConstArrayView<int32> MatchedTriangleIds,
								   const TArray<FTWShape>* SourceShapes, const TMap<int32, FTWTriangleSample>& SampleMap,
								   const FLinearColor& Color)
{
	FTWMirrorHullResult Result;
	FTWHullDef& Hull = Result.Hull;
	Hull = Source;
	Hull.Id = FGuid::NewGuid();
	Hull.MirrorOf = Source.Id;
	Hull.MirrorAxis = TW::MirrorAxisFromIndex(AxisIndex);
	Hull.MirrorUnmatchedCount = 0;
	Hull.Name = FName(
		*FString::Printf(TEXT("%s_Mirror%s"), *Source.Name.ToString(), *TW::GetMirrorAxisLetter(FMath::Clamp(AxisIndex, 0, 2))));
	Hull.Color = Color;
	// The copied lock has to go, since RefreshMirrorHull refuses a locked mirror.
	Hull.bLocked = false;
	Hull.AssignPaint(SampleMap, MatchedTriangleIds);
	// The copied shapes lie on the source's side. Reflected ones replace them below, but only when
	// the hull received no triangles.
	Hull.ImportedShapes.Empty();
	if (SourceShapes)
	{
		Result.MirroredShapes = *SourceShapes;
		MirrorShapes(Result.MirroredShapes, AxisIndex);
		// This has to follow the new id and name, or the shapes would be stamped with the source's
		// identity.
		Hull.ApplyIdentityToShapes(Result.MirroredShapes);
	}
	if (Hull.Triangles.IsEmpty() && !Result.MirroredShapes.IsEmpty())
	{
		Hull.ImportedShapes = Result.MirroredShapes;
	}
	return Result;
}

bool RefreshMirrorHull(FTWHullDef& Mirror, const FTWHullDef& Source, int32 AxisIndex,
					   const TMap<int32, FTWTriangleSample>& SampleMap, const FTWTriangleCentroidGrid& Grid, double Tolerance)
{
	if (Mirror.bLocked || Mirror.bStale || Source.bStale || AxisIndex < 0 || AxisIndex > 2)
	{
		return false;
	}
	const FTWMirrorMatch Match = MatchMirroredTriangles(GetMirrorPaintSamples(Source), AxisIndex, Grid, Tolerance);
	// When nothing matches, the refresh still succeeds: it assigns an empty list, drops the
	// imported shapes and leaves the loss in the unmatched count.
	Mirror.AssignPaint(SampleMap, Match.MatchedTriangleIds);
	Mirror.MirrorUnmatchedCount = Match.UnmatchedTriangleIds.Num();
	Mirror.ImportedShapes.Empty();
	return true;
}
} // namespace TW
