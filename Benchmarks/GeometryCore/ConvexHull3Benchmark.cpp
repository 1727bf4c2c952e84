/*
 * Times TConvexHull3 on points filling a cube, points on a sphere, a sphere with a limit on hull
 * points, and many thin turned prisms. Each benchmark makes its points from a fixed seed before
 * the timed loop, so runs compare the same input and making it stays out of the result. A new hull
 * object is built for every solve, so none starts from the state of the one before.
 */
#include "CompGeom/ConvexHull3.h"
#include "Math/Rotator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace UE::Geometry;

namespace
{

// Uniform in the cube [-1, 1]^3, or on the unit sphere (every point on the hull).
TArray<FVector3d> MakePoints(int32 Count, bool bOnSphere)
{
	std::mt19937 Rng(12345);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	TArray<FVector3d> Points;
	Points.Reserve(Count);
	// Counts accepted points rather than draws, because the sphere case skips a draw too close to
	// the origin to be divided by its length.
	while (Points.Num() < Count)
	{
		const FVector3d P(U(Rng), U(Rng), U(Rng));
		if (!bOnSphere)
		{
			Points.Add(P);
		}
		else if (P.Size() > 1e-3)
		{
			Points.Add(P / P.Size());
		}
	}
	return Points;
}

void BM_ConvexHullCube(benchmark::State& State)
{
	const TArray<FVector3d> Points = MakePoints(int32(State.range(0)), false);
	for (auto _ : State)
	{
		TConvexHull3<double> Hull;
		benchmark::DoNotOptimize(Hull.Solve(Points));
	}
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_ConvexHullCube)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

void BM_ConvexHullSphere(benchmark::State& State)
{
	const TArray<FVector3d> Points = MakePoints(int32(State.range(0)), true);
	for (auto _ : State)
	{
		TConvexHull3<double> Hull;
		benchmark::DoNotOptimize(Hull.Solve(Points));
	}
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_ConvexHullSphere)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_ConvexHullCapped(benchmark::State& State)
{
	// Both arguments get the same 100,000 points, so the two times differ only by the limit of 32
	// or 256.
	const TArray<FVector3d> Points = MakePoints(100000, true);
	for (auto _ : State)
	{
		TConvexHull3<double> Hull;
		Hull.NumHullPointsLimit = int32(State.range(0));
		benchmark::DoNotOptimize(Hull.Solve(Points));
	}
}
BENCHMARK(BM_ConvexHullCapped)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

// The corners of fitted cylinders: flat prisms whose caps are off their plane by a few ulps, so many side tests fall
// back to exact arithmetic. Range: the number of sides; 100 turned prisms per iteration.
void BM_ConvexHullJitteredPrisms(benchmark::State& State)
{
	const int32 Sides = int32(State.range(0));
	std::mt19937 Rng(5);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	TArray<TArray<FVector3d>> Prisms;
	for (int32 K = 0; K < 100; ++K)
	{
		const FQuat4d Turn = FRotator(180.0 * U(Rng), 180.0 * U(Rng), 180.0 * U(Rng)).Quaternion();
		TArray<FVector3d>& Points = Prisms.AddDefaulted_GetRef();
		for (const double Z : {-0.005, 0.005})
		{
			for (int32 I = 0; I < Sides; ++I)
			{
				const double Angle = 2.0 * 3.14159265358979323846 * I / Sides;
				// The jitter, up to 1e-11 on each axis, is added after the turn, so the corners of
				// a cap no longer share one exact plane. With 16 sides a prism has 32 points.
				Points.Add(Turn.RotateVector(FVector3d(std::cos(Angle), std::sin(Angle), Z)) +
						   FVector3d(U(Rng), U(Rng), U(Rng)) * 1e-11);
			}
		}
	}
	for (auto _ : State)
	{
		for (const TArray<FVector3d>& Points : Prisms)
		{
			TConvexHull3<double> Hull;
			benchmark::DoNotOptimize(Hull.Solve(Points));
		}
	}
	// One item is one prism here, where the cube and sphere benchmarks count points.
	State.SetItemsProcessed(State.iterations() * Prisms.Num());
}
BENCHMARK(BM_ConvexHullJitteredPrisms)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace
