/*
 * Checks convex decomposition from several sides: splitting concave solids, setting up parts from
 * meshes or point sets, merging parts back, and keeping chosen empty space free. Most tests build
 * a mesh from voxel rows or cubes, initialize a decomposition, split it with SplitUntil and then
 * call MergeBest. Parts made from a mesh live in a local space, so the helpers go through
 * ResultTransform before they compare anything with the source. Expected values come from the
 * shapes' own dimensions or from a separate calculation, such as the grouping of touching cubes.
 */
#include "CompGeom/ConvexDecomposition3.h"
#include "CompGeom/ConvexHull3.h"

#include "GeometryTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace UE::Geometry;

namespace
{

using FRows = std::vector<std::vector<std::string>>;

// A block with a slot cut down into its top: the slot is negative space that one hull would fill.
const FRows SlotBlock = {{"#####", "#####"}, {"#####", "#####"}, {"##.##", "##.##"}, {"##.##", "##.##"}};
// The outer list runs up Z, the strings of a layer along Y and the characters along X. Here a full
// 4 x 2 bottom layer carries a wall two layers high at its low X end.
const FRows LShape = {{"####", "####"}, {"#...", "#..."}, {"#...", "#..."}};
const FRows Doorway = {{"##.##"}, {"##.##"}, {"##.##"}, {"#####"}};
const FRows Arch = {{"#...#"}, {"#...#"}, {"##.##"}, {"#####"}};

FDynamicMesh3 Voxels(const FRows& Rows, double Size = 10.0)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeVoxels(Mesh, Rows, Size);
	return Mesh;
}

// Sums the signed volumes of the tetrahedra between the origin and each triangle, so the mesh has
// to be closed. The cross product takes C before B because of the engine winding; the other order
// would turn the result negative.
double EnclosedVolume(const FDynamicMesh3& Mesh)
{
	double Sum = 0.0;
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		FVector3d A, B, C;
		Mesh.GetTriVertices(T, A, B, C);
		Sum += Dot(A, Cross(C, B));
	}
	return Sum / 6.0;
}

// World-space points of a part's hull.
TArray<FVector3d> WorldHullPoints(const FConvexDecomposition3& D, int32 Part)
{
	const FConvexDecomposition3::FConvexPart& P = D.Decomposition[Part];
	TArray<FVector3d> Points;
	for (int32 V : P.InternalGeo.VertexIndicesItr())
	{
		Points.Add(D.ResultTransform.TransformPosition(P.InternalGeo.GetVertex(V)));
	}
	return Points;
}

// True when P lies inside (within Tolerance) the hull of at least one part, measured in world space.
bool CoveredByAPart(const FConvexDecomposition3& D, const FVector3d& P, double Tolerance)
{
	for (int32 I = 0; I < D.NumHulls(); ++I)
	{
		double DistanceSq = 0.0;
		// The part is stored in local space, so the point is brought there and the tolerance is
		// divided by the scale. Reading only X relies on the scale being uniform.
		const FVector3d Local = D.ResultTransform.InverseTransformPosition(P);
		const double Scale = D.ResultTransform.GetScale3D().X;
		if (FConvexDecomposition3::ConvexPartVsSphereOverlap(D.Decomposition[I], Local, Tolerance / Scale, nullptr, &DistanceSq))
		{
			return true;
		}
	}
	return false;
}

double TotalHullVolume(const FConvexDecomposition3& D)
{
	double Sum = 0.0;
	for (int32 I = 0; I < D.NumHulls(); ++I)
	{
		// The hull is solved again from the part's points, so this works for parts without
		// triangles. Where parts overlap, the shared volume is counted once per part.
		Sum += TConvexHull3<double>::ComputeVolume(WorldHullPoints(D, I));
	}
	return Sum;
}

// Splits until the limit is reached or SplitWorst returns 0, meaning that it found nothing to
// split. With no error tolerance and a negative minimum size, neither setting holds a split back.
// Returns the resulting number of parts.
int32 SplitUntil(FConvexDecomposition3& D, int32 MaxParts, bool bProtect = false)
{
	while (D.NumHulls() < MaxParts && D.SplitWorst(false, 0.0, bProtect, -1.0) > 0)
	{
	}
	return D.NumHulls();
}

