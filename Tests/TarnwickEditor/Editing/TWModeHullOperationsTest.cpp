/*
 * Checks the operations on a list of hulls: merge, split, mirror, naming, moving, deleting, undo
 * records, job lists and the choice of shapes for overlays. Most tests paint hulls on one small
 * mesh of four triangles, through a sample map built from it, and put copies into a list. The
 * editing calls change that list in place and return success, with Ids, counts or an error text in
 * out parameters. The local hulls stay as they were, so they serve as the expected values
 * afterwards. Undo records are also used as a way to compare two whole lists.
 */
#include "Editing/TWModeHullOperations.h"

#include "Authoring/TWTriangleSample.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWMirrorMatching.h"

#include <gtest/gtest.h>

namespace
{
// Three triangles: 0 and 1 share an edge, 2 touches them only at vertex 2; a fourth, 3, lies apart at x = -4..-5
// as the X mirror image of triangle 0.
FTWMesh MakeModeOpsMesh()
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(4, 0, 0), FVector3d(5, 0, 0),  FVector3d(4, 1, 0),  FVector3d(5, 1, 0), FVector3d(3, 2, 0),
					 FVector3d(4, 2, 0), FVector3d(-4, 0, 0), FVector3d(-5, 0, 0), FVector3d(-4, 1, 0)};
	// Triangles 0 and 1 share the edge between vertices 1 and 2, while triangle 2 has only vertex
	// 2 in common with them. Triangle 3 lists its mirrored corners as 6, 8, 7 instead of 6, 7, 8,
	// because a reflection turns the winding round and the swap makes it face the same way as
	// triangle 0.
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(1, 3, 2), FIntVector3(2, 5, 4), FIntVector3(6, 8, 7)};
	return Mesh;
}

// An empty triangle list gives an unpainted hull, which the tests use as a plain list entry or
// fill with imported shapes.
FTWHullDef MakeModeOpsHull(const TCHAR* Name, TArray<int32> Triangles, const TMap<int32, FTWTriangleSample>& Samples)
{
	FTWHullDef Hull;
	Hull.Name = Name;
	Hull.AssignPaint(Samples, Triangles);
	return Hull;
}

// HullId and Name are left unset, so the tests can see that a merge or split fills them in.
FTWShape MakeModeOpsBox(const FVector& Location)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Box;
	Shape.Transform.SetLocation(Location);
	Shape.Dimensions = FVector(1, 2, 3);
	return Shape;
}

TArray<FName> ModeOpsNames(const TArray<FTWHullDef>& Hulls)
{
	TArray<FName> Names;
	for (const FTWHullDef& Hull : Hulls)
		Names.Add(Hull.Name);
	return Names;
}
} // namespace

