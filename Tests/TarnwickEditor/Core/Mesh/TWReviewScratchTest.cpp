// Temporary differential checks (review): optimized algorithms against literal reference versions.
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWMeshUVIslands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// Literal per-corner islands: edge map to records, adjacency, flood fill.
TArray<int32> RefCornerIslands(const FTWMesh& Mesh, const TArray<FVector2D>& UVs)
{
	const int32 N = Mesh.Triangles.Num();
	TArray<int32> Out;
	Out.Init(-1, N);
	// Corner E of triangle T has its UV at 3 * T + E, so any other UV count leaves each triangle
	// at -1.
	if (UVs.Num() != 3 * N)
		return Out;
	struct FRec
	{
		int32 T;
		FVector2D A, B;
	};
	TMap<FIntPoint, TArray<FRec>> Edges;
	TArray<TArray<int32>> Adj;
	Adj.SetNum(N);
	// Each axis is compared on its own with 1e-6 still agreeing. The negated form also lets a NaN
	// difference count as agreement, because NaN > 1e-6 is false.
	auto Agree = [](const FVector2D& P, const FVector2D& Q)
	{ return !(std::abs(P.X - Q.X) > 1e-6) && !(std::abs(P.Y - Q.Y) > 1e-6); };
	for (int32 T = 0; T < N; ++T)
	{
		for (int32 E = 0; E < 3; ++E)
		{
			const int32 Va = Mesh.Triangles[T][E], Vb = Mesh.Triangles[T][(E + 1) % 3];
			FVector2D Ua = UVs[3 * T + E], Ub = UVs[3 * T + (E + 1) % 3];
			// A has to belong to the smaller vertex index, as neighbours usually walk a shared
			// edge in opposite directions. Edge 5 to 2 with UVs (a, b) is filed under (2, 5) as A
			// = b, B = a.
			if (Va > Vb)
				std::swap(Ua, Ub);
			TArray<FRec>& List = Edges.FindOrAdd(FIntPoint(FMath::Min(Va, Vb), FMath::Max(Va, Vb)));
			// Compares with each earlier record on the edge, not just the first. With three
			// triangles on one edge, the third can join the first even if the second lies
			// elsewhere in UV space.
			for (const FRec& R : List)
			{
				if (Agree(R.A, Ua) && Agree(R.B, Ub))
				{
					Adj[T].Add(R.T);
					Adj[R.T].Add(T);
				}
			}
			List.Add(FRec{T, Ua, Ub});
		}
	}
	int32 Next = 0;
	// Seeds are taken in triangle order, so islands are numbered by their lowest triangle. The
	// caller compares ids exactly, which makes this order part of the expected result.
	for (int32 T = 0; T < N; ++T)
	{
		if (Out[T] != -1)
			continue;
		Out[T] = Next;
		TArray<int32> Q = {T};
		// Q grows while it is walked, hence the index loop: Add may move the elements.
		for (int32 I = 0; I < Q.Num(); ++I)
			for (int32 M : Adj[Q[I]])
				if (Out[M] == -1)
				{
					Out[M] = Next;
					Q.Add(M);
				}
		++Next;
	}
	return Out;
}

// Literal fan split.
int32 RefSplit(FTWMesh& Mesh)
{
	// Taken before any split, so appended copies are not visited. The lists below stay valid too:
	// splitting V rewrites only corners that hold V, and triangles sharing an edge V-W land in the
	// same fan and keep sharing it when W is handled.
	const int32 NV = Mesh.Vertices.Num();
	TArray<TArray<int32>> Lists;
	Lists.SetNum(NV);
	for (int32 T = 0; T < Mesh.Triangles.Num(); ++T)
		for (int32 C = 0; C < 3; ++C)
			Lists[Mesh.Triangles[T][C]].Add(T);
	int32 Added = 0;
	for (int32 V = 0; V < NV; ++V)
	{
		const TArray<int32>& L = Lists[V];
		if (L.Num() < 2)
			continue;
		TArray<int32> Fan;
		Fan.Init(-1, L.Num());
		int32 NumFans = 0;
		// A and B are positions in L, not triangle indices. Two triangles at V belong together if
		// they have a second vertex in common, that is, an edge at V.
		auto Shares = [&](int32 A, int32 B)
		{
			for (int32 I = 0; I < 3; ++I)
				for (int32 J = 0; J < 3; ++J)
				{
					const int32 X = Mesh.Triangles[L[A]][I];
					if (X != V && X == Mesh.Triangles[L[B]][J])
						return true;
				}
			return false;
		};
		// Fans are numbered by their first triangle in L. Fan 0 keeps V and each later fan gets a
		// new vertex, so this order decides the indices the test compares.
		for (int32 S = 0; S < L.Num(); ++S)
		{
			if (Fan[S] != -1)
				continue;
			Fan[S] = NumFans;
			TArray<int32> Q = {S};
			for (int32 I = 0; I < Q.Num(); ++I)
				for (int32 O = 0; O < L.Num(); ++O)
					if (Fan[O] == -1 && Shares(Q[I], O))
					{
						Fan[O] = NumFans;
						Q.Add(O);
					}
			++NumFans;
		}
		TArray<int32> NewV;
		NewV.Add(V);
		for (int32 K = 1; K < NumFans; ++K)
		{
			NewV.Add(Mesh.Vertices.Add(Mesh.Vertices[V]));
			// Source ids are optional: an empty array stays empty, otherwise a copy inherits the
			// id of the vertex it came from.
			if (!Mesh.SourceVertexIds.IsEmpty())
			{
				const int32 Id = Mesh.SourceVertexIds[V];
				Mesh.SourceVertexIds.Add(Id);
			}
		}
		// With five vertices and triangles (0, 1, 2) and (0, 3, 4), vertex 0 has two fans: the
		// second triangle becomes (5, 3, 4) and Added grows by 1.
		for (int32 E = 0; E < L.Num(); ++E)
			if (Fan[E] > 0)
				for (int32 C = 0; C < 3; ++C)
					if (Mesh.Triangles[L[E]][C] == V)
						Mesh.Triangles[L[E]][C] = NewV[Fan[E]];
		Added += NumFans - 1;
	}
	return Added;
}

// Floods from the first triangle at each vertex through neighbours that also use that vertex. A
// triangle left unreached means a second fan touching only at the point.
bool RefFansOk(const FTWMesh& Mesh)
{
	TArray<TArray<int32>> Nb;
	Mesh.BuildTriangleNeighbors(Nb);
	TArray<TArray<int32>> Lists;
	Lists.SetNum(Mesh.Vertices.Num());
	for (int32 T = 0; T < Mesh.Triangles.Num(); ++T)
		for (int32 C = 0; C < 3; ++C)
			Lists[Mesh.Triangles[T][C]].Add(T);
	for (int32 V = 0; V < Mesh.Vertices.Num(); ++V)
	{
		// Unused vertices and those of a single triangle pass, and Lists[V][0] below is sure to
		// exist.
		if (Lists[V].Num() < 2)
			continue;
		TSet<int32> Reached = {Lists[V][0]};
		TArray<int32> Q = {Lists[V][0]};
		for (int32 I = 0; I < Q.Num(); ++I)
			for (int32 M : Nb[Q[I]])
				if (Lists[V].Contains(M) && !Reached.Contains(M))
				{
					Reached.Add(M);
					Q.Add(M);
				}
		if (Reached.Num() != Lists[V].Num())
			return false;
	}
	return true;
}

// Needs NV >= 3 when NT > 0, or the loop never finds three different corners. Only repeated
// corners are rejected: triangles may repeat, edges may have more than two triangles and vertices
// may stay unused.
FTWMesh RandomMesh(std::mt19937& Rng, int32 NV, int32 NT)
{
	FTWMesh Mesh;
	std::uniform_real_distribution<double> U(-1, 1);
	for (int32 V = 0; V < NV; ++V)
		Mesh.Vertices.Add(FVector3d(U(Rng), U(Rng), U(Rng)));
	std::uniform_int_distribution<int32> I(0, NV - 1);
	while (Mesh.Triangles.Num() < NT)
	{
		const int32 A = I(Rng), B = I(Rng), C = I(Rng);
		if (A != B && B != C && A != C)
			Mesh.Triangles.Add(FIntVector3(A, B, C));
	}
	return Mesh;
}
} // namespace