// A cube of side Size at Origin as a closed mesh in the engine winding.
FDynamicMesh3 Cube(const FVector3d& Origin, double Size, bool bInsideOut = false)
{
	FDynamicMesh3 Mesh = Voxels({{"#"}}, Size);
	FDynamicMesh3 Moved;
	for (int32 V : Mesh.VertexIndicesItr())
	{
		// Vertices are appended in iteration order and the triangles keep their indices, which
		// relies on the source's vertex ids running from 0 without gaps.
		Moved.AppendVertex(Mesh.GetVertex(V) + Origin);
	}
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i Tri = Mesh.GetTriangle(T);
		// Swapping two corners turns the triangle over, which makes the cube the wall of a cavity
		// instead of a solid.
		Moved.AppendTriangle(bInsideOut ? FIndex3i(Tri.A, Tri.C, Tri.B) : Tri);
	}
	return Moved;
}

// Adds Mesh's vertices and triangles to Out.
void AppendMesh(FDynamicMesh3& Out, const FDynamicMesh3& Mesh)
{
	// Must be read before any vertex is added. If Out already holds vertices 0 to 7, the incoming
	// triangle (0, 1, 2) becomes (8, 9, 10).
	const int32 Base = Out.MaxVertexID();
	for (int32 V : Mesh.VertexIndicesItr())
	{
		Out.AppendVertex(Mesh.GetVertex(V));
	}
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i Tri = Mesh.GetTriangle(T);
		Out.AppendTriangle(Tri.A + Base, Tri.B + Base, Tri.C + Base);
	}
}

FDynamicMesh3 Combined(std::initializer_list<FDynamicMesh3> Meshes)
{
	FDynamicMesh3 Out;
	for (const FDynamicMesh3& Mesh : Meshes)
	{
		AppendMesh(Out, Mesh);
	}
	return Out;
}

} // namespace

TEST(ConvexDecomposition3, ConcaveSolidsSplitIntoPartsThatCoverTheSourceAndShrinkTheHullVolume)
{
	struct FCase
	{
		const char* Name;
		FRows Rows;
	};
	const FCase Cases[] = {{"slot block", SlotBlock}, {"L shape", LShape}, {"doorway", Doorway}, {"arch", Arch}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FDynamicMesh3 Mesh = Voxels(Case.Rows);
		FConvexDecomposition3 D;
		D.InitializeFromMesh(Mesh, true);
		ASSERT_EQ(D.NumHulls(), 1);
		const double SingleHull = TotalHullVolume(D);
		// A positive error means the single hull encloses more than the solid, so there is
		// something to gain from a split.
		EXPECT_GT(D.Decomposition[0].HullError, 0.0);
		EXPECT_GE(SplitUntil(D, 12), 2);
		for (int32 V : Mesh.VertexIndicesItr())
		{
			EXPECT_TRUE(CoveredByAPart(D, Mesh.GetVertex(V), 1e-6)) << "vertex " << V;
		}
		const double Hulls = TotalHullVolume(D);
		EXPECT_LT(Hulls, SingleHull - 1e-6);
		// Parts that cover the solid cannot total less than its volume; the factor only allows for
		// rounding.
		EXPECT_GE(Hulls, EnclosedVolume(Mesh) * (1.0 - 1e-9));

		// A second run on the same mesh has to give the same parts in the same order, with exactly
		// equal points.
		FConvexDecomposition3 Again;
		Again.InitializeFromMesh(Mesh, true);
		SplitUntil(Again, 12);
		ASSERT_EQ(Again.NumHulls(), D.NumHulls());
		for (int32 I = 0; I < D.NumHulls(); ++I)
		{
			EXPECT_EQ(WorldHullPoints(Again, I), WorldHullPoints(D, I));
		}
	}
}