TEST(TWModeHullOperations, MergeKeepsTheFirstHullAndUnitesPaintOrImportedShapes)
{
	const FTWMesh Mesh = MakeModeOpsMesh();
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	FTWHullDef A = MakeModeOpsHull(TEXT("A"), {0}, Samples);
	// A starts as a Box so that the change to Convex after the merge can be seen.
	A.Type = ETWHullType::Box;
	FTWHullDef B = MakeModeOpsHull(TEXT("B"), {}, Samples);
	B.ImportedShapes = {MakeModeOpsBox(FVector(1, 0, 0))};
	FTWHullDef C = MakeModeOpsHull(TEXT("C"), {2, 1}, Samples);
	FTWHullDef D = MakeModeOpsHull(TEXT("D"), {3}, Samples);
	// D is not part of the merge but mirrors C, which disappears in it, so its link has to be
	// cleared from outside the merged group.
	D.MirrorOf = C.Id;
	D.MirrorAxis = ETWMirrorAxis::X;
	D.MirrorUnmatchedCount = 2;
	TArray<FTWHullDef> Hulls = {A, B, C, D};

	FGuid MergedId;
	FText Error;
	// Selection order does not matter: the first hull in list order survives.
	ASSERT_TRUE(TW::MergeHulls(Hulls, {C.Id, B.Id, A.Id}, Samples, MergedId, Error));
	// Four hulls less B and C leave the survivor and D, so D is now at index 1.
	ASSERT_EQ(Hulls.Num(), 2);
	EXPECT_EQ(MergedId, A.Id);
	EXPECT_EQ(Hulls[0].Id, A.Id);
	EXPECT_EQ(Hulls[0].Name, FName(TEXT("A")));
	EXPECT_EQ(Hulls[0].Color, A.Color);
	EXPECT_EQ(Hulls[0].Type, ETWHullType::Convex);
	EXPECT_EQ(Hulls[0].Triangles, TArray<int32>({0, 1, 2}));
	// The shape B brought is dropped: as soon as one merged hull is painted, the result holds
	// paint only.
	EXPECT_TRUE(Hulls[0].ImportedShapes.IsEmpty());
	// The link to the merged-away C goes; the axis it mirrored along and its unmatched count stay.
	EXPECT_FALSE(Hulls[1].MirrorOf.IsValid());
	EXPECT_EQ(Hulls[1].MirrorAxis, ETWMirrorAxis::X);
	EXPECT_EQ(Hulls[1].MirrorUnmatchedCount, 2);

	// Only unpainted hulls: the survivor owns every imported shape, retagged.
	FTWHullDef E = MakeModeOpsHull(TEXT("E"), {}, Samples);
	E.ImportedShapes = {MakeModeOpsBox(FVector(2, 0, 0))};
	// B still has its own shape here, because the first merge worked on a copy in another list.
	TArray<FTWHullDef> Unpainted = {B, E};
	ASSERT_TRUE(TW::MergeHulls(Unpainted, {B.Id, E.Id}, Samples, MergedId, Error));
	ASSERT_EQ(Unpainted.Num(), 1);
	ASSERT_EQ(Unpainted[0].ImportedShapes.Num(), 2);
	for (const FTWShape& Shape : Unpainted[0].ImportedShapes)
	{
		EXPECT_EQ(Shape.HullId, B.Id);
		EXPECT_EQ(Shape.Name, FName(TEXT("B")));
	}
}

TEST(TWModeHullOperations, MergeRefusalsLeaveTheListAsItWas)
{
	const FTWMesh Mesh = MakeModeOpsMesh();
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	FTWHullDef A = MakeModeOpsHull(TEXT("A"), {0}, Samples);
	FTWHullDef B = MakeModeOpsHull(TEXT("B"), {1}, Samples);
	FTWHullDef Locked = MakeModeOpsHull(TEXT("L"), {2}, Samples);
	Locked.bLocked = true;
	FTWHullDef Stale = MakeModeOpsHull(TEXT("S"), {3}, Samples);
	Stale.bStale = true;
	struct FCase
	{
		TArray<FGuid> Ids;
		const TCHAR* Error;
	};
	// The unknown Id in the second row does not count, so only one hull is left and the message is
	// the one for too few. In the fourth row two ordinary hulls do not help: a single locked
	// member refuses the whole merge, and so does a stale one.
	const FCase Cases[] = {
		{{A.Id}, TEXT("Select two or more hulls to merge.")},
		{{A.Id, FGuid::NewGuid()}, TEXT("Select two or more hulls to merge.")},
		{{}, TEXT("Select two or more hulls to merge.")},
		{{A.Id, B.Id, Locked.Id}, TEXT("Unlock and resolve stale hulls before merging them.")},
		{{A.Id, Stale.Id}, TEXT("Unlock and resolve stale hulls before merging them.")},
	};
	for (const FCase& Case : Cases)
	{
		// The list is built anew for each row, so no row depends on what an earlier call did.
		TArray<FTWHullDef> Hulls = {A, B, Locked, Stale};
		FGuid MergedId;
		FText Error;
		EXPECT_FALSE(TW::MergeHulls(Hulls, Case.Ids, Samples, MergedId, Error));
		EXPECT_EQ(Error.ToString(), Case.Error);
		EXPECT_EQ(Hulls.Num(), 4);
		// A hull altered by the refused call would show up in ChangedAfter. A removed hull would
		// not, which is why the count is checked as well.
		EXPECT_FALSE(TW::MakeModeHullDelta({A, B, Locked, Stale}, A.Id, Hulls, A.Id).ChangedAfter.Num());
	}
}