TEST(TWReviewScratch, WeldMatchesBruteForce)
{
	std::mt19937 Rng(7);
	for (int32 Round = 0; Round < 200; ++Round)
	{
		// Every fifth round welds with tolerance 0; the others use powers of ten from 0.1 down to
		// 1e-7.
		const double Tol = Round % 5 == 0 ? 0.0 : std::pow(10.0, -1 - int32(Round % 7));
		const double Base = (Round % 3) * 1000.0 - 500.0;
		// Points spread up to three tolerances from the base on each axis, so pairs fall on both
		// sides of the limit. For tolerance 0, 1e-9 keeps the range from being empty.
		std::uniform_real_distribution<double> Spread(-3 * (Tol > 0 ? Tol : 1e-9), 3 * (Tol > 0 ? Tol : 1e-9));
		FTWMesh Mesh;
		for (int32 V = 0; V < 300; ++V)
		{
			FVector3d P(Base + Spread(Rng), Base * 0.5 + Spread(Rng), -Base + Spread(Rng));
			// Exact copies give tolerance 0 something to weld; vertex 10, for example, repeats
			// vertex 5.
			if (V % 7 == 3 && V > 0)
				P = Mesh.Vertices[V / 2];
			Mesh.Vertices.Add(P);
		}
		for (int32 V = 0; V + 2 < 300; V += 3)
			Mesh.Triangles.Add(FIntVector3(V, V + 1, V + 2));
		// Brute force.
		TArray<FVector3d> Welded;
		int32 NumWelded = 0;
		for (const FVector3d& P : Mesh.Vertices)
		{
			int32 Best = -1;
			// The first kept point within reach wins, not the nearest, and dropped points are not
			// compared against. Of points at 0, 0.8 and 1.6 tolerances on a line, the second is
			// welded and the third is kept.
			for (int32 W = 0; W < Welded.Num() && Best < 0; ++W)
				if (FVector3d::DistSquared(Welded[W], P) <= Tol * Tol)
					Best = W;
			if (Best >= 0)
				++NumWelded;
			else
				Welded.Add(P);
		}
		FTWMeshCleanupSettings S;
		S.WeldTolerance = Tol;
		S.MinTriangleArea = 0;
		FTWMesh Out;
		FTWMeshCleanupReport Report;
		FTWMeshAdapter::CleanupMesh(Mesh, Out, Report, S);
		ASSERT_EQ(Report.WeldedVertices, NumWelded) << Round;
	}
}

TEST(TWReviewScratch, CornerIslandsMatchLiteral)
{
	std::mt19937 Rng(11);
	for (int32 Round = 0; Round < 300; ++Round)
	{
		FTWMesh Mesh = RandomMesh(Rng, 8 + Round % 10, 5 + Round % 30);
		std::uniform_int_distribution<int32> Uv(0, 2);
		TArray<FVector2D> UVs;
		for (int32 I = 0; I < 3 * Mesh.Triangles.Num(); ++I)
		{
			const int32 V = Mesh.Triangles[I / 3][I % 3];
			// About a third of the corners move by 1e-5, ten times the tolerance in Agree, so
			// corners of one vertex clearly match or clearly differ.
			UVs.Add(FVector2D(V * 0.1 + (Uv(Rng) == 0 ? 1e-5 : 0.0), 0.0));
		}
		Mesh.ComputeUVIslands(UVs);
		ASSERT_EQ(Mesh.UVIslands, RefCornerIslands(Mesh, UVs)) << Round;
	}
}

TEST(TWReviewScratch, SplitAndFansMatchLiteral)
{
	std::mt19937 Rng(13);
	for (int32 Round = 0; Round < 400; ++Round)
	{
		FTWMesh Mesh = RandomMesh(Rng, 6 + Round % 12, 3 + Round % 25);
		// Odd rounds carry source ids and even rounds leave them empty, to cover both cases.
		if (Round % 2)
			for (int32 V = 0; V < Mesh.Vertices.Num(); ++V)
				Mesh.SourceVertexIds.Add(100 + V);
		// Copied before the split, because both versions change their mesh in place.
		FTWMesh Ref = Mesh;
		const int32 A = Mesh.SplitNonManifoldVertices();
		const int32 B = RefSplit(Ref);
		ASSERT_EQ(A, B) << Round;
		ASSERT_EQ(Mesh.Triangles, Ref.Triangles) << Round;
		ASSERT_EQ(Mesh.SourceVertexIds, Ref.SourceVertexIds) << Round;
		ASSERT_EQ(Mesh.Vertices.Num(), Ref.Vertices.Num()) << Round;
	}
}

