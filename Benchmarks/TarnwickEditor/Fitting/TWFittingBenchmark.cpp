// Speed and quality of single-shape fitting on turned solid point clouds of 10^3, 10^5 and 10^6 points. Quality is
// reported as counters, each a ratio of the fitted shape to a simple reference:
//   Box:    VolumeVsAABB (fitted box / axis-aligned box), VolumeVsSweep (fitted box / best box of a brute-force sweep of
//           orientations in 3-degree steps refined in 0.5-degree steps around the best);
//   Sphere: RadiusVsExact (fitted radius / CGAL's minimal enclosing sphere);
//   Convex: VolumeVsFullHull (fitted convex within 64 vertices / the convex hull of every point).
#include "Core/Fitting/TWContainedShapeFitting.h"
#include "Core/Fitting/TWFittingKernels.h"
#include "Core/Fitting/TWShapeFitting.h"

#include "CompGeom/ConvexHull3.h"
#include "TWFittingTestUtils.h"

#include <CGAL/Min_sphere_of_spheres_d.h>
#include <CGAL/Min_sphere_of_spheres_d_traits_3.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace
{
enum class ECloud : int32
{
	Box = 0,	  // uniform in a box of half extents 40 x 12 x 5
	Ellipsoid = 1 // uniform in an ellipsoid of semi-axes 40 x 12 x 5
};

const char* CloudName(ECloud Cloud)
{
	return Cloud == ECloud::Box ? "box" : "ellipsoid";
}

// The cloud turned off the world axes and moved away from the origin; built once per size and kind.
const TArray<FVector3d>& GetCloud(int32 Count, ECloud Cloud)
{
	static std::map<std::pair<int32, int32>, TArray<FVector3d>> Cache;
	TArray<FVector3d>& Points = Cache[{Count, int32(Cloud)}];
	if (Points.IsEmpty())
	{
		std::mt19937 Rng(20261215u + uint32(Count));
		std::uniform_real_distribution<double> U(-1.0, 1.0);
		const FQuat Turn = FRotator(21.0, -37.0, 52.0).Quaternion();
		const FVector3d Half(40.0, 12.0, 5.0);
		Points.Reserve(Count);
		while (Points.Num() < Count)
		{
			const FVector3d Unit(U(Rng), U(Rng), U(Rng));
			if (Cloud == ECloud::Ellipsoid && Unit.SizeSquared() > 1.0)
			{
				continue;
			}
			Points.Add(Turn.RotateVector(Unit * Half) + FVector3d(100.0, -50.0, 20.0));
		}
	}
	return Points;
}

TArray<FVector3d> GetHullVertices(TArrayView<const FVector3d> Points)
{
	UE::Geometry::TConvexHull3<double> Hull;
	TArray<FVector3d> Vertices;
	if (Hull.Solve(Points))
	{
		for (const int32 Index : TW::CollectTriangleVertexIndices(Hull.GetTriangles()))
		{
			Vertices.Add(Points[Index]);
		}
	}
	return Vertices;
}

double BoxVolumeInRotation(TArrayView<const FVector3d> Points, const FQuat& Rotation)
{
	FVector3d Min(TNumericLimits<double>::Max()), Max(-TNumericLimits<double>::Max());
	for (const FVector3d& P : Points)
	{
		const FVector3d L = Rotation.UnrotateVector(P);
		Min = Min.ComponentMin(L);
		Max = Max.ComponentMax(L);
	}
	return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z);
}

// Smallest box volume over a grid of orientations (the box of the hull vertices is the box of the points).
double SweepBestBoxVolume(TArrayView<const FVector3d> Points)
{
	const TArray<FVector3d> Hull = GetHullVertices(Points);
	double Best = TNumericLimits<double>::Max();
	FRotator BestRotator(0.0);
	for (double Yaw = 0.0; Yaw < 90.0; Yaw += 3.0)
	{
		for (double Pitch = -90.0; Pitch <= 90.0; Pitch += 3.0)
		{
			for (double Roll = 0.0; Roll < 90.0; Roll += 3.0)
			{
				const FRotator Rotator(Pitch, Yaw, Roll);
				const double Volume = BoxVolumeInRotation(Hull, Rotator.Quaternion());
				if (Volume < Best)
				{
					Best = Volume;
					BestRotator = Rotator;
				}
			}
		}
	}
	const FRotator Coarse = BestRotator;
	for (double DY = -3.0; DY <= 3.0; DY += 0.5)
	{
		for (double DP = -3.0; DP <= 3.0; DP += 0.5)
		{
			for (double DR = -3.0; DR <= 3.0; DR += 0.5)
			{
				const FRotator Rotator(Coarse.Pitch + DP, Coarse.Yaw + DY, Coarse.Roll + DR);
				Best = FMath::Min(Best, BoxVolumeInRotation(Hull, Rotator.Quaternion()));
			}
		}
	}
	return Best;
}

double AxisAlignedBoxVolume(TArrayView<const FVector3d> Points)
{
	const FBox3d Box(Points.GetData(), Points.Num());
	const FVector3d Size = Box.Max - Box.Min;
	return Size.X * Size.Y * Size.Z;
}

double ExactMinimalRadius(TArrayView<const FVector3d> Points)
{
	using FKernel = CGAL::Simple_cartesian<double>;
	using FTraits = CGAL::Min_sphere_of_spheres_d_traits_3<FKernel, double>;
	using FSphere = FTraits::Sphere;
	std::vector<FSphere> Spheres;
	Spheres.reserve(Points.Num());
	for (const FVector3d& P : Points)
	{
		Spheres.emplace_back(FKernel::Point_3(P.X, P.Y, P.Z), 0.0);
	}
	CGAL::Min_sphere_of_spheres_d<FTraits> MinSphere(Spheres.begin(), Spheres.end());
	return CGAL::to_double(MinSphere.radius());
}

double FullHullVolume(TArrayView<const FVector3d> Points)
{
	return UE::Geometry::TConvexHull3<double>::ComputeVolume(GetHullVertices(Points));
}

FTWShape RunFit(benchmark::State& State, TArrayView<const FVector3d> Points, ETWHullType Type, bool bContained)
{
	FTWShape Shape;
	FString Error;
	for (auto _ : State)
	{
		const bool bOk = bContained ? TW::FitContainedShapeToPoints(Points, Type, FTWFitSettings(), Shape, Error)
									: TW::FitShape(Points, Type, FTWFitSettings(), Shape, Error);
		if (!bOk)
		{
			State.SkipWithError(*Error);
			break;
		}
		benchmark::DoNotOptimize(Shape);
	}
	State.SetItemsProcessed(State.iterations() * Points.Num());
	State.SetLabel(CloudName(ECloud(State.range(1))));
	return Shape;
}

void BM_FitBox(benchmark::State& State)
{
	const TArray<FVector3d>& Points = GetCloud(int32(State.range(0)), ECloud(State.range(1)));
	const FTWShape Shape = RunFit(State, Points, ETWHullType::Box, false);
	const double Volume = TWFittingTest::ShapeVolume(Shape);
	State.counters["VolumeVsAABB"] = Volume / AxisAlignedBoxVolume(Points);
	State.counters["VolumeVsSweep"] = Volume / SweepBestBoxVolume(Points);
}

void BM_FitSphere(benchmark::State& State)
{
	const TArray<FVector3d>& Points = GetCloud(int32(State.range(0)), ECloud(State.range(1)));
	const FTWShape Shape = RunFit(State, Points, ETWHullType::Sphere, false);
	State.counters["RadiusVsExact"] = Shape.Radius / ExactMinimalRadius(Points);
}

void BM_FitConvex(benchmark::State& State)
{
	const TArray<FVector3d>& Points = GetCloud(int32(State.range(0)), ECloud(State.range(1)));
	const FTWShape Shape = RunFit(State, Points, ETWHullType::Convex, false);
	State.counters["VolumeVsFullHull"] = TWFittingTest::ShapeVolume(Shape) / FullHullVolume(Points);
	State.counters["Vertices"] = double(Shape.Vertices.Num());
}

void BM_FitCapsule(benchmark::State& State)
{
	const TArray<FVector3d>& Points = GetCloud(int32(State.range(0)), ECloud(State.range(1)));
	const FTWShape Shape = RunFit(State, Points, ETWHullType::Capsule, false);
	State.counters["VolumeVsFullHull"] = TWFittingTest::ShapeVolume(Shape) / FullHullVolume(Points);
}

void BM_FitCylinder(benchmark::State& State)
{
	const TArray<FVector3d>& Points = GetCloud(int32(State.range(0)), ECloud(State.range(1)));
	const FTWShape Shape = RunFit(State, Points, ETWHullType::Cylinder, false);
	State.counters["VolumeVsFullHull"] = TWFittingTest::ShapeVolume(Shape) / FullHullVolume(Points);
}

// The contained variant against the plain fit of the same kind: same quality, less time on solid clouds.
void BM_FitContainedBox(benchmark::State& State)
{
	const TArray<FVector3d>& Points = GetCloud(int32(State.range(0)), ECloud(State.range(1)));
	const FTWShape Shape = RunFit(State, Points, ETWHullType::Box, true);
	FTWShape Plain;
	FString Error;
	if (TW::FitShape(Points, ETWHullType::Box, FTWFitSettings(), Plain, Error))
	{
		State.counters["VolumeVsPlainFit"] = TWFittingTest::ShapeVolume(Shape) / TWFittingTest::ShapeVolume(Plain);
	}
}

void BM_FitContainedConvex(benchmark::State& State)
{
	const TArray<FVector3d>& Points = GetCloud(int32(State.range(0)), ECloud(State.range(1)));
	const FTWShape Shape = RunFit(State, Points, ETWHullType::Convex, true);
	State.counters["VolumeVsFullHull"] = TWFittingTest::ShapeVolume(Shape) / FullHullVolume(Points);
}

void Sizes(benchmark::internal::Benchmark* Benchmark)
{
	for (const int64 Count : {1000, 100000, 1000000})
	{
		for (const int64 Cloud : {int64(ECloud::Box), int64(ECloud::Ellipsoid)})
		{
			Benchmark->Args({Count, Cloud});
		}
	}
	Benchmark->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(BM_FitBox)->Apply(Sizes);
BENCHMARK(BM_FitSphere)->Apply(Sizes);
BENCHMARK(BM_FitConvex)->Apply(Sizes);
BENCHMARK(BM_FitCapsule)->Apply(Sizes);
BENCHMARK(BM_FitCylinder)->Apply(Sizes);
BENCHMARK(BM_FitContainedBox)->Apply(Sizes);
BENCHMARK(BM_FitContainedConvex)->Apply(Sizes);