TEST(TWModeHullOperations, SplitMakesOnePiecePerEdgeConnectedRegion)
{
	const FTWMesh Mesh = MakeModeOpsMesh();
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	FTWTriangleNeighborTable Neighbors;
	Mesh.BuildTriangleNeighbors(Neighbors);

	FTWHullDef First = MakeModeOpsHull(TEXT("Hull_01"), {}, Samples);
	FTWHullDef Split = MakeModeOpsHull(TEXT("Hull_03"), {0, 1, 2, 3}, Samples);
	// This hull already has the name the second piece would get, so that piece has to become
	// Hull_03_02_2.
	FTWHullDef Taken = MakeModeOpsHull(TEXT("Hull_03_02"), {}, Samples);
	FTWHullDef Mirror = MakeModeOpsHull(TEXT("M"), {}, Samples);
	Mirror.MirrorOf = Split.Id;
	Mirror.MirrorAxis = ETWMirrorAxis::Y;
	TArray<FTWHullDef> Hulls = {First, Split, Taken, Mirror};

	int32 Pieces = 0;
	FText Error;
	ASSERT_TRUE(TW::SplitHull(Hulls, Split.Id, Mesh, Neighbors, Samples, Pieces, Error));
	// Triangle 2 touches 0 and 1 only at a vertex, so it is a region of its own; so is triangle 3.
	EXPECT_EQ(Pieces, 3);
	// The pieces take the place of the split hull, between Hull_01 and the old Hull_03_02, and are
	// not added at the end.
	EXPECT_EQ(ModeOpsNames(Hulls), TArray<FName>({TEXT("Hull_01"), TEXT("Hull_03_01"), TEXT("Hull_03_02_2"), TEXT("Hull_03_03"),
												  TEXT("Hull_03_02"), TEXT("M")}));
	EXPECT_EQ(Hulls[1].Id, Split.Id);
	EXPECT_EQ(Hulls[1].Color, Split.Color);
	EXPECT_EQ(Hulls[1].Triangles, TArray<int32>({0, 1}));
	EXPECT_EQ(Hulls[2].Triangles, TArray<int32>({2}));
	EXPECT_EQ(Hulls[3].Triangles, TArray<int32>({3}));
	EXPECT_NE(Hulls[2].Id, Split.Id);
	// The list held four hulls, indices 0 to 3, before the split, so 4 is the colour index of the
	// next new hull.
	EXPECT_EQ(Hulls[2].Color, TW::GetHullColor(4));
	// One hull became three, so the mirror hull moved from index 3 to index 5. Its source Id still
	// exists on the first piece, yet the link is cleared.
	EXPECT_FALSE(Hulls[5].MirrorOf.IsValid());
	EXPECT_EQ(Hulls[5].MirrorAxis, ETWMirrorAxis::Y) << "a broken link keeps its axis";

	// An unpainted hull splits into one hull per imported shape.
	FTWHullDef Imported = MakeModeOpsHull(TEXT("I"), {}, Samples);
	Imported.ImportedShapes = {MakeModeOpsBox(FVector(1, 0, 0)), MakeModeOpsBox(FVector(2, 0, 0))};
	TArray<FTWHullDef> ImportedHulls = {Imported};
	ASSERT_TRUE(TW::SplitHull(ImportedHulls, Imported.Id, Mesh, Neighbors, Samples, Pieces, Error));
	ASSERT_EQ(ImportedHulls.Num(), 2);
	for (const FTWHullDef& Piece : ImportedHulls)
	{
		ASSERT_EQ(Piece.ImportedShapes.Num(), 1);
		EXPECT_EQ(Piece.ImportedShapes[0].HullId, Piece.Id);
		EXPECT_EQ(Piece.ImportedShapes[0].Name, Piece.Name);
	}

	// Refusals.
	FTWHullDef One = MakeModeOpsHull(TEXT("One"), {0, 1}, Samples);
	// Triangles 0 and 2 are two regions, so this hull could be split if it were not locked. That
	// makes the lock the only reason for the refusal.
	FTWHullDef Locked = MakeModeOpsHull(TEXT("Locked"), {0, 2}, Samples);
	Locked.bLocked = true;
	TArray<FTWHullDef> Refused = {One, Locked};
	EXPECT_FALSE(TW::SplitHull(Refused, One.Id, Mesh, Neighbors, Samples, Pieces, Error));
	EXPECT_EQ(Error.ToString(), TEXT("The hull has only one connected region."));
	EXPECT_FALSE(TW::SplitHull(Refused, Locked.Id, Mesh, Neighbors, Samples, Pieces, Error));
	EXPECT_EQ(Error.ToString(), TEXT("Unlock the hull and resolve its stale paint before splitting it."));
	EXPECT_FALSE(TW::SplitHull(Refused, FGuid::NewGuid(), Mesh, Neighbors, Samples, Pieces, Error));
	// Error still held the text of the call before, so an empty text shows that an unknown Id
	// clears it.
	EXPECT_TRUE(Error.IsEmpty());
	EXPECT_EQ(Refused.Num(), 2);
}