TEST(ConvexDecomposition3, ConvexInputAndLooseTolerancesAreNotSplit)
{
	FConvexDecomposition3 Box;
	Box.InitializeFromMesh(Voxels({{"###", "###"}, {"###", "###"}}), true);
	EXPECT_EQ(Box.SplitWorst(false, 0.0, false, -1.0), 0);
	EXPECT_EQ(Box.NumHulls(), 1);

	// The slot holds 1 x 2 x 2 voxels of 10 cm: 4000 cm^3, below a tolerance of 20 cm (8000 cm^3).
	FConvexDecomposition3 Slot;
	Slot.InitializeFromMesh(Voxels(SlotBlock), true);
	EXPECT_EQ(Slot.SplitWorst(false, 20.0, false, -1.0), 0);
	// The tolerance is cubed before it is compared with the error: 10 gives 1000 cm^3, which the
	// slot's 4000 exceeds. The refused call above left the single part as it was, so the object
	// can be used again.
	EXPECT_GT(Slot.SplitWorst(false, 10.0, false, -1.0), 0);
	// Nothing is split below the minimum split size.
	FConvexDecomposition3 Small;
	Small.InitializeFromMesh(Voxels(SlotBlock), true);
	// The block measures 50 x 20 x 40, so a minimum size of 100 rules out a split although the
	// error tolerance is zero.
	EXPECT_EQ(Small.SplitWorst(false, 0.0, false, 100.0), 0);
}