TEST(TWReviewScratch, FansOnGluedClosedShapes)
{
	std::mt19937 Rng(17);
	int32 Checked = 0, Failed = 0;
	for (int32 Round = 0; Round < 400; ++Round)
	{
		// Several tetrahedra, then random vertex identifications.
		FTWMesh Mesh;
		const int32 NumTets = 2 + Round % 4;
		for (int32 K = 0; K < NumTets; ++K)
		{
			const int32 B = Mesh.Vertices.Num();
			Mesh.Vertices.Append({{0, 0, double(K)}, {1, 0, double(K)}, {0, 1, double(K)}, {0, 0, K + 1.0}});
			Mesh.Triangles.Append({{B, B + 2, B + 1}, {B, B + 1, B + 3}, {B, B + 3, B + 2}, {B + 1, B + 2, B + 3}});
		}
		std::uniform_int_distribution<int32> I(0, Mesh.Vertices.Num() - 1);
		for (int32 G = 0; G < 1 + Round % 3; ++G)
		{
			// From and To may be equal, or From may already be unused; then no corner changes.
			const int32 From = I(Rng), To = I(Rng);
			bool bDegenerate = false;
			for (FIntVector3& T : Mesh.Triangles)
				for (int32 C = 0; C < 3; ++C)
					if (T[C] == From)
						T[C] = To;
			for (const FIntVector3& T : Mesh.Triangles)
				bDegenerate |= T.X == T.Y || T.Y == T.Z || T.X == T.Z;
			// Any two corners of one tetrahedron share a triangle, so gluing them collapses it and
			// the round is dropped. Gluing across two tetrahedra leaves two fans at one vertex.
			if (bDegenerate)
			{
				Mesh.Triangles.Reset();
				break;
			}
		}
		if (Mesh.Triangles.IsEmpty())
			continue;
		TMap<FIntPoint, FTWMeshEdgeUse> E;
		FString Err;
		const bool bOk = Mesh.CheckManifold(E, Err);
		// RefFansOk judges vertices only, so meshes refused for an edge are left out of the
		// comparison.
		if (!bOk && Err.StartsWith(TEXT("Mesh has a non-manifold edge")))
			continue;
		++Checked;
		Failed += !bOk;
		ASSERT_EQ(bOk, RefFansOk(Mesh)) << Round;
	}
	// Keeps the test from passing on skipped rounds alone or on meshes that are all accepted.
	EXPECT_GT(Checked, 50);
	EXPECT_GT(Failed, 10);
}

TEST(TWReviewScratch, VertexIslandsMatchLiteral)
{
	std::mt19937 Rng(19);
	for (int32 Round = 0; Round < 300; ++Round)
	{
		FTWMesh Mesh = RandomMesh(Rng, 10 + Round % 10, 5 + Round % 25);
		// Duplicate some vertices with equal positions so welding matters.
		std::uniform_int_distribution<int32> I(0, Mesh.Vertices.Num() - 1);
		for (int32 D = 0; D < 6; ++D)
			Mesh.Vertices.Add(Mesh.Vertices[I(Rng)]);
		TArray<FVector2f> UVs;
		std::uniform_int_distribution<int32> Uv(0, 1);
		for (int32 V = 0; V < Mesh.Vertices.Num(); ++V)
			UVs.Add(FVector2f(float(Uv(Rng)), 0.f));
		ASSERT_TRUE(TW::ComputeUVIslands(Mesh, UVs));
		// Literal: weld by key, first triangle per welded edge, join.
		TMap<FTWUVIslandKey, int32> Keys;
		TArray<int32> W;
		for (int32 V = 0; V < Mesh.Vertices.Num(); ++V)
		{
			// The count before the call is the next free id; a key already present returns its
			// earlier id instead.
			const int32 Id = Keys.Num();
			W.Add(Keys.FindOrAdd(FTWUVIslandKey{Mesh.Vertices[V], UVs[V]}, Id));
		}
		TMap<FIntPoint, int32> First;
		TArray<int32> P;
		for (int32 T = 0; T < Mesh.Triangles.Num(); ++T)
			P.Add(T);
		auto Find = [&P](int32 X)
		{
			while (P[X] != X)
				X = P[X];
			return X;
		};
		for (int32 T = 0; T < Mesh.Triangles.Num(); ++T)
			for (int32 C = 0; C < 3; ++C)
			{
				const int32 A = W[Mesh.Triangles[T][C]], B = W[Mesh.Triangles[T][(C + 1) % 3]];
				const FIntPoint Key(FMath::Min(A, B), FMath::Max(A, B));
				if (const int32* F = First.Find(Key))
				{
					const int32 Ra = Find(*F), Rb = Find(T);
					// The larger root goes under the smaller, so parents only ever point to lower
					// indices and Find must end.
					if (Ra != Rb)
						P[FMath::Max(Ra, Rb)] = FMath::Min(Ra, Rb);
				}
				else
					First.Add(Key, T);
			}
		TArray<int32> Ref;
		TMap<int32, int32> RootId;
		for (int32 T = 0; T < Mesh.Triangles.Num(); ++T)
		{
			const int32 R = Find(T);
			const int32 Id = RootId.Num();
			Ref.Add(RootId.FindOrAdd(R, Id));
		}
		ASSERT_EQ(Mesh.UVIslands, Ref) << Round;
	}
}