TEST(TWModeHullOperations, MirrorReflectsPaintAndShapes)
{
	const FTWMesh Mesh = MakeModeOpsMesh();
	FTWTriangleTree Tree;
	FString TreeError;
	// The tree has to be built before the search for mirrored triangles can use it.
	ASSERT_TRUE(Tree.Build(Mesh, TreeError));
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	const FTWHullDef Hull = MakeModeOpsHull(TEXT("A"), {0}, Samples);
	// Axis 0 is X and 0.01 is the tolerance. The centroid of triangle 0, (13/3, 1/3, 0), reflects
	// to (-13/3, 1/3, 0), which is exactly the centroid of triangle 3.
	EXPECT_EQ(TW::MirrorTriangleIds(Mesh, Tree, Hull.PaintSamples, 0, 0.01), TArray<int32>({3}));
	// Across Y the reflected centroid lies about a unit from every triangle.
	EXPECT_TRUE(TW::MirrorTriangleIds(Mesh, Tree, Hull.PaintSamples, 1, 0.01).IsEmpty());

	// A box turned 30 degrees about Z, mirrored across X, is the box turned -30 degrees at the negated X.
	FTWShape Box = MakeModeOpsBox(FVector(10, 3, 2));
	Box.Transform.SetRotation(FQuat(FVector::UpVector, FMath::DegreesToRadians(30.0)));
	FTWShape Convex;
	Convex.Type = ETWHullType::Convex;
	// The transform puts this vertex at (1 + 5, 2, 3) = (6, 2, 3). Mirrored it is (-6, 2, 3), and
	// the checks below expect that in the vertex itself with an identity transform, so the
	// placement is baked in.
	Convex.Vertices = {FVector(1, 2, 3)};
	Convex.Transform = FTransform(FQuat::Identity, FVector(5, 0, 0));
	TArray<FTWShape> Shapes = {Box, Convex};
	TW::MirrorShapes(Shapes, 0);
	EXPECT_TRUE(Shapes[0].Transform.GetLocation().Equals(FVector(-10, 3, 2), 1e-9));
	// A box is symmetric about its axes: each axis must lie along the corresponding axis of the -30 degree box.
	const FQuat Expected(FVector::UpVector, FMath::DegreesToRadians(-30.0));
	const FQuat Mirrored = Shapes[0].Transform.GetRotation();
	// The | operator is the dot product. A reflection is not a rotation, so a mirrored box may
	// come back with some axes reversed. The absolute value accepts both directions, where
	// comparing the quaternions would fail for an equal box.
	EXPECT_NEAR(FMath::Abs(Mirrored.GetAxisX() | Expected.GetAxisX()), 1.0, 1e-9);
	EXPECT_NEAR(FMath::Abs(Mirrored.GetAxisY() | Expected.GetAxisY()), 1.0, 1e-9);
	EXPECT_NEAR(FMath::Abs(Mirrored.GetAxisZ() | Expected.GetAxisZ()), 1.0, 1e-9);
	EXPECT_EQ(Shapes[0].Dimensions, Box.Dimensions);
	EXPECT_TRUE(Shapes[1].Vertices[0].Equals(FVector(-6, 2, 3), 1e-9));
	EXPECT_TRUE(Shapes[1].Transform.Equals(FTransform::Identity));
}