TEST(ConvexDecomposition3, InitializationMakesOnePartPerPieceJoinsCavitiesAndMapsBackToTheSource)
{
	struct FCase
	{
		const char* Name;
		FDynamicMesh3 Mesh;
		bool bMergeEdges;
		int32 Parts;
		// Every part is convex or flat, so there is nothing to split.
		bool bNothingToSplit;
	};
	FDynamicMesh3 Soup;
	{
		const FDynamicMesh3 One = Cube(FVector3d(0, 0, 0), 2.0);
		for (int32 T : One.TriangleIndicesItr())
		{
			FVector3d A, B, C;
			One.GetTriVertices(T, A, B, C);
			// Each triangle gets three vertices of its own, so no two triangles share an edge by
			// index. The order in which the arguments are evaluated is open, but every returned id
			// still lands at its own corner.
			Soup.AppendTriangle(Soup.AppendVertex(A), Soup.AppendVertex(B), Soup.AppendVertex(C));
		}
	}
	// The cavity's wall is a separate shell that must join the cube around it rather than become a
	// second part. The unwelded cube shows what edge merging decides: one part with it, or one
	// flat part for each of the 12 triangles without it.
	const FCase Cases[] = {
		{"two cubes apart", Combined({Cube(FVector3d(0, 0, 0), 1.0), Cube(FVector3d(5, 0, 0), 1.0)}), true, 2, true},
		{"cube with a cavity", Combined({Cube(FVector3d(0, 0, 0), 4.0), Cube(FVector3d(1, 1, 1), 2.0, true)}), true, 1, false},
		{"unwelded cube, merged", Soup, true, 1, true},
		{"unwelded cube, not merged", Soup, false, 12, true},
		{"empty mesh", FDynamicMesh3(), true, 0, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FConvexDecomposition3 D;
		D.InitializeFromMesh(Case.Mesh, Case.bMergeEdges);
		ASSERT_EQ(D.NumHulls(), Case.Parts);
		for (int32 I = 0; I < D.NumHulls(); ++I)
		{
			for (const FVector3d& P : WorldHullPoints(D, I))
			{
				bool bIsSourceVertex = false;
				for (int32 V : Case.Mesh.VertexIndicesItr())
				{
					// Hull points must come back onto source vertices after the trip through local
					// space, up to rounding.
					bIsSourceVertex |= Distance(P, Case.Mesh.GetVertex(V)) < 1e-12;
				}
				EXPECT_TRUE(bIsSourceVertex);
			}
		}
		if (Case.bNothingToSplit)
		{
			EXPECT_EQ(D.SplitWorst(false, 0.0, false, -1.0), 0);
		}
		else
		{
			// The error is a volume in local units, so it takes the cube of the scale to bring it
			// back. The hull fills the 4-unit cube, 64, and the solid holds 64 - 8 = 56, which
			// leaves the cavity's 8.
			EXPECT_NEAR(D.Decomposition[0].HullError * std::pow(D.ResultTransform.GetScale3D().X, 3), 8.0, 1e-9);
		}
	}
}

TEST(ConvexDecomposition3, MergeBestJoinsTouchingPartsAndReachesTheHullLimit)
{
	// Split a slot block apart, then merge everything back into one part: its hull is the whole block's.
	FConvexDecomposition3 D;
	D.InitializeFromMesh(Voxels(SlotBlock), true);
	SplitUntil(D, 8);
	ASSERT_GE(D.NumHulls(), 3);
	const int32 Before = D.NumHulls();
	// Each merge removes one part, so going from Before parts to one takes Before - 1 merges.
	EXPECT_EQ(D.MergeBest(1, 0.0, 0.0, true, true, -1, nullptr, nullptr), Before - 1);
	ASSERT_EQ(D.NumHulls(), 1);
	// The volume of the full box, slot included, since one hull cannot leave the slot open.
	EXPECT_NEAR(TotalHullVolume(D), 50.0 * 40.0 * 20.0, 1e-6);
	EXPECT_GT(D.Decomposition[0].HullTriangles.Num(), 0);

	// Parts that do not touch merge only when the hull limit demands it.
	FConvexDecomposition3 Apart;
	const FDynamicMesh3 TwoCubes = Combined({Cube(FVector3d(0, 0, 0), 1.0), Cube(FVector3d(5, 0, 0), 1.0)});
	Apart.InitializeFromMesh(TwoCubes, true);
	// Without a hull limit, the target of one part does not force a merge across the gap of 4
	// between the cubes.
	EXPECT_EQ(Apart.MergeBest(1, 0.0, 0.0, true, true, -1, nullptr, nullptr), 0);
	EXPECT_EQ(Apart.NumHulls(), 2);
	EXPECT_EQ(Apart.MergeBest(1, 0.0, 0.0, true, true, 1, nullptr, nullptr), 1);
	EXPECT_EQ(Apart.NumHulls(), 1);
}

TEST(ConvexDecomposition3, MergeBestJoinsExactlyThePartsWhoseBoundsTouch)
{
	// Scattered grid cubes, some three cells wide so that a part early in X order reaches past later ones: merging
	// touching parts alone leaves one part per group of cubes that touch through a chain, faces, edges or corners.
	std::mt19937 Random(11);
	std::uniform_int_distribution<int32> Cell(0, 9);
	std::uniform_int_distribution<int32> Wide(0, 5);
	struct FPlaced
	{
		FVector3d Origin;
		double Size;
	};
	TArray<FPlaced> Cubes;
	FDynamicMesh3 Mesh;
	for (int32 C = 0; C < 40; ++C)
	{
		// About one cube in six is three cells wide. Cubes may overlap or even coincide, and these
		// count as touching too.
		const FPlaced Placed{FVector3d(Cell(Random), Cell(Random), Cell(Random)), Wide(Random) == 0 ? 3.0 : 1.0};
		Cubes.Add(Placed);
		AppendMesh(Mesh, Cube(Placed.Origin, Placed.Size));
	}
	// A union-find forest: each cube points towards the root of its group and starts as its own
	// root.
	TArray<int32> Group;
	Group.SetNum(Cubes.Num());
	std::iota(Group.GetData(), Group.GetData() + Group.Num(), 0);
	auto Root = [&Group](int32 C)
	{
		while (Group[C] != C)
		{
			C = Group[C];
		}
		return C;
	};
	for (int32 A = 0; A < Cubes.Num(); ++A)
	{
		for (int32 B = A + 1; B < Cubes.Num(); ++B)
		{
			bool bTouch = true;
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				// The comparisons include equality, so contact at a face, edge or corner is
				// enough. On one axis, unit cubes at 0 and 1 touch because 1 <= 0 + 1, while cubes
				// at 0 and 2 do not.
				bTouch &= Cubes[A].Origin[Axis] <= Cubes[B].Origin[Axis] + Cubes[B].Size &&
						  Cubes[B].Origin[Axis] <= Cubes[A].Origin[Axis] + Cubes[A].Size;
			}
			if (bTouch)
			{
				// Roots are linked rather than the cubes themselves, which keeps the earlier
				// members of both groups together. If the two roots are already the same, the
				// assignment changes nothing.
				Group[Root(A)] = Root(B);
			}
		}
	}
	int32 NumGroups = 0;
	for (int32 C = 0; C < Cubes.Num(); ++C)
	{
		NumGroups += Root(C) == C ? 1 : 0;
	}
	// These bounds make sure the layout has both several separate groups and a fair number of
	// merges; without either, the final count would prove little.
	ASSERT_GT(NumGroups, 5);
	ASSERT_LT(NumGroups, Cubes.Num() - 5);

	FConvexDecomposition3 D;
	// Edges are not merged here, so cubes that share edges stay separate pieces and each one
	// starts as its own part.
	D.InitializeFromMesh(Mesh, false);
	ASSERT_EQ(D.NumHulls(), Cubes.Num());
	D.MergeBest(1, 0.0, 0.0, true, true, -1, nullptr, nullptr);
	EXPECT_EQ(D.NumHulls(), NumGroups);
}

TEST(ConvexDecomposition3, MergeCallbackReportsEveryIndexBeforeItsPartChangesOrMoves)
{
	FConvexDecomposition3 D;
	D.InitializeFromMesh(Voxels(Arch), true);
	SplitUntil(D, 10);
	ASSERT_GE(D.NumHulls(), 5);
	struct FSeen
	{
		const void* Address;
		double HullVolume;
	};
	// A snapshot of each slot before merging, used to tell whether a part was altered or moved
	// without a report.
	std::vector<FSeen> Initial;
	for (int32 I = 0; I < D.NumHulls(); ++I)
	{
		Initial.push_back({&D.Decomposition[I], D.Decomposition[I].HullVolume});
	}
	std::vector<bool> Reported(Initial.size(), false);
	FConvexDecomposition3::FMergeSettings Settings;
	Settings.TargetNumParts = 2;
	Settings.MergeCallback = [&](int32 Index)
	{
		// Reported while the part is still where it was.
		ASSERT_TRUE(Index >= 0 && Index < int32(Initial.size()));
		// Only the first report of an index is compared with the snapshot. After that the slot may
		// hold a merged or moved part, so a later report can differ.
		if (!Reported[Index])
		{
			EXPECT_EQ(&D.Decomposition[Index], Initial[Index].Address);
			EXPECT_EQ(D.Decomposition[Index].HullVolume, Initial[Index].HullVolume);
		}
		Reported[Index] = true;
	};
	EXPECT_GT(D.MergeBest(Settings), 0);
	EXPECT_EQ(D.NumHulls(), 2);
	// The converse check: a surviving slot that was never reported must still hold its original
	// part.
	for (int32 I = 0; I < D.NumHulls(); ++I)
	{
		if (!Reported[I])
		{
			EXPECT_EQ(&D.Decomposition[I], Initial[I].Address);
			EXPECT_EQ(D.Decomposition[I].HullVolume, Initial[I].HullVolume);
		}
	}
}

TEST(ConvexDecomposition3, RefusedMergesAreNeverMadeEvenAboveTheHullLimit)
{
	FConvexDecomposition3 D;
	D.InitializeFromMesh(Voxels(Doorway), true);
	SplitUntil(D, 6);
	const int32 Before = D.NumHulls();
	ASSERT_GE(Before, 2);
	FConvexDecomposition3::FMergeSettings Settings;
	Settings.TargetNumParts = 1;
	Settings.MaxOutputHulls = 1;
	int32 Asked = 0;
	// Refuses each pair it is asked about, and has to win over a hull limit of 1. The counter
	// shows that the refusals, not a lack of candidates, kept the parts apart.
	Settings.CustomAllowMergeParts =
		[&Asked](const FConvexDecomposition3::FConvexPart&, const FConvexDecomposition3::FConvexPart&)
	{
		++Asked;
		return false;
	};
	EXPECT_EQ(D.MergeBest(Settings), 0);
	EXPECT_EQ(D.NumHulls(), Before);
	EXPECT_GT(Asked, 0);
}

TEST(ConvexDecomposition3, ProtectedNegativeSpaceIsSplitAwayAndNeverMergedOver)
{
	const FDynamicMesh3 Mesh = Voxels(SlotBlock);
	FConvexDecomposition3 D;
	D.InitializeFromMesh(Mesh, true);
	FNegativeSpaceSampleSettings Settings;
	Settings.TargetNumSamples = 40;
	Settings.MinRadius = 2.0;
	Settings.ReduceRadiusMargin = 0.5;
	ASSERT_TRUE(D.InitializeNegativeSpace(Settings));
	const FSphereCovering& Spheres = D.GetNegativeSpace();
	ASSERT_GT(Spheres.Num(), 0);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TFastWindingTree<FDynamicMesh3> Winding(&Tree);
	for (int32 S = 0; S < Spheres.Num(); ++S)
	{
		// Spheres are kept in the decomposition's local space, while the tree and the winding test
		// use the source mesh, so center and radius are converted first.
		const FVector3d C = D.ResultTransform.TransformPosition(Spheres.GetCenter(S));
		const double R = Spheres.GetRadius(S) * D.ResultTransform.GetScale3D().X;
		double NearestSqr = 0.0;
		ASSERT_GE(Tree.FindNearestTriangle(C, NearestSqr), 0);
		// The winding number is near 1 inside a closed solid and near 0 outside, so a value below
		// one half places the center in empty space.
		EXPECT_LT(Winding.FastWindingNumber(C), 0.5);
		EXPECT_GE(R, 2.0 - 1e-9);
		// The radius is the distance to the surface less the margin of 0.5. With a minimum radius
		// of 2, a center lies at least 2.5 from the mesh.
		EXPECT_NEAR(std::sqrt(NearestSqr) - 0.5, R, 1e-9);
	}
	EXPECT_FALSE(D.Decomposition[0].OverlapsNegativeSpace.IsEmpty());

	// The high limit is meant to let splitting run until SplitWorst itself has nothing left to do.
	SplitUntil(D, 64, true);
	for (int32 I = 0; I < D.NumHulls(); ++I)
	{
		EXPECT_TRUE(D.Decomposition[I].OverlapsNegativeSpace.IsEmpty()) << "part " << I;
	}
	const int32 Split = D.NumHulls();
	D.MergeBest(1, 0.0, 0.0, true, true, -1, &D.GetNegativeSpace(), nullptr);
	EXPECT_LT(D.NumHulls(), Split);
	// Some parts must merge again, but not down to one: that hull would fill the slot and the
	// spheres in it.
	EXPECT_GE(D.NumHulls(), 2);
	for (int32 I = 0; I < D.NumHulls(); ++I)
	{
		for (int32 S = 0; S < Spheres.Num(); ++S)
		{
			// Tests each part against each sphere directly instead of relying on the overlap list
			// stored in the part.
			EXPECT_FALSE(
				FConvexDecomposition3::ConvexPartVsSphereOverlap(D.Decomposition[I], Spheres.GetCenter(S), Spheres.GetRadius(S)));
		}
	}
}

TEST(ConvexDecomposition3, RequiredSamplesBecomeSpheresOnlyOutsideTheSolid)
{
	const FDynamicMesh3 Mesh = Voxels(SlotBlock);
	FNegativeSpaceSampleSettings Settings;
	// With no samples to generate, only the points passed in can become spheres. The minimum
	// radius of 100 does not drop them, as the sphere of radius 4 in the slot shows.
	Settings.TargetNumSamples = 0;
	Settings.MinRadius = 100.0;
	Settings.ReduceRadiusMargin = 1.0;
	// In the slot (x 20..30, z 20..40): 5 cm from both slot walls; inside the solid; far outside.
	const TArray<FVector3d> Samples = {FVector3d(25, 10, 35), FVector3d(5, 5, 5), FVector3d(25, 10, 200)};
	FConvexDecomposition3 D;
	D.InitializeFromMesh(Mesh, true);
	ASSERT_TRUE(D.InitializeNegativeSpace(Settings, Samples));
	const FSphereCovering& Spheres = D.GetNegativeSpace();
	ASSERT_EQ(Spheres.Num(), 2);
	EXPECT_LT(Distance(D.ResultTransform.TransformPosition(Spheres.GetCenter(0)), Samples[0]), 1e-9);
	// The sample is 5 from both slot walls and 15 above the floor, so the nearest surface is at 5
	// and the margin of 1 leaves 4.
	EXPECT_NEAR(Spheres.GetRadius(0) * D.ResultTransform.GetScale3D().X, 4.0, 1e-9);
	EXPECT_LT(Distance(D.ResultTransform.TransformPosition(Spheres.GetCenter(1)), Samples[2]), 1e-9);

	FConvexDecomposition3 None;
	None.InitializeFromMesh(Mesh, true);
	// With neither generated nor required samples there is no sphere to keep, and the call reports
	// false.
	EXPECT_FALSE(None.InitializeNegativeSpace(Settings));
}

TEST(ConvexDecomposition3, SphereOverlapMeasuresTheDistanceToTheHull)
{
	FConvexDecomposition3::FConvexPart Part;
	for (const FVector3d& P : {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(1, 1, 0), FVector3d(0, 0, 1),
							   FVector3d(1, 0, 1), FVector3d(0, 1, 1), FVector3d(1, 1, 1)})
	{
		Part.InternalGeo.AppendVertex(P);
	}
	TConvexHull3<double> Hull;
	ASSERT_TRUE(Hull.Solve(8, [&Part](int32 V) { return Part.InternalGeo.GetVertex(V); }));
	Part.HullTriangles = Hull.GetTriangles();
	const FTransform Shift(FQuat4d::Identity, FVector3d(10, 0, 0));
	struct FCase
	{
		FVector3d Center;
		double Radius;
		const FTransform* Transform;
		bool bOverlaps;
		double DistanceSq;
	};
	// The part is a unit cube. From (2, 2, 0.5) its nearest edge is sqrt(2), about 1.414, away, so
	// radius 1.5 overlaps and 1.4 does not. A sphere that just touches, 0.5 away with radius 0.5,
	// does not count. Shift moves the cube to X 10..11.
	const FCase Cases[] = {
		{FVector3d(0.5, 0.5, 0.5), 0.1, nullptr, true, 0.0},   {FVector3d(1.5, 0.5, 0.5), 0.6, nullptr, true, 0.25},
		{FVector3d(2, 2, 0.5), 1.5, nullptr, true, 2.0},	   {FVector3d(2, 2, 0.5), 1.4, nullptr, false, -1.0},
		{FVector3d(1.5, 0.5, 0.5), 0.5, nullptr, false, -1.0}, {FVector3d(10.5, 0.5, 0.5), 0.1, &Shift, true, 0.0},
		{FVector3d(0.5, 0.5, 0.5), 0.1, &Shift, false, -1.0},
	};
	for (const FCase& Case : Cases)
	{
		// The start value of -1 has to survive when there is no overlap, since the distance is
		// written only for a hit.
		double DistanceSq = -1.0;
		EXPECT_EQ(FConvexDecomposition3::ConvexPartVsSphereOverlap(Part, Case.Center, Case.Radius, Case.Transform, &DistanceSq),
				  Case.bOverlaps)
			<< Case.Center.X << " " << Case.Center.Y << " r " << Case.Radius;
		EXPECT_NEAR(DistanceSq, Case.DistanceSq, 1e-12);
	}
}

TEST(ConvexDecomposition3, HullsMergeByTheirBoundsProximityAndGetTrianglesWhenRequired)
{
	// Two unit cubes side by side and one far away, as point sets in world space.
	const TArray<TArray<FVector3d>> Hulls = []
	{
		TArray<TArray<FVector3d>> Out;
		for (const double X : {0.0, 1.0, 10.0})
		{
			TArray<FVector3d>& Points = Out.AddDefaulted_GetRef();
			for (int32 K = 0; K < 8; ++K)
			{
				// The three low bits of K choose the X, Y and Z side, so 0 to 7 visits each corner
				// once.
				Points.Add(FVector3d(X + (K & 1), (K >> 1) & 1, (K >> 2) & 1));
			}
		}
		return Out;
	}();
	FConvexDecomposition3 D;
	D.InitializeFromHulls(
		Hulls.Num(), [](int32) { return 1.0; }, [&Hulls](int32 H) { return Hulls[H].Num(); },
		[&Hulls](int32 H, int32 V) { return Hulls[H][V]; }, TArrayView<const TTuple<int32, int32>>());
	ASSERT_EQ(D.NumHulls(), 3);
	EXPECT_TRUE(D.Decomposition[0].HullTriangles.IsEmpty());
	// No neighbour pairs were passed in, so they are derived from the bounds: the cubes at X 0 and
	// 1 share a face, and the one at 10 has no neighbour.
	D.InitializeProximityFromDecompositionBoundingBoxOverlaps(0.0, 0.0, 0.001);
	FConvexDecomposition3::FMergeSettings Settings;
	Settings.TargetNumParts = 1;
	Settings.bRequireHullTriangles = true;
	EXPECT_EQ(D.MergeBest(Settings), 1);
	ASSERT_EQ(D.NumHulls(), 2);
	// The joined pair forms a 2 x 1 x 1 box and the far cube adds 1.
	EXPECT_NEAR(TotalHullVolume(D), 3.0, 1e-9);
	for (int32 I = 0; I < D.NumHulls(); ++I)
	{
		// The far cube took part in no merge, yet it must receive triangles as well.
		EXPECT_FALSE(D.Decomposition[I].HullTriangles.IsEmpty());
	}
}

TEST(ConvexDecomposition3, HullLimitMergesTheNearestFarPartFoundAcrossALongNeighbour)
{
	// A unit cube, five unit cubes in a column 9 apart above it, and a long bar 1.5 from the cube along X, on its left
	// or its right, with four unit cubes 1 beside the bar's far stretch. No part touches another, so the hull limit of
	// ten links each part to its nearest four; the bar's nearest are the cubes beside it, so only the cube's own search,
	// across the bar's length, finds the cheapest merge: the bar with the cube (1.5 of added volume; the column adds 9
	// a step, and a cube beside the bar spans most of its length).
	struct FCase
	{
		const char* Name;
		double Side;
	};
	const FCase Cases[] = {{"bar on the left, starting far before the cube", -1.0}, {"bar on the right", 1.0}};
	auto BoxPoints = [](const FVector3d& Min, const FVector3d& Max)
	{
		TArray<FVector3d> Points;
		for (int32 K = 0; K < 8; ++K)
		{
			Points.Add(FVector3d(K & 1 ? Max.X : Min.X, K & 2 ? Max.Y : Min.Y, K & 4 ? Max.Z : Min.Z));
		}
		return Points;
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<TArray<FVector3d>> Hulls;
		for (int32 Row = 0; Row <= 5; ++Row)
		{
			Hulls.Add(BoxPoints(FVector3d(0.0, 10.0 * Row, 0.0), FVector3d(1.0, 10.0 * Row + 1.0, 1.0)));
		}
		for (const double X : {30.0, 50.0, 70.0, 90.0})
		{
			const double MinX = Case.Side > 0.0 ? X : -X;
			Hulls.Add(BoxPoints(FVector3d(MinX, 2.0, 0.0), FVector3d(MinX + 1.0, 3.0, 1.0)));
		}
		const FAxisAlignedBox3d Bar = Case.Side > 0.0 ? FAxisAlignedBox3d(FVector3d(2.5, 0.0, 0.0), FVector3d(100.0, 1.0, 1.0))
													  : FAxisAlignedBox3d(FVector3d(-100.0, 0.0, 0.0), FVector3d(-1.5, 1.0, 1.0));
		// The bar has to be added last, because the volume callback below recognizes it by the
		// final index. Its cross-section is 1 x 1, so its length is its volume.
		Hulls.Add(BoxPoints(Bar.Min, Bar.Max));
		FConvexDecomposition3 D;
		D.InitializeFromHulls(
			Hulls.Num(), [&Hulls, &Bar](int32 H) { return H + 1 < Hulls.Num() ? 1.0 : (Bar.Max - Bar.Min).X; },
			[&Hulls](int32 H) { return Hulls[H].Num(); }, [&Hulls](int32 H, int32 V) { return Hulls[H][V]; },
			TArrayView<const TTuple<int32, int32>>());
		D.InitializeProximityFromDecompositionBoundingBoxOverlaps(0.0, 0.0, 0.001);
		FConvexDecomposition3::FMergeSettings Settings;
		// There are 6 + 4 + 1 = 11 hulls, so a limit of ten calls for exactly one merge.
		Settings.TargetNumParts = 10;
		Settings.MaxOutputHulls = 10;
		Settings.bRequireHullTriangles = true;
		EXPECT_EQ(D.MergeBest(Settings), 1);
		ASSERT_EQ(D.NumHulls(), 10);
		FAxisAlignedBox3d Joined(FVector3d(0.0, 0.0, 0.0), FVector3d(1.0, 1.0, 1.0));
		Joined.Contain(Bar);
		int32 NumJoined = 0;
		for (int32 I = 0; I < D.NumHulls(); ++I)
		{
			const FAxisAlignedBox3d& Bounds = D.Decomposition[I].Bounds;
			NumJoined += Bounds.Min == Joined.Min && Bounds.Max == Joined.Max ? 1 : 0;
		}
		EXPECT_EQ(NumJoined, 1);
		// Nine unit cubes remain beside the joined box, whose length is its volume: 101 with the
		// bar on the left (-100 to 1) and 100 on the right (0 to 100).
		EXPECT_NEAR(TotalHullVolume(D), 9.0 + (Joined.Max - Joined.Min).X, 1e-9);
	}
}
