/*
 * Marches implicit fields whose surfaces are known in advance and checks the meshes that
 * FMarchingCubes leaves in Vertices and Triangles. A test sets the field, iso value, cube size and
 * bounds first, then calls Generate for the whole grid or GenerateContinuation to walk outwards
 * from seed points. Inspect turns the result into closedness, orientation and volume, which are
 * compared with the analytic shape. Other tests compare two runs with each other, where vertex
 * numbering has to match as well as shape. The last tests cover fields without a surface, seeds
 * that lead nowhere, and cancellation.
 */
#include "Generators/MarchingCubes.h"

#include "Async/TaskGraphInterfaces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

using namespace UE::Geometry;

namespace
{

constexpr double Pi = 3.141592653589793;

struct FSurfaceStats
{
	bool bClosed = true;
	bool bConsistent = true;
	double Volume = 0.0; // by the engine winding: positive when front faces point out
};

// Every directed edge once and its reverse once: closed and consistently oriented.
FSurfaceStats Inspect(const FMarchingCubes& MC)
{
	// The flags start true and edges can only clear them, so a mesh with no triangles reports
	// closed and consistent with zero volume. Assert a triangle count before relying on them.
	FSurfaceStats Stats;
	std::map<std::pair<int32, int32>, int32> Directed;
	for (const FIndex3i& T : MC.Triangles)
	{
		for (int32 E = 0; E < 3; ++E)
		{
			// The key keeps the direction of travel, so the two triangles that share an edge fill
			// two different entries when their windings agree.
			++Directed[{T[E], T[(E + 1) % 3]}];
		}
		const FVector3d& A = MC.Vertices[T.A];
		const FVector3d& B = MC.Vertices[T.B];
		const FVector3d& C = MC.Vertices[T.C];
		// Signed volume of the tetrahedron from the origin to the triangle; over a closed surface
		// the parts outside cancel. C comes before B because of the winding: A (1,0,0), B (0,0,1),
		// C (0,1,0) gives Cross(C, B) = (1,0,0) and adds +1/6.
		Stats.Volume += Dot(A, Cross(C, B)) / 6.0;
	}
	for (const auto& [Edge, Count] : Directed)
	{
		// A count of 2 means two triangles run along the edge in the same direction, so one of
		// them is flipped or duplicated.
		Stats.bConsistent &= Count == 1;
		Stats.bClosed &= Directed.count({Edge.second, Edge.first}) == 1;
	}
	return Stats;
}

void ConfigureSphere(FMarchingCubes& MC, const FVector3d& Center, double Radius, double CubeSize)
{
	// Positive inside, zero on the sphere and negative outside. Center and Radius are captured by
	// value because the function outlives this call.
	MC.Implicit = [Center, Radius](TVector<double> P) { return Radius - Distance(P, Center); };
	MC.IsoValue = 0.0;
	MC.CubeSize = CubeSize;
	// The margin of 0.3 radii keeps the surface away from the box faces; a sphere cut by the box
	// could not come out closed.
	MC.Bounds = FAxisAlignedBox3d(Center - FVector3d(Radius * 1.3), Center + FVector3d(Radius * 1.3));
}

} // namespace

TEST(FMarchingCubes, SphereFieldGivesAClosedSurfaceWithTheSphereVolume)
{
	struct FCase
	{
		ERootfindingModes Mode;
		double CubeSize;
		bool bContinuation;
	};
	const FCase Cases[] = {
		{ERootfindingModes::SingleLerp, 0.1, false},
		{ERootfindingModes::Bisection, 0.1, true},
		{ERootfindingModes::LerpSteps, 0.2, true},
		{ERootfindingModes::Bisection, 0.07, false},
	};
	const FVector3d Center(0.3, -0.2, 0.15);
	const double Radius = 1.0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CubeSize);
		FMarchingCubes MC;
		ConfigureSphere(MC, Center, Radius, Case.CubeSize);
		MC.RootMode = Case.Mode;
		MC.RootModeSteps = 5;
		MC.bParallelCompute = false;
		if (Case.bContinuation)
		{
			const FVector3d Seeds[] = {Center + FVector3d(Radius, 0, 0)};
			MC.GenerateContinuation(Seeds);
		}
		else
		{
			MC.Generate();
		}
		ASSERT_GT(MC.Triangles.Num(), 0);
		const FSurfaceStats Stats = Inspect(MC);
		EXPECT_TRUE(Stats.bClosed);
		EXPECT_TRUE(Stats.bConsistent);
		// The tolerance is 2% of a unit sphere's volume, about 0.084 around 4.189. It leaves
		// Radius out, so it is a relative bound only while Radius is 1.
		EXPECT_NEAR(Stats.Volume, 4.0 / 3.0 * Pi * Radius * Radius * Radius, 0.02 * 4.0 / 3.0 * Pi);
		for (const FVector3d& V : MC.Vertices)
		{
			// The allowed error scales with the grid: 0.05 for cubes of 0.1, 0.1 for cubes of 0.2.
			EXPECT_NEAR(Distance(V, Center), Radius, 0.5 * Case.CubeSize);
		}
	}
}

TEST(FMarchingCubes, ParallelContinuationAndFullGridAgree)
{
	FMarchingCubes Serial, Parallel, Full;
	for (FMarchingCubes* MC : {&Serial, &Parallel, &Full})
	{
		ConfigureSphere(*MC, FVector3d(0, 0, 0), 1.0, 0.15);
		MC->RootMode = ERootfindingModes::Bisection;
	}
	Serial.bParallelCompute = false;
	Parallel.bParallelCompute = true;
	// All three seeds lie on or within 0.005 of the same sphere, so their walks meet. A cube
	// emitted once per seed would show up in the triangle count against the full grid.
	const FVector3d Seeds[] = {FVector3d(1, 0, 0), FVector3d(0, 0, -1), FVector3d(0.2, 0.1, 0.97)};
	Serial.GenerateContinuation(Seeds);
	Parallel.GenerateContinuation(Seeds);
	Full.Generate();
	ASSERT_EQ(Serial.Vertices.Num(), Parallel.Vertices.Num());
	ASSERT_EQ(Serial.Triangles.Num(), Parallel.Triangles.Num());
	for (int32 I = 0; I < Serial.Vertices.Num(); ++I)
	{
		// Compared index by index without tolerance, so the parallel run must also number its
		// vertices in the serial order.
		EXPECT_EQ(Serial.Vertices[I], Parallel.Vertices[I]);
	}
	EXPECT_TRUE(Serial.Triangles == Parallel.Triangles);
	// The full grid may visit cubes in another order, so only the count and the volume are
	// compared; 1e-9 absorbs the different summation order.
	EXPECT_EQ(Full.Triangles.Num(), Serial.Triangles.Num());
	EXPECT_NEAR(Inspect(Full).Volume, Inspect(Serial).Volume, 1e-9);
}

TEST(FMarchingCubes, SurfacePointsFoundOnWorkerThreadsAreThoseOfOneThread)
{
	// Two touching blobs, marched on one thread and on four workers, by continuation and over the full grid, with
	// bisection and with a single interpolation: the vertices (numbered as found) and triangles agree bit for bit.
	struct FScopedTaskGraph
	{
		FScopedTaskGraph() { FTaskGraphInterface::Startup(3, 1); }
		// Shutdown sits in a destructor because a failing ASSERT returns from the test at once.
		~FScopedTaskGraph() { FTaskGraphInterface::Shutdown(); }
	} TaskGraph;
	auto Field = [](TVector<double> P)
	{
		return 1.0 / (0.05 + DistanceSquared(P, FVector3d(-0.4, 0, 0))) + 1.0 / (0.05 + DistanceSquared(P, FVector3d(0.45, 0.1, 0)));
	};
	// Both seeds have a field value of about 2.014, just inside the iso surface at 2.0.
	const FVector3d Seeds[] = {FVector3d(-1.15, 0, 0), FVector3d(1.2, 0.1, 0)};
	for (const ERootfindingModes Mode : {ERootfindingModes::Bisection, ERootfindingModes::SingleLerp})
	{
		for (const bool bFull : {false, true})
		{
			FMarchingCubes Serial, Parallel;
			for (FMarchingCubes* MC : {&Serial, &Parallel})
			{
				MC->Implicit = Field;
				// At this level the blobs form one surface: midway between the centres the field
				// is about 8.6. At the box face x = 1.6 it is below 1, so the surface stays inside
				// the bounds.
				MC->IsoValue = 2.0;
				MC->CubeSize = 0.07;
				MC->Bounds = FAxisAlignedBox3d(FVector3d(-1.6), FVector3d(1.6));
				MC->RootMode = Mode;
				MC->RootModeSteps = 5;
				MC->bParallelCompute = MC == &Parallel;
				if (bFull)
				{
					MC->Generate();
				}
				else
				{
					MC->GenerateContinuation(Seeds);
				}
			}
			const char* Name = bFull ? "full grid" : "continuation";
			ASSERT_GT(Serial.Triangles.Num(), 100) << Name;
			ASSERT_EQ(Serial.Vertices.Num(), Parallel.Vertices.Num()) << Name;
			// Stricter than comparing values, since bytes tell 0.0 from -0.0. The count check
			// above must come first, as the length is taken from Serial alone.
			EXPECT_EQ(std::memcmp(Serial.Vertices.GetData(), Parallel.Vertices.GetData(), Serial.Vertices.Num() * sizeof(FVector3d)), 0)
				<< Name;
			EXPECT_TRUE(Serial.Triangles == Parallel.Triangles) << Name;
			EXPECT_TRUE(Inspect(Parallel).bClosed) << Name;
		}
	}
}