TEST(TWModeHullOperations, NamesMovesAndDeletes)
{
	const TMap<int32, FTWTriangleSample> NoSamples;
	TArray<FTWHullDef> Two = {MakeModeOpsHull(TEXT("Hull_01"), {}, NoSamples), MakeModeOpsHull(TEXT("Hull_02"), {}, NoSamples)};
	EXPECT_EQ(TW::MakeNewHullName(Two), FName(TEXT("Hull_03")));
	TArray<FTWHullDef> Three = {MakeModeOpsHull(TEXT("A"), {}, NoSamples), MakeModeOpsHull(TEXT("Hull_04"), {}, NoSamples),
								MakeModeOpsHull(TEXT("B"), {}, NoSamples)};
	// Three hulls would make 04 the next number by count, but that name is in the list, so the
	// result is 05.
	EXPECT_EQ(TW::MakeNewHullName(Three), FName(TEXT("Hull_05")));
	EXPECT_EQ(TW::MakeNewHullName({}), FName(TEXT("Hull_01")));
	// FName compares without regard to case, so hull_01 collides with Hull_01 and needs a suffix.
	EXPECT_EQ(TW::MakeUniqueHullName(Two, TEXT("hull_01")), FName(TEXT("hull_01_2")));
	EXPECT_EQ(TW::MakeUniqueHullName(Two, TEXT("Other")), FName(TEXT("Other")));

	// Dropping a hull just before its follower changes nothing.
	EXPECT_FALSE(TW::MoveHullRelative(Three, Three[0].Id, Three[1].Id, false));
	EXPECT_EQ(ModeOpsNames(Three), TArray<FName>({TEXT("A"), TEXT("Hull_04"), TEXT("B")}));
	// The last argument says on which side of the target the hull lands: true puts A after B. The
	// result is false when the order stays the same, when a hull is moved onto itself, and when
	// the Id is unknown.
	EXPECT_TRUE(TW::MoveHullRelative(Three, Three[0].Id, Three[2].Id, true));
	EXPECT_EQ(ModeOpsNames(Three), TArray<FName>({TEXT("Hull_04"), TEXT("B"), TEXT("A")}));
	EXPECT_FALSE(TW::MoveHullRelative(Three, Three[0].Id, Three[0].Id, true));
	EXPECT_FALSE(TW::MoveHullRelative(Three, FGuid::NewGuid(), Three[0].Id, true));

	// After the move the order is Hull_04, B, A, so B now mirrors A and the lock below is on
	// Hull_04.
	Three[1].MirrorOf = Three[2].Id;
	Three[1].MirrorAxis = ETWMirrorAxis::Z;
	Three[1].MirrorUnmatchedCount = 4;
	Three[0].bLocked = true;
	// A locked hull is not deleted, so the list still has three entries for the next call.
	EXPECT_FALSE(TW::DeleteHullById(Three, Three[0].Id));
	EXPECT_TRUE(TW::DeleteHullById(Three, Three[2].Id));
	ASSERT_EQ(Three.Num(), 2);
	EXPECT_FALSE(Three[1].MirrorOf.IsValid());
	EXPECT_EQ(Three[1].MirrorAxis, ETWMirrorAxis::Z) << "a broken link keeps the axis it mirrored along";
	EXPECT_EQ(Three[1].MirrorUnmatchedCount, 4);

	// An Id that is not in the list falls back to the given index, and an index past the end is
	// held to the last hull: 7 becomes 1 with two hulls. An empty list gives an invalid Id.
	EXPECT_EQ(TW::ResolveActiveHullId(Three, FGuid::NewGuid(), 0), Three[0].Id);
	EXPECT_EQ(TW::ResolveActiveHullId(Three, FGuid(), 7), Three[1].Id);
	EXPECT_FALSE(TW::ResolveActiveHullId({}, FGuid::NewGuid(), 0).IsValid());
	// The radius is held between 0.01 and 1000000 in both directions, so a step that would go past
	// a limit ends exactly on it.
	EXPECT_DOUBLE_EQ(TW::ScaleBrushRadius(999999.0, true), 1000000.0);
	EXPECT_DOUBLE_EQ(TW::ScaleBrushRadius(0.011, false), 0.01);
	// Only one thing is cancelled at a time, and a running stroke comes before a job.
	EXPECT_EQ(TW::ChooseCancelTarget(true, true), ETWModeCancelTarget::Stroke);
	EXPECT_EQ(TW::ChooseCancelTarget(false, true), ETWModeCancelTarget::Job);
	EXPECT_EQ(TW::ChooseCancelTarget(false, false), ETWModeCancelTarget::Nothing);
}

TEST(TWModeHullOperations, DeltaRestoresEitherSideAndDiffSortsChanges)
{
	const FTWMesh Mesh = MakeModeOpsMesh();
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	const TArray<FTWHullDef> Before = {MakeModeOpsHull(TEXT("A"), {0}, Samples), MakeModeOpsHull(TEXT("B"), {1}, Samples),
									   MakeModeOpsHull(TEXT("C"), {2}, Samples), MakeModeOpsHull(TEXT("D"), {3}, Samples)};
	// The copies keep their Ids, and the Id is what pairs a hull in After with the one in Before,
	// even when it is renamed.
	TArray<FTWHullDef> After = Before;
	After[0].Name = TEXT("Renamed");
	After[1].AssignPaint(Samples, TArray<int32>({1, 2}));
	// Removing C moves D to index 2 and puts E at index 3, which the lines below rely on.
	After.RemoveAt(2);
	After.Add(MakeModeOpsHull(TEXT("E"), {}, Samples));
	After[2].Color = FLinearColor::Red;

	const FTWModeHullDelta Delta = TW::MakeModeHullDelta(Before, Before[2].Id, After, After[3].Id);
	// Unchanged hulls are not stored: A, B, C and D before; A, B, D (colour) and E after.
	EXPECT_EQ(Delta.ChangedBefore.Num(), 4);
	EXPECT_EQ(Delta.ChangedAfter.Num(), 4);
	EXPECT_FALSE(Delta.IsEmpty());
	// Only the active hull differs between the two sides here, and that alone does not make a
	// record.
	EXPECT_TRUE(TW::MakeModeHullDelta(Before, Before[0].Id, Before, Before[1].Id).IsEmpty());

	const FTWModeHullDiff Diff = TW::DiffHulls(Before, After);
	// B has other paint and E is new, so both need a fit, while a new name is metadata only. D's
	// new colour is in none of the three lists, although the record above does store it.
	EXPECT_EQ(Diff.Refit, TArray<FGuid>({After[1].Id, After[3].Id}));
	EXPECT_EQ(Diff.MetadataOnly, TArray<FGuid>({After[0].Id}));
	EXPECT_EQ(Diff.Removed, TArray<FGuid>({Before[2].Id}));

	// The live list starts on the later side. It is taken back with true and forward again with
	// false, and an empty record against Before or After shows that nothing differs. Going back
	// also makes C active again, a hull the later side no longer has.
	TArray<FTWHullDef> Live = After;
	FGuid Active;
	ASSERT_TRUE(TW::RestoreHullSnapshot(Live, Delta, true, Active));
	EXPECT_TRUE(TW::MakeModeHullDelta(Before, FGuid(), Live, FGuid()).IsEmpty());
	EXPECT_EQ(Active, Before[2].Id);
	ASSERT_TRUE(TW::RestoreHullSnapshot(Live, Delta, false, Active));
	EXPECT_TRUE(TW::MakeModeHullDelta(After, FGuid(), Live, FGuid()).IsEmpty());
	EXPECT_EQ(Active, After[3].Id);

	// A record whose unchanged hulls vanished from the live list cannot be rebuilt.
	TArray<FTWHullDef> Renamed = Before;
	Renamed[0].Name = TEXT("Renamed");
	const FTWModeHullDelta Partial = TW::MakeModeHullDelta(Before, Before[0].Id, Renamed, Renamed[0].Id);
	EXPECT_EQ(Partial.ChangedAfter.Num(), 1);
	// The record stores only A and expects B, C and D in the live list. With those gone the
	// restore has to refuse and leave the list alone.
	TArray<FTWHullDef> Missing = {Renamed[0]};
	EXPECT_FALSE(TW::RestoreHullSnapshot(Missing, Partial, false, Active));
	EXPECT_EQ(Missing.Num(), 1);
}

TEST(TWModeHullOperations, JobEntriesFollowTheScope)
{
	const FTWMesh Mesh = MakeModeOpsMesh();
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	FTWHullDef Active = MakeModeOpsHull(TEXT("Active"), {0}, Samples);
	FTWHullDef Dirty = MakeModeOpsHull(TEXT("Dirty"), {1}, Samples);
	FTWHullDef Current = MakeModeOpsHull(TEXT("Current"), {2}, Samples);
	FTWHullDef LockedCurrent = MakeModeOpsHull(TEXT("LockedCurrent"), {3}, Samples);
	LockedCurrent.bLocked = true;
	FTWHullDef Empty = MakeModeOpsHull(TEXT("Empty"), {}, Samples);
	// This hull has no paint, and its own type asks for decomposition without the option being
	// set.
	Empty.Type = ETWHullType::AutoDecompose;
	const TArray<FTWHullDef> Hulls = {Active, Dirty, Current, LockedCurrent, Empty};
	// Dirty is in both sets on purpose: a hull marked dirty is rebuilt even if it also counts as
	// current. Active is in neither.
	const TSet<FGuid> CurrentIds = {Current.Id, LockedCurrent.Id, Dirty.Id};
	const TSet<FGuid> DirtyIds = {Dirty.Id};

	struct FCase
	{
		FTWModeHullJobOptions Options;
		TArray<FName> Names;
		TArray<bool> Keep;
		TArray<bool> Decompose;
	};
	// Scope 0 takes the active hull, 1 adds the dirty one, 2 takes the whole list and keeps
	// current results, and 9 takes the whole list and keeps none, not even a locked hull's. In
	// scope 2 the second number drops the unpainted hull when it is 1, and the third rebuilds
	// Current but still keeps LockedCurrent. The fourth number, set in the first row, decomposes a
	// hull whose type does not ask for it.
	const FCase Cases[] = {
		{{0, 1, 0, 1}, {TEXT("Active")}, {false}, {true}},
		{{1, 1, 0, 0}, {TEXT("Active"), TEXT("Dirty")}, {false, false}, {false, false}},
		{{2, 1, 0, 0},
		 {TEXT("Active"), TEXT("Dirty"), TEXT("Current"), TEXT("LockedCurrent")},
		 {false, false, true, true},
		 {false, false, false, false}},
		{{2, 1, 1, 0},
		 {TEXT("Active"), TEXT("Dirty"), TEXT("Current"), TEXT("LockedCurrent")},
		 {false, false, false, true},
		 {false, false, false, false}},
		{{2, 0, 0, 0},
		 {TEXT("Active"), TEXT("Dirty"), TEXT("Current"), TEXT("LockedCurrent"), TEXT("Empty")},
		 {false, false, true, true, false},
		 {false, false, false, false, true}},
		{{9, 1, 0, 0},
		 {TEXT("Active"), TEXT("Dirty"), TEXT("Current"), TEXT("LockedCurrent"), TEXT("Empty")},
		 {false, false, false, false, false},
		 {false, false, false, false, true}},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FTWModeHullJobEntry> Entries = TW::BuildHullJobEntries(Hulls, Active.Id, Case.Options, CurrentIds, DirtyIds);
		TArray<FName> Names;
		TArray<bool> Keep;
		TArray<bool> Decompose;
		for (const FTWModeHullJobEntry& Entry : Entries)
		{
			Names.Add(Entry.Hull.Name);
			Keep.Add(Entry.bKeepResult);
			Decompose.Add(Entry.bDecompose);
		}
		EXPECT_EQ(Names, Case.Names) << int(Case.Options.Scope);
		EXPECT_EQ(Keep, Case.Keep) << int(Case.Options.Scope);
		EXPECT_EQ(Decompose, Case.Decompose) << int(Case.Options.Scope);
	}
}

