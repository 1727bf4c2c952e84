/*
 * Times nearest-point queries on a triangle tree over one sphere mesh and sets the tree's own
 * FindNearestPoint against variants of the same stack traversal written out here. The mesh and the
 * tree are built on first use and shared by the benchmarks, and the query points come from a fixed
 * seed. Fast, Cached and Old walk the nodes in the same order and differ in the triangle test, the
 * memory layout and the handling of the stack. BM_Variant, BM_CornerCache and BM_BeforeAfter count
 * the results that are not exactly equal to FindNearestPoint's before they time anything.
 * BM_RoundRobin and BM_BeforeAfter report their own best times as counters, in place of the
 * library's time.
 */
#include "Core/Queries/TWTriangleTree.h"
#include "Core/Queries/TWQueryTestMeshes.h"
#include <benchmark/benchmark.h>
#include <random>
#include <algorithm>
namespace
{
const FTWMesh& Sphere() { static const FTWMesh M = TWQueryTest::MakeSphereMesh(FVector3d(0), 100.0, 501, 1000); return M; }
const FTWTriangleTree& Tree() { static const FTWTriangleTree T = []{ FTWTriangleTree B; FString E; B.Build(Sphere(), E); return B; }(); return T; }
// Random directions from the origin at distances of 90 to 110. The generator starts from the same
// seed at each call, so a smaller Count gives the first points of a larger one.
TArray<FVector3d> Points(int32 Count)
{
	std::mt19937 Random(99);
	std::uniform_real_distribution<double> Coordinate(-150, 150);
	std::uniform_real_distribution<double> Shell(90, 110);
	TArray<FVector3d> P;
	// Points within 1 of the origin are drawn again, as a vector close to zero has no usable
	// direction to normalize.
	while (P.Num() < Count) { const FVector3d Q(Coordinate(Random), Coordinate(Random), Coordinate(Random)); if (Q.SizeSquared() > 1.0) P.Add(Q.GetSafeNormal() * Shell(Random)); }
	return P;
}
void BM_Random(benchmark::State& S)
{
	const TArray<FVector3d> P = Points(200000);
	for (auto _ : S) { double Sum = 0; for (const FVector3d& Q : P) { FVector3d N; int32 T; Sum += Tree().FindNearestPoint(Q, N, T); } benchmark::DoNotOptimize(Sum); }
	S.SetItemsProcessed(S.iterations() * P.Num());
}
BENCHMARK(BM_Random)->Unit(benchmark::kMillisecond)->Iterations(2);
// The points of BM_Random, sorted by the index of their nearest triangle, so that successive
// queries tend to touch the same nodes and triangles. The gap to BM_Random shows what a random
// query order costs in cache misses and branch prediction.
void BM_Coherent(benchmark::State& S)
{
	TArray<FVector3d> P = Points(200000);
	// Key[i] is the nearest triangle of P[i]. The search and the sort stay outside the timed loop.
	TArray<int32> Key; for (const FVector3d& Q : P) { FVector3d N; int32 T; Tree().FindNearestPoint(Q, N, T); Key.Add(T); }
	TArray<int32> Idx; for (int32 i = 0; i < P.Num(); ++i) Idx.Add(i);
	std::sort(Idx.GetData(), Idx.GetData() + Idx.Num(), [&](int32 a, int32 b) { return Key[a] < Key[b]; });
	TArray<FVector3d> Sorted; for (int32 i : Idx) Sorted.Add(P[i]);
	for (auto _ : S) { double Sum = 0; for (const FVector3d& Q : Sorted) { FVector3d N; int32 T; Sum += Tree().FindNearestPoint(Q, N, T); } benchmark::DoNotOptimize(Sum); }
	S.SetItemsProcessed(S.iterations() * P.Num());
}
BENCHMARK(BM_Coherent)->Unit(benchmark::kMillisecond)->Iterations(2);
}
namespace
{
// Closest point on triangle ABC to P, found by testing the corner regions, the edge regions and
// then the interior. D1 to D6 are the dot products of AB and AC with the vectors from A, B and C
// to P; VA, VB and VC are unnormalized barycentric weights.
FORCEINLINE FVector3d CP(const FVector3d& P, const FVector3d& A, const FVector3d& B, const FVector3d& C)
{
	const FVector3d AB = B - A;
	const FVector3d AC = C - A;
	// A triangle of almost no area would bring divisions by values near zero below, so it goes to
	// the library function at the end.
	if ((AB ^ AC).SizeSquared() > 1e-28)
	{
		const FVector3d AP = P - A;
		const double D1 = AB | AP;
		const double D2 = AC | AP;
		if (D1 <= 0.0 && D2 <= 0.0) return A;
		const FVector3d BP = P - B;
		const double D3 = AB | BP;
		const double D4 = AC | BP;
		if (D3 >= 0.0 && D4 <= D3) return B;
		const double VC = D1 * D4 - D3 * D2;
		// D1 - D3 is the squared length of AB, so the quotient is the position along the edge.
		// With A (0,0), B (1,0), C (0,1) and P (0.5,-1): D1 = 0.5, D3 = -0.5, VC = -1, and the
		// result is (0.5,0).
		if (VC <= 0.0 && D1 >= 0.0 && D3 <= 0.0) return A + AB * (D1 / (D1 - D3));
		const FVector3d CPv = P - C;
		const double D5 = AB | CPv;
		const double D6 = AC | CPv;
		if (D6 >= 0.0 && D5 <= D6) return C;
		const double VB = D5 * D2 - D1 * D6;
		if (VB <= 0.0 && D2 >= 0.0 && D6 <= 0.0) return A + AC * (D2 / (D2 - D6));
		const double VA = D3 * D6 - D5 * D4;
		// D4 - D3 and D5 - D6 are P's projections on BC, measured from B and from C. P (1,1) on
		// the same triangle gives 1 and 1, the middle of the edge.
		if (VA <= 0.0 && D4 - D3 >= 0.0 && D5 - D6 >= 0.0) return B + (C - B) * ((D4 - D3) / ((D4 - D3) + (D5 - D6)));
		// Here P projects inside the triangle. The weights add up to the squared length of AB ^
		// AC, which the test at the top keeps above zero. P (0.25,0.25) gives VA = 0.5, VB = 0.25
		// and VC = 0.25, and so P itself.
		const double S = 1.0 / (VA + VB + VC);
		return A + AB * (VB * S) + AC * (VC * S);
	}
	return TW::ClosestPointOnTriangle(P, A, B, C);
}
// Squared distance from P to the box, zero inside it: a lower bound for everything the box holds.
// For a box from 0 to 10 on each axis, P (13,-4,5) gives 9 + 16 + 0 = 25.
FORCEINLINE double BoxD(const FBox& Box, const FVector3d& P)
{
	double Sum = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double D = FMath::Max(FMath::Max(Box.Min[Axis] - P[Axis], 0.0), P[Axis] - Box.Max[Axis]);
		Sum += D * D;
	}
	return Sum;
}
// Running totals of Fast with bCount set: nodes opened after the distance test, triangles tested,
// and queries. They carry over from one benchmark to the next unless reset.
struct FCounts { int64 Popped = 0, Tris = 0, Q = 0; };
FCounts GCounts;
// Depth-first search with the switches fixed at compile time, so that a disabled step costs
// nothing in the loop. Distances stay squared until the return. If no triangle is found,
// OutTriangle is -1, OutPoint is left as it was and the result is the largest double. The tree
// must have a root, since node 0 is read at once.
template <bool bInline, bool bPrunePush, bool bPrefetch, bool bCount>
double Fast(const FTWTriangleTree& T, const FVector3d& Point, FVector3d& OutPoint, int32& OutTriangle)
{
	OutTriangle = -1;
	const FTWTriangleTreeNode* Nodes = T.Nodes.GetData();
	const int32* Order = T.TriangleOrder.GetData();
	const FIntVector3* Tris = T.Triangles.GetData();
	const FVector3d* V = T.Vertices.GetData();
	struct FEntry { int32 Node; double D; };
	// An inner node takes one entry off and puts at most two on, so the stack grows by at most one
	// per level. The array therefore relies on a tree of no more than 255 levels below the root.
	FEntry Stack[256];
	int32 Top = 0;
	double Best = TNumericLimits<double>::Max();
	Stack[Top++] = {0, BoxD(Nodes[0].Bounds, Point)};
	if (bCount) ++GCounts.Q;
	while (Top > 0)
	{
		const FEntry E = Stack[--Top];
		// Best may have shrunk since this entry was pushed, so its box is tested again here. A box
		// at exactly the best distance is still opened.
		if (E.D > Best) continue;
		if (bCount) ++GCounts.Popped;
		const FTWTriangleTreeNode& Node = Nodes[E.Node];
		if (Node.Left < 0)
		{
			const int32 End = Node.First + Node.Count;
			if (bPrefetch)
			{
				// Two passes, because the vertex addresses are known only once the triangle's
				// indices have been read; the first pass requests those indices.
				for (int32 Pos = Node.First; Pos < End; ++Pos) __builtin_prefetch(&Tris[Order[Pos]]);
				for (int32 Pos = Node.First; Pos < End; ++Pos) { const FIntVector3& Tr = Tris[Order[Pos]]; __builtin_prefetch(&V[Tr.X]); __builtin_prefetch(&V[Tr.Y]); __builtin_prefetch(&V[Tr.Z]); }
			}
			for (int32 Pos = Node.First; Pos < End; ++Pos)
			{
				if (bCount) ++GCounts.Tris;
				const int32 Ti = Order[Pos];
				const FIntVector3& Tr = Tris[Ti];
				const FVector3d C = bInline ? CP(Point, V[Tr.X], V[Tr.Y], V[Tr.Z]) : TW::ClosestPointOnTriangle(Point, V[Tr.X], V[Tr.Y], V[Tr.Z]);
				const double D = FVector3d::DistSquared(Point, C);
				// The strict comparison keeps the first of several equally near triangles, for
				// example at a shared edge. The order of the visits thus decides OutTriangle,
				// which the Mismatch counters compare.
				if (D < Best) { Best = D; OutPoint = C; OutTriangle = Ti; }
			}
			continue;
		}
		const FEntry L = {Node.Left, BoxD(Nodes[Node.Left].Bounds, Point)};
		const FEntry R = {Node.Right, BoxD(Nodes[Node.Right].Bounds, Point)};
		// First is the farther child and goes on the stack first, so that the nearer one is popped
		// next and lowers Best early. At equal distances the right child is visited first, as in
		// Cached and Old.
		const FEntry& First = L.D < R.D ? R : L;
		const FEntry& Second = L.D < R.D ? L : R;
		// Best only ever falls, so a child dropped here would also be dropped when popped. Pruning
		// saves stack traffic and leaves the result as it is.
		if (!bPrunePush || First.D <= Best) Stack[Top++] = First;
		if (!bPrunePush || Second.D <= Best) Stack[Top++] = Second;
	}
	return OutTriangle < 0 ? TNumericLimits<double>::Max() : std::sqrt(Best);
}
// A, B and C are Fast's bInline, bPrunePush and bPrefetch. The registrations below switch on one
// more at a time, so the step between neighbouring results is the effect of one switch.
template <bool A, bool B, bool C>
void BM_Variant(benchmark::State& S)
{
	const TArray<FVector3d> P = Points(200000);
	int64 Mismatch = 0;
	for (const FVector3d& Q : P)
	{
		FVector3d N1, N2; int32 T1, T2;
		const double D1 = Tree().FindNearestPoint(Q, N1, T1);
		const double D2 = Fast<A, B, C, false>(Tree(), Q, N2, T2);
		Mismatch += (D1 != D2 || T1 != T2 || N1 != N2);
	}
	for (auto _ : S) { double Sum = 0; for (const FVector3d& Q : P) { FVector3d N; int32 T; Sum += Fast<A, B, C, false>(Tree(), Q, N, T); } benchmark::DoNotOptimize(Sum); }
	S.SetItemsProcessed(S.iterations() * P.Num());
	S.counters["Mismatch"] = Mismatch;
}
BENCHMARK(BM_Variant<false, false, false>)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Variant<true, false, false>)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Variant<true, true, false>)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Variant<true, true, true>)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_Counts(benchmark::State& S)
{
	const TArray<FVector3d> P = Points(20000);
	for (auto _ : S) { for (const FVector3d& Q : P) { FVector3d N; int32 T; Fast<true, false, false, true>(Tree(), Q, N, T); } }
	// Averages per query. Dividing by the counted queries, not by P.Num(), keeps them right
	// however often the points were run.
	S.counters["Popped"] = double(GCounts.Popped) / GCounts.Q; S.counters["Tris"] = double(GCounts.Tris) / GCounts.Q;
}
BENCHMARK(BM_Counts)->Iterations(1);
}
namespace
{
struct FCorners { FVector3d A, B, C; };
// The corners of each triangle copied out in TriangleOrder order, so that a leaf's range First to
// First + Count addresses them directly, side by side in memory, without the two index lookups.
const TArray<FCorners>& Corners()
{
	static const TArray<FCorners> Cache = []{ TArray<FCorners> Out; const FTWTriangleTree& T = Tree(); for (int32 Ti : T.TriangleOrder) { const FIntVector3& Tr = T.Triangles[Ti]; Out.Add({T.Vertices[Tr.X], T.Vertices[Tr.Y], T.Vertices[Tr.Z]}); } return Out; }();
	return Cache;
}
// Fast with CP and the pruned push, reading corners from the cache. The cache belongs to Tree(),
// so T must be that tree; Order is needed only to report the triangle's index.
double Cached(const FTWTriangleTree& T, const FVector3d& Point, FVector3d& OutPoint, int32& OutTriangle)
{
	OutTriangle = -1;
	const FTWTriangleTreeNode* Nodes = T.Nodes.GetData();
	const int32* Order = T.TriangleOrder.GetData();
	const FCorners* Cs = Corners().GetData();
	struct FEntry { int32 Node; double D; };
	FEntry Stack[256];
	int32 Top = 0;
	double Best = TNumericLimits<double>::Max();
	Stack[Top++] = {0, BoxD(Nodes[0].Bounds, Point)};
	while (Top > 0)
	{
		const FEntry E = Stack[--Top];
		if (E.D > Best) continue;
		const FTWTriangleTreeNode& Node = Nodes[E.Node];
		if (Node.Left < 0)
		{
			const int32 End = Node.First + Node.Count;
			for (int32 Pos = Node.First; Pos < End; ++Pos)
			{
				const FCorners& K = Cs[Pos];
				const FVector3d C = CP(Point, K.A, K.B, K.C);
				const double D = FVector3d::DistSquared(Point, C);
				if (D < Best) { Best = D; OutPoint = C; OutTriangle = Order[Pos]; }
			}
			continue;
		}
		const FEntry L = {Node.Left, BoxD(Nodes[Node.Left].Bounds, Point)};
		const FEntry R = {Node.Right, BoxD(Nodes[Node.Right].Bounds, Point)};
		const FEntry& First = L.D < R.D ? R : L;
		const FEntry& Second = L.D < R.D ? L : R;
		if (First.D <= Best) Stack[Top++] = First;
		if (Second.D <= Best) Stack[Top++] = Second;
	}
	return OutTriangle < 0 ? TNumericLimits<double>::Max() : std::sqrt(Best);
}
void BM_CornerCache(benchmark::State& S)
{
	const TArray<FVector3d> P = Points(200000);
	Corners();
	int64 Mismatch = 0;
	for (const FVector3d& Q : P)
	{
		FVector3d N1, N2; int32 T1, T2;
		const double D1 = Tree().FindNearestPoint(Q, N1, T1);
		const double D2 = Cached(Tree(), Q, N2, T2);
		Mismatch += (D1 != D2 || T1 != T2 || N1 != N2);
	}
	for (auto _ : S) { double Sum = 0; for (const FVector3d& Q : P) { FVector3d N; int32 T; Sum += Cached(Tree(), Q, N, T); } benchmark::DoNotOptimize(Sum); }
	S.SetItemsProcessed(S.iterations() * P.Num());
	S.counters["Mismatch"] = Mismatch;
}
BENCHMARK(BM_CornerCache)->Unit(benchmark::kMillisecond)->Iterations(2);
}
namespace
{
// Counts the work that a box-pruned search can hardly avoid: the nodes whose box lies no farther
// than the final distance. Leaves plus Inner is the floor to hold against Popped, and LeafTris
// against Tris. Each query scans the whole tree and mesh, hence only 30 points.
void BM_Necessary(benchmark::State& S)
{
	const TArray<FVector3d> P = Points(30);
	const FTWTriangleTree& T = Tree();
	double Leaves = 0, Inner = 0, TriBox = 0, LeafTris = 0;
	for (auto _ : S)
	{
		for (const FVector3d& Q : P)
		{
			FVector3d N; int32 Ti;
			const double D = T.FindNearestPoint(Q, N, Ti);
			for (const FTWTriangleTreeNode& Node : T.Nodes)
			{
				if (BoxD(Node.Bounds, Q) <= D * D) { if (Node.Left < 0) { Leaves += 1; LeafTris += Node.Count; } else Inner += 1; }
			}
			for (const FIntVector3& Tr : T.Triangles)
			{
				// TriBox counts single triangles by their own box, which is about what leaves of
				// one triangle each would still have to test.
				FBox B(ForceInit); B += T.Vertices[Tr.X]; B += T.Vertices[Tr.Y]; B += T.Vertices[Tr.Z];
				if (BoxD(B, Q) <= D * D) TriBox += 1;
			}
		}
	}
	// Dividing by the points alone gives an average per query because the registration fixes one
	// iteration.
	S.counters["Leaves"] = Leaves / P.Num(); S.counters["Inner"] = Inner / P.Num(); S.counters["LeafTris"] = LeafTris / P.Num(); S.counters["TriBox"] = TriBox / P.Num();
}
BENCHMARK(BM_Necessary)->Iterations(1);
}
namespace
{
// Shows how the cost depends on the distance from the surface. The argument is the shell's half
// width in tenths: 1, 10 and 100 give 0.1, 1 and 10 around radius 100, the last being the same
// points as Points(200000).
void BM_Shell(benchmark::State& S)
{
	const double W = S.range(0) / 10.0;
	std::mt19937 Random(99);
	std::uniform_real_distribution<double> Coordinate(-150, 150);
	std::uniform_real_distribution<double> Shell(100 - W, 100 + W);
	TArray<FVector3d> P;
	while (P.Num() < 200000) { const FVector3d Q(Coordinate(Random), Coordinate(Random), Coordinate(Random)); if (Q.SizeSquared() > 1.0) P.Add(Q.GetSafeNormal() * Shell(Random)); }
	// Clears what earlier benchmarks added. The counts come from an untimed pass of Fast, while
	// the timed loop calls FindNearestPoint.
	GCounts = FCounts();
	for (const FVector3d& Q : P) { FVector3d N; int32 T; Fast<true, false, false, true>(Tree(), Q, N, T); }
	for (auto _ : S) { double Sum = 0; for (const FVector3d& Q : P) { FVector3d N; int32 T; Sum += Tree().FindNearestPoint(Q, N, T); } benchmark::DoNotOptimize(Sum); }
	S.SetItemsProcessed(S.iterations() * P.Num());
	S.counters["Popped"] = double(GCounts.Popped) / GCounts.Q; S.counters["Tris"] = double(GCounts.Tris) / GCounts.Q;
}
BENCHMARK(BM_Shell)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
}
#include <chrono>
namespace
{
// Mean microseconds per query for one pass of Fn over P, which must not be empty. The sum is
// handed to DoNotOptimize so that the compiler cannot drop the calls.
template <typename F> double TimeIt(const TArray<FVector3d>& P, F&& Fn)
{
	const auto T0 = std::chrono::steady_clock::now();
	double Sum = 0; for (const FVector3d& Q : P) { FVector3d N; int32 T; Sum += Fn(Q, N, T); }
	benchmark::DoNotOptimize(Sum);
	return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - T0).count() / P.Num();
}
// Runs the six searches in turn within each round and keeps the fastest pass of each over four
// rounds, so that a slow spell of the machine does not fall on one search alone.
void BM_RoundRobin(benchmark::State& S)
{
	const TArray<FVector3d> P = Points(100000);
	// Builds the tree and the corner cache before the rounds, so that no timed pass includes that
	// work.
	Corners();
	double Best[6] = {1e9, 1e9, 1e9, 1e9, 1e9, 1e9};
	for (auto _ : S)
	{
		for (int32 Round = 0; Round < 4; ++Round)
		{
			Best[0] = FMath::Min(Best[0], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Tree().FindNearestPoint(Q, N, T); }));
			Best[1] = FMath::Min(Best[1], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Fast<false, false, false, false>(Tree(), Q, N, T); }));
			Best[2] = FMath::Min(Best[2], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Fast<true, false, false, false>(Tree(), Q, N, T); }));
			Best[3] = FMath::Min(Best[3], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Fast<true, true, false, false>(Tree(), Q, N, T); }));
			Best[4] = FMath::Min(Best[4], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Fast<true, true, true, false>(Tree(), Q, N, T); }));
			Best[5] = FMath::Min(Best[5], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Cached(Tree(), Q, N, T); }));
		}
	}
	// cur is FindNearestPoint; raw, inl, push and pref are Fast with one more switch on at each
	// step; cache is Cached.
	S.counters["cur"] = Best[0]; S.counters["raw"] = Best[1]; S.counters["inl"] = Best[2]; S.counters["push"] = Best[3]; S.counters["pref"] = Best[4]; S.counters["cache"] = Best[5];
}
BENCHMARK(BM_RoundRobin)->Iterations(1);
}
namespace
{
// The plain form of the traversal: library triangle test, children pushed without pruning, and a
// stack that moves to the heap beyond 64 entries.
double Old(const FTWTriangleTree& T, const FVector3d& Point, FVector3d& OutPoint, int32& OutTriangle)
{
	OutTriangle = -1;
	struct FEntry { int32 Node; double DistanceSquared; };
	double Best = TNumericLimits<double>::Max();
	TArray<FEntry, TInlineAllocator<64>> Stack;
	Stack.Push({0, BoxD(T.Nodes[0].Bounds, Point)});
	while (!Stack.IsEmpty())
	{
		// Keeping the allocation on a pop avoids repeated resizing once the stack has grown onto
		// the heap.
		const FEntry Entry = Stack.Pop(EAllowShrinking::No);
		if (Entry.DistanceSquared > Best) continue;
		const FTWTriangleTreeNode& Node = T.Nodes[Entry.Node];
		if (Node.IsLeaf())
		{
			for (int32 Position = Node.First; Position < Node.First + Node.Count; ++Position)
			{
				const int32 TriangleIndex = T.TriangleOrder[Position];
				const FIntVector3& Triangle = T.Triangles[TriangleIndex];
				const FVector3d Closest = TW::ClosestPointOnTriangle(Point, T.Vertices[Triangle.X], T.Vertices[Triangle.Y], T.Vertices[Triangle.Z]);
				const double DistanceSquared = FVector3d::DistSquared(Point, Closest);
				if (DistanceSquared < Best) { Best = DistanceSquared; OutPoint = Closest; OutTriangle = TriangleIndex; }
			}
			continue;
		}
		const FEntry Left = {Node.Left, BoxD(T.Nodes[Node.Left].Bounds, Point)};
		const FEntry Right = {Node.Right, BoxD(T.Nodes[Node.Right].Bounds, Point)};
		if (Left.DistanceSquared < Right.DistanceSquared) { Stack.Push(Right); Stack.Push(Left); }
		else { Stack.Push(Left); Stack.Push(Right); }
	}
	return std::sqrt(Best);
}
// Compares Old (before_us) with FindNearestPoint (after_us) in alternating passes, as the fastest
// of five rounds in microseconds per query.
void BM_BeforeAfter(benchmark::State& S)
{
	const TArray<FVector3d> P = Points(200000);
	int64 Mismatch = 0;
	for (const FVector3d& Q : P)
	{
		FVector3d N1, N2; int32 T1, T2;
		const double D1 = Tree().FindNearestPoint(Q, N1, T1);
		const double D2 = Old(Tree(), Q, N2, T2);
		Mismatch += (D1 != D2 || T1 != T2 || N1 != N2);
	}
	double Best[2] = {1e9, 1e9};
	for (auto _ : S)
	{
		for (int32 Round = 0; Round < 5; ++Round)
		{
			Best[0] = FMath::Min(Best[0], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Old(Tree(), Q, N, T); }));
			Best[1] = FMath::Min(Best[1], TimeIt(P, [](const FVector3d& Q, FVector3d& N, int32& T) { return Tree().FindNearestPoint(Q, N, T); }));
		}
	}
	S.counters["before_us"] = Best[0]; S.counters["after_us"] = Best[1]; S.counters["Mismatch"] = Mismatch;
}
BENCHMARK(BM_BeforeAfter)->Iterations(1);
}