TEST(FMarchingCubes, RepeatedSeedsGiveTheSurfaceOfTheirFirstOccurrences)
{
	// Seeds on the surface, off it (their cubes are not crossed, so the cubes around them are searched) and far from
	// it, each repeated: the walk is the one of each seed taken once, in the order they first appear.
	const FVector3d On(1, 0, 0), Off(0, 0.4, 0.2), Near(0, 0, -1.11), Far(0.05, 0, 0);
	const FVector3d Unique[] = {Off, On, Far, Near};
	// Dropping later repeats leaves Off, On, Far, Near, the order of Unique. That order matters
	// because it decides how vertices are numbered.
	const FVector3d Repeated[] = {Off, Off, On, Far, Off, Near, On, Near, Far};
	for (const bool bParallel : {false, true})
	{
		FMarchingCubes Once, Again;
		for (FMarchingCubes* MC : {&Once, &Again})
		{
			MC->Implicit = [](TVector<double> P) { return 1.0 - Distance(P, FVector3d(0, 0, 0)); };
			MC->IsoValue = 0.0;
			MC->CubeSize = 0.13;
			MC->Bounds = FAxisAlignedBox3d(FVector3d(-1.4), FVector3d(1.4));
			MC->RootMode = ERootfindingModes::Bisection;
			MC->bParallelCompute = bParallel;
		}
		Once.GenerateContinuation(Unique);
		Again.GenerateContinuation(Repeated);
		ASSERT_GT(Once.Triangles.Num(), 0);
		EXPECT_TRUE(Once.Vertices == Again.Vertices) << "parallel " << bParallel;
		EXPECT_TRUE(Once.Triangles == Again.Triangles) << "parallel " << bParallel;
		EXPECT_TRUE(Inspect(Once).bClosed);
	}
}

TEST(FMarchingCubes, ContinuationFindsOnlyTheSeededComponent)
{
	FMarchingCubes MC;
	const FVector3d A(-2, 0, 0), B(2, 0, 0);
	// The maximum of two sphere fields is their union: radius 0.8 around A and 0.5 around B, with
	// a gap between x = -1.2 and x = 1.5.
	MC.Implicit = [A, B](TVector<double> P) { return std::max(0.8 - Distance(P, A), 0.5 - Distance(P, B)); };
	MC.CubeSize = 0.1;
	MC.Bounds = FAxisAlignedBox3d(FVector3d(-3, -1, -1), FVector3d(3, 1, 1));
	// A seed slightly off the surface still starts the walk from the crossed cubes around it.
	const FVector3d Seeds[] = {B + FVector3d(0, 0.55, 0)};
	MC.GenerateContinuation(Seeds);
	ASSERT_GT(MC.Triangles.Num(), 0);
	for (const FVector3d& V : MC.Vertices)
	{
		// The seeded sphere spans x from 1.5 to 2.5, so a vertex at or below 1.0 would belong to
		// the other one.
		EXPECT_GT(V.X, 1.0);
	}
	const FSurfaceStats Stats = Inspect(MC);
	EXPECT_TRUE(Stats.bClosed);
	EXPECT_NEAR(Stats.Volume, 4.0 / 3.0 * Pi * 0.125, 0.05 * 4.0 / 3.0 * Pi * 0.125);
}

TEST(FMarchingCubes, DegenerateSetupsAndCancelGiveNoCrash)
{
	FMarchingCubes Unbound;
	Unbound.Bounds = FAxisAlignedBox3d(FVector3d(0, 0, 0), FVector3d(1, 1, 1));
	Unbound.Generate();
	EXPECT_EQ(Unbound.Triangles.Num(), 0);

	FMarchingCubes NaNField;
	ConfigureSphere(NaNField, FVector3d(0, 0, 0), 1.0, 0.25);
	// NaN compares false with every iso value, so there is no crossing to find, and the march must
	// still end.
	NaNField.Implicit = [](TVector<double>) { return std::nan(""); };
	NaNField.Generate();
	EXPECT_EQ(NaNField.Triangles.Num(), 0);

	FMarchingCubes Outside;
	ConfigureSphere(Outside, FVector3d(0, 0, 0), 1.0, 0.25);
	// The first seed is outside the bounds; the second is the centre, four cubes of 0.25 away from
	// the surface.
	const FVector3d FarSeeds[] = {FVector3d(50, 0, 0), FVector3d(0, 0, 0)};
	Outside.GenerateContinuation(FarSeeds);
	EXPECT_EQ(Outside.Triangles.Num(), 0) << "a seed deep inside finds no surface near it";

	FMarchingCubes Cancelled;
	ConfigureSphere(Cancelled, FVector3d(0, 0, 0), 1.0, 0.05);
	int32 Polls = 0;
	// Lets two polls pass and cancels from the third on, so the run stops after it has started.
	Cancelled.CancelF = [&Polls]() { return ++Polls > 2; };
	Cancelled.Generate();
	FMarchingCubes Whole;
	ConfigureSphere(Whole, FVector3d(0, 0, 0), 1.0, 0.05);
	Whole.Generate();
	EXPECT_LT(Cancelled.Triangles.Num(), Whole.Triangles.Num());
}

TEST(FMarchingCubes, ACancelStopsTheEvaluationsWithinOneBlockOfCorners)
{
	// Seeds in thousands of cubes that the surface never crosses: each asks for the corners of the cubes around it,
	// which is where a cancel used to wait for every seed.
	struct FCase
	{
		const char* Name;
		bool bContinuation;
	};
	for (const FCase& Case : {FCase{"continuation", true}, FCase{"whole grid", false}})
	{
		FMarchingCubes Marching;
		Marching.Bounds = FAxisAlignedBox3d(FVector3d(0, 0, 0), FVector3d(100, 100, 100));
		Marching.CubeSize = 1.0;
		// The field is 0 everywhere, so no cube is crossed and the evaluation count measures only
		// the sampling of corners.
		Marching.IsoValue = 0.5;
		Marching.bParallelCompute = false;
		std::atomic<int64> Evaluations{0};
		Marching.Implicit = [&Evaluations](TVector<double>)
		{
			++Evaluations;
			return 0.0;
		};
		constexpr int64 CancelAfter = 100;
		// Tied to evaluations rather than polls, so the count at the end shows how far the march
		// ran on after the cancel became due.
		Marching.CancelF = [&Evaluations]() { return Evaluations > CancelAfter; };
		TArray<FVector3d> Seeds;
		for (int32 Index = 0; Index < 20000; ++Index)
		{
			// Seeds fill layers of 30 x 30, three cubes apart, so each has its own cube and
			// neighbours. Index 19999 gives (57.5, 18.5, 66.5), still inside the box.
			Seeds.Add(FVector3d(0.5 + (Index % 30) * 3.0, 0.5 + ((Index / 30) % 30) * 3.0, 0.5 + (Index / 900) * 3.0));
		}
		if (Case.bContinuation)
		{
			Marching.GenerateContinuation(Seeds);
		}
		else
		{
			Marching.Generate();
		}
		EXPECT_GT(Evaluations.load(), CancelAfter) << Case.Name;
		// At most 4196 evaluations in total, while the grid has about a million corners; ignoring
		// the cancel for long would exceed this.
		EXPECT_LE(Evaluations.load(), CancelAfter + 4096) << Case.Name;
		EXPECT_EQ(Marching.Triangles.Num(), 0) << Case.Name;
	}
}