TEST(TWModeHullOperations, QAOverlaysKeepTheShapesTheyCanShow)
{
	// Overlap pairs: every pair, or only the selected one; indices outside the shapes are dropped.
	const TArray<FIntPoint> Pairs = {FIntPoint(2, 0), FIntPoint(0, 1), FIntPoint(1, 7)};
	struct FCase
	{
		int32 Selected;
		TArray<int32> Expected;
	};
	// The first number is an index into Pairs, with -1 for all of them, and the shape count is 3.
	// Pair 0 is (2, 0) and gives the sorted {0, 2}. Pair 2 is (1, 7) and keeps only 1. Index 5 is
	// past the last pair and gives nothing.
	const FCase Cases[] = {{-1, {0, 1, 2}}, {0, {0, 2}}, {2, {1}}, {5, {}}};
	for (const FCase& Case : Cases)
		EXPECT_EQ(TW::CollectOverlapShapeIndices(Pairs, Case.Selected, 3), Case.Expected) << Case.Selected;

	// Walkable faces: one per shape, the shape's index in the face's material slot; a fourth face names no shape.
	const TMap<int32, FTWTriangleSample> Samples;
	TArray<FTWHullDef> Hulls = {MakeModeOpsHull(TEXT("Shown"), {}, Samples), MakeModeOpsHull(TEXT("Hidden"), {}, Samples),
								MakeModeOpsHull(TEXT("Stale"), {}, Samples)};
	Hulls[1].bHidden = true;
	Hulls[2].bStale = true;
	TArray<FTWShape> Shapes;
	// The fourth Id belongs to no hull in the list, as if its hull had been deleted after the
	// shape was made.
	for (const FGuid& HullId : {Hulls[0].Id, Hulls[1].Id, Hulls[2].Id, FGuid::NewGuid()})
		Shapes.Add_GetRef(MakeModeOpsBox(FVector::ZeroVector)).HullId = HullId;
	FTWMesh Faces;
	Faces.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)};
	// All five faces are the same triangle, since only their material slots matter. Slots 0 to 3
	// name the four shapes, and slot 4 is past the last one, so that face is left out.
	Faces.Triangles.Init(FIntVector3(0, 1, 2), 5);
	Faces.MaterialSlots = {0, 1, 2, 3, 4};
	// A deleted hull's shape still shows; a hidden or stale hull's does not.
	EXPECT_EQ(TW::CollectVisibleWalkableTriangles(Faces, Shapes, Hulls), TArray<int32>({0, 3}));
}
