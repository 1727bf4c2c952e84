// Collection generation on the fixture wall: per-piece collision, the stored layout, piece ids and regeneration.
#include "Authoring/TWCollectionAuthoringData.h"
#include "Chaos/Box.h"
#include "Chaos/Convex.h"
#include "Chaos/ImplicitObjectTransformed.h"
#include "Chaos/ImplicitObjectUnion.h"
#include "Chaos/Sphere.h"
#include "Templates/Casts.h"
#include "Jobs/TWCollectionCollision.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "Jobs/TWContextGenerationPrepare.h"
#include "Jobs/TWContextGenerationWorker.h"
#include "Recipes/TWCollectionCollisionRecipe.h"
#include "../Skeletal/TWCharacterTestAssets.h"

#include <gtest/gtest.h>

namespace
{
const FName Transforms = FGeometryCollection::TransformGroup;
const FName Convexes = FGeometryCollection::ConvexGroup;

// Only the type is set. With TransformIndices left at its default, a run covers all 30 bricks of
// the wall, which the tests that use these settings unchanged rely on.
FTWCollectionCollisionSettings BoxSettings()
{
	FTWCollectionCollisionSettings Settings;
	Settings.Type = ETWHullType::Box;
	return Settings;
}

FTWCollectionCollisionSettings ConvexSettings()
{
	FTWCollectionCollisionSettings Settings;
	Settings.Type = ETWHullType::Convex;
	return Settings;
}

// Every brick owns exactly one hull, its own, and its external collision is the union this system wrote.
void ExpectOneHullPerPiece(const FGeometryCollection& Collection)
{
	// The attributes are dereferenced without a check, so a generation run must have succeeded on
	// the collection before this helper is called.
	const TManagedArray<FGuid>& Ids = *Collection.FindAttribute<FGuid>(TW::PieceIdAttribute, Transforms);
	const TManagedArray<FGuid>& Owners = *Collection.FindAttribute<FGuid>(TW::HullOwnerAttribute, Convexes);
	const TManagedArray<TSet<int32>>& HullsOf =
		*Collection.FindAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms);
	const TManagedArray<Chaos::FConvexPtr>& Hulls =
		*Collection.FindAttribute<Chaos::FConvexPtr>(FGeometryCollection::ConvexHullAttribute, Convexes);
	const TManagedArray<Chaos::FImplicitObjectPtr>& External =
		*Collection.FindAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute, Transforms);
	const TManagedArray<Chaos::FImplicitObjectPtr>& Generated =
		*Collection.FindAttribute<Chaos::FImplicitObjectPtr>(TW::GeneratedExternalCollisionAttribute, Transforms);
	TSet<FGuid> Distinct;
	// Transforms 0 to 29 are the bricks and 30 is the cluster root that holds them, which is
	// checked separately after the loop.
	for (int32 Piece = 0; Piece < 30; ++Piece)
	{
		ASSERT_TRUE(Ids[Piece].IsValid()) << Piece;
		Distinct.Add(Ids[Piece]);
		// Exactly one entry is required before the set's first element is taken as the hull.
		ASSERT_EQ(HullsOf[Piece].Num(), 1) << Piece;
		const int32 Hull = *HullsOf[Piece].begin();
		// The link runs both ways: the piece lists the hull by index, and the hull names the piece
		// by its id.
		EXPECT_EQ(Owners[Hull], Ids[Piece]) << Piece;
		ASSERT_TRUE(Hulls[Hull]);
		// A brick is a box, so its convex hull has exactly its 8 corners.
		EXPECT_EQ(Hulls[Hull]->NumVertices(), 8);
		ASSERT_TRUE(External[Piece]) << Piece;
		// Compares pointers, not shapes: the collision in use must be the very object stored in
		// the generated attribute.
		EXPECT_EQ(External[Piece].GetReference(), Generated[Piece].GetReference());
		ASSERT_EQ(External[Piece]->GetType(), Chaos::ImplicitObjectType::Union);
		const auto& Children = static_cast<const Chaos::FImplicitObjectUnion*>(External[Piece].GetReference())->GetObjects();
		ASSERT_EQ(Children.Num(), 1);
		EXPECT_EQ(Children[0].GetReference(), Hulls[Hull].GetReference()) << "the union shares the piece's hull";
	}
	// The set drops duplicates, so 30 entries mean that no two bricks share an id.
	EXPECT_EQ(Distinct.Num(), 30);
	EXPECT_FALSE(External[30]) << "the cluster root gets nothing";
}
} // namespace

TEST(TWCollectionCollision, TheWallGetsPerPieceHullsWithOwnersAndTheExternalCollisionLayout)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FString Error;
	TArray<FString> Warnings;
	ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, ConvexSettings(), Error, Warnings)) << *Error;
	const FGeometryCollection& Collection = *Wall->GetGeometryCollection();
	ExpectOneHullPerPiece(Collection);
	// A brick's hull is its 39 x 25 x 39 box in its own frame.
	const TManagedArray<Chaos::FConvexPtr>& Hulls =
		*Collection.FindAttribute<Chaos::FConvexPtr>(FGeometryCollection::ConvexHullAttribute, Convexes);
	// ForceInit makes the box empty, so the first vertex sets both corners and the origin is not
	// drawn into the bounds.
	FBox3f Bounds(ForceInit);
	for (const Chaos::FVec3f& V : Hulls[0]->GetVertices())
		Bounds += V;
	EXPECT_TRUE(Bounds.GetSize().Equals(FVector3f(39, 25, 39), 1e-3f));
	const UTWCollectionAuthoringData* Authoring =
		Cast<UTWCollectionAuthoringData>(Wall->GetAssetUserDataOfClass(UTWCollectionAuthoringData::StaticClass()));
	ASSERT_NE(Authoring, nullptr);
	EXPECT_EQ(Authoring->PieceHulls.Num(), 30) << "each hull under its own piece id";
	EXPECT_EQ(Authoring->SourceFingerprints.Num(), 30);
	// Looks up the id of transform 7 and then the hull stored under it, which ties the stored name
	// to the right piece and not just to a count.
	EXPECT_EQ(Authoring->PieceHulls.Find(Collection.FindAttribute<FGuid>(TW::PieceIdAttribute, Transforms)->operator[](7))->Name,
			  FName(TEXT("Piece_7")));

	// A second run keeps one hull per piece and the same ids.
	const TArray<FGuid> Ids = Collection.FindAttribute<FGuid>(TW::PieceIdAttribute, Transforms)->GetConstArray();
	ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, ConvexSettings(), Error, Warnings)) << *Error;
	ExpectOneHullPerPiece(Collection);
	EXPECT_EQ(Collection.FindAttribute<FGuid>(TW::PieceIdAttribute, Transforms)->GetConstArray(), Ids);
	// Without reuse the second run would leave 60 elements in the group, half of them unused.
	EXPECT_EQ(Collection.NumElements(Convexes), 30) << "freed hull slots are reused";
}

TEST(TWCollectionCollision, BoxPiecesAreStoredAsOrientedBoxesInTheirUnion)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FString Error;
	TArray<FString> Warnings;
	// The convex run comes first so that the box run has hulls to remove; the test thereby covers
	// a change of type as well as box storage.
	ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, ConvexSettings(), Error, Warnings)) << *Error;
	ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, BoxSettings(), Error, Warnings)) << *Error;
	const FGeometryCollection& Collection = *Wall->GetGeometryCollection();
	const TManagedArray<TSet<int32>>& HullsOf =
		*Collection.FindAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms);
	const TManagedArray<Chaos::FImplicitObjectPtr>& External =
		*Collection.FindAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute, Transforms);
	for (int32 Piece = 0; Piece < 30; ++Piece)
	{
		EXPECT_TRUE(HullsOf[Piece].IsEmpty()) << Piece << ": the convex hulls of the earlier run went";
		ASSERT_TRUE(External[Piece]) << Piece;
		const auto& Children = static_cast<const Chaos::FImplicitObjectUnion*>(External[Piece].GetReference())->GetObjects();
		ASSERT_EQ(Children.Num(), 1) << Piece;
		// The box lies two levels below the union: first a transformed wrapper, then the box it
		// places. GetObject gives null for a different type, hence the asserts at both steps.
		const Chaos::FImplicitObjectTransformed* Placed = Children[0]->GetObject<Chaos::FImplicitObjectTransformed>();
		ASSERT_NE(Placed, nullptr) << Piece;
		const Chaos::FImplicitBox3* Box = Placed->GetTransformedObject()->GetObject<Chaos::FImplicitBox3>();
		ASSERT_NE(Box, nullptr) << Piece;
		// Multiplying the three sides gives 39 * 25 * 39 = 38025 in whatever order the fit names
		// the axes, so the check needs no sorting.
		const FVector Size = Box->Extents();
		// The brick is 39 x 25 x 39; an oriented fit may name its axes in another order.
		EXPECT_NEAR(Size.X * Size.Y * Size.Z, 39.0 * 25.0 * 39.0, 1.0) << Piece;
		// Position and rotation therefore belong to the wrapper's transform, not to the box.
		EXPECT_TRUE(Box->Center().IsNearlyZero()) << Piece << ": the box sits on its own origin";
	}
	// Pieces no longer refer to any hull, yet the group keeps its size: removing a hull empties
	// its slot and does not shrink the group.
	EXPECT_EQ(Collection.NumElements(Convexes), 30) << "the freed slots stay for later hulls";
}

TEST(TWCollectionCollision, HullsThatNoPieceOwnsStayAndEachPieceKeepsOneOfItsOwn)
{
	// Brick 0 already has a hull of the fracture tool's, which no piece owns, and the collection has no TWPieceId.
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FGeometryCollection& Collection = *Wall->GetGeometryCollection();
	// AddElements returns the index of the first element it added, which is the index of the
	// foreign hull from here on.
	const int32 Engine = Collection.AddElements(1, Convexes);
	// A small tetrahedron, written directly into the collection so that no owner is recorded for
	// it.
	Collection.AddAttribute<Chaos::FConvexPtr>(FGeometryCollection::ConvexHullAttribute, Convexes)[Engine] =
		Chaos::MakeImplicitObjectPtr<Chaos::FConvex>(TArray<Chaos::FVec3f>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 0.0);
	Collection.AddAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms)[0] = {Engine};
	FTWCollectionCollisionSettings Settings = ConvexSettings();
	// Restricts the run to two bricks: number 0 with the foreign hull and number 1 without any.
	Settings.TransformIndices = {0, 1};
	FString Error;
	TArray<FString> Warnings;
	// The second run shows that the piece's own hull is replaced and not added again. Brick 0 must
	// hold 2 hulls after each run, not 3 after the second.
	for (int32 Run = 0; Run < 2; ++Run)
	{
		ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, Settings, Error, Warnings)) << *Error;
		// The id and owner attributes do not exist until the first run has created them, so they
		// are looked up inside the loop.
		const TManagedArray<FGuid>& Ids = *Collection.FindAttribute<FGuid>(TW::PieceIdAttribute, Transforms);
		const TManagedArray<FGuid>& Owners = *Collection.FindAttribute<FGuid>(TW::HullOwnerAttribute, Convexes);
		const TSet<int32>& Hulls =
			(*Collection.FindAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms))[0];
		ASSERT_TRUE(Ids[0].IsValid());
		ASSERT_EQ(Hulls.Num(), 2) << Run;
		EXPECT_TRUE(Hulls.Contains(Engine));
		int32 Owned = 0;
		// The comparison counts as 0 or 1, so Owned is the number of hulls that carry the id of
		// brick 0.
		for (const int32 Hull : Hulls)
			Owned += Owners[Hull] == Ids[0];
		EXPECT_EQ(Owned, 1) << Run;
		// The union: the unowned hull first (k = 1), then the piece's own.
		const auto& External =
			*Collection.FindAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute, Transforms);
		const auto& Children = static_cast<const Chaos::FImplicitObjectUnion*>(External[0].GetReference())->GetObjects();
		ASSERT_EQ(Children.Num(), 2);
		// The same object must still be there, so the foreign hull is kept by reference and not
		// rebuilt from its points.
		EXPECT_EQ(Children[0].GetReference(),
				  Collection.FindAttribute<Chaos::FConvexPtr>(FGeometryCollection::ConvexHullAttribute, Convexes)
					  ->
					  operator[](Engine)
					  .GetReference());
	}
	const UTWCollectionAuthoringData* Authoring =
		Cast<UTWCollectionAuthoringData>(Wall->GetAssetUserDataOfClass(UTWCollectionAuthoringData::StaticClass()));
	// One record for each of the two selected bricks; the foreign hull gets none.
	EXPECT_EQ(Authoring->PieceHulls.Num(), 2);
	EXPECT_FALSE(Authoring->PieceHulls.Contains(FGuid())) << "nothing is recorded under the zero GUID";

	// Replace-all replaces the unowned hull too, and says so.
	ASSERT_TRUE(TW::WriteCollectionPieceCollision(Wall, {{0, {}}}, Error, Warnings, true)) << *Error;
	EXPECT_TRUE((*Collection.FindAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms))[0]
					.IsEmpty());
	// Brick 0 had two hulls, but the count is 1 because its own hull does not need a warning. The
	// message is read from the end, as the same array was passed to the earlier runs.
	EXPECT_EQ(Warnings.Last(), TEXT("Piece 0: replaced 1 convex hull(s) that Tarnwick did not generate for it."));
}

TEST(TWCollectionCollision, SpheresAndCapsulesGoIntoTheUnionAfterWhatWasThere)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FGeometryCollection& Collection = *Wall->GetGeometryCollection();
	// A hand-made external collision on brick 0.
	const Chaos::FImplicitObjectPtr HandMade = Chaos::MakeImplicitObjectPtr<Chaos::FSphere>(Chaos::FVec3(0.0), 3.0);
	Collection.AddAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute, Transforms)[0] =
		HandMade;
	FTWCollectionCollisionSettings Settings;
	Settings.Type = ETWHullType::Sphere;
	Settings.TransformIndices = {0, 1};
	FString Error;
	TArray<FString> Warnings;
	ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, Settings, Error, Warnings)) << *Error;
	const auto& External =
		*Collection.FindAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute, Transforms);
	// The collision found before generation is stored in an attribute of its own, apart from the
	// union that takes its place.
	const auto& Original =
		*Collection.FindAttribute<Chaos::FImplicitObjectPtr>(TW::OriginalExternalCollisionAttribute, Transforms);
	EXPECT_EQ(Original[0].GetReference(), HandMade.GetReference());
	const auto& Children = static_cast<const Chaos::FImplicitObjectUnion*>(External[0].GetReference())->GetObjects();
	ASSERT_EQ(Children.Num(), 2);
	EXPECT_EQ(Children[0].GetReference(), HandMade.GetReference()) << "k = 1: the original comes first";
	EXPECT_EQ(Children[1]->GetType(), Chaos::ImplicitObjectType::Sphere);
	// Brick 1 had no collision before, so its union holds just the generated sphere.
	EXPECT_EQ(static_cast<const Chaos::FImplicitObjectUnion*>(External[1].GetReference())->GetObjects().Num(), 1);
	// A sphere is no convex hull, so it lives in the union alone and the piece's hull set stays
	// empty.
	EXPECT_TRUE(Collection.FindAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms)
					->
					operator[](0)
					.IsEmpty());
	// A second run keeps the original first and replaces only its own sphere.
	ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, Settings, Error, Warnings)) << *Error;
	// Still 2 children. If the union from the first run were taken for an original, each run would
	// wrap or extend the one before.
	EXPECT_EQ(static_cast<const Chaos::FImplicitObjectUnion*>(External[0].GetReference())->GetObjects().Num(), 2);
	// The stored original must go on naming the hand-made sphere and not the union that the first
	// run put in its place.
	EXPECT_EQ(Original[0].GetReference(), HandMade.GetReference());
}

TEST(TWCollectionCollision, PreparationMatchesOverridesAndFingerprintsThePieces)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FTWCollectionCollisionSettings Settings = BoxSettings();
	Settings.TransformIndices = {0, 1, 2};
	FTWCollectionPieceOverride First, Second, Stale;
	// Both overrides address piece 1, so their order in the list decides between sphere and
	// capsule.
	First.TransformIndex = Second.TransformIndex = 1;
	First.Type = ETWHullType::Sphere;
	Second.Type = ETWHullType::Capsule;
	// Brick 9 exists in the wall but is not among the selected pieces 0, 1 and 2. An override for
	// it is an error all the same, not something to skip.
	Stale.TransformIndex = 9;
	FTWContextGenerationRequest Request;
	FString Error;
	ASSERT_TRUE(TW::PrepareCollectionGeneration(Wall, Settings, {First, Second}, Request, Error)) << *Error;
	ASSERT_EQ(Request.PieceHulls.Num(), 3);
	EXPECT_EQ(Request.PieceHulls[1].Type, ETWHullType::Capsule) << "the last matching override wins";
	// Pieces without an override keep the type from the settings.
	EXPECT_EQ(Request.PieceHulls[0].Type, ETWHullType::Box);
	EXPECT_EQ(Request.PieceHulls[2].Name, FName(TEXT("Piece_2")));
	EXPECT_TRUE(Request.SnapshotKey.Contains(TEXT("|Piece:0:00000000000000000000000000000000|"))) << "no TWPieceId yet";
	// The key opens with the asset's state GUID, then a marker for the absent authoring data, then
	// the pieces in order.
	EXPECT_TRUE(
		Request.SnapshotKey.StartsWith(Wall->GetStateGuid().ToString(EGuidFormats::Digits) + TEXT("|NoAuthoring|Piece:0:")));
	FTWContextGenerationRequest Again;
	// Prepared a second time with nothing changed in between. A key that differed here would make
	// an unchanged asset look modified.
	ASSERT_TRUE(TW::PrepareCollectionGeneration(Wall, Settings, {First, Second}, Again, Error));
	EXPECT_EQ(Again.SnapshotKey, Request.SnapshotKey) << "unchanged assets give identical keys";
	// Moves one vertex by one unit and leaves the rest of the asset alone, so the new key must
	// come from the geometry itself.
	Wall->GetGeometryCollection()->Vertex[0].X += 1.0f;
	ASSERT_TRUE(TW::PrepareCollectionGeneration(Wall, Settings, {First, Second}, Again, Error));
	EXPECT_NE(Again.SnapshotKey, Request.SnapshotKey);

	EXPECT_FALSE(TW::PrepareCollectionGeneration(Wall, Settings, {First, Stale}, Request, Error));
	EXPECT_EQ(Error, TEXT("A recipe override no longer matches a selected piece; update it after fracture/reimport."));
	EXPECT_FALSE(TW::PrepareCollectionGeneration(nullptr, Settings, {}, Request, Error));
	EXPECT_EQ(Error, TEXT("A valid Geometry Collection is required."));
	// This check comes after the others that use this wall, because with the newer data attached
	// any further preparation of it is refused.
	UTWCollectionAuthoringData* Newer = NewObject<UTWCollectionAuthoringData>(Wall);
	// A version above the supported one is refused instead of being read as if its layout were
	// known.
	Newer->SchemaVersion = 2;
	Wall->AddAssetUserData(Newer);
	EXPECT_FALSE(TW::PrepareCollectionGeneration(Wall, Settings, {}, Request, Error));
	EXPECT_EQ(Error, TEXT("Collection authoring data was saved by a newer schema."));

	UTWCollectionCollisionRecipe* Recipe = NewObject<UTWCollectionCollisionRecipe>(GetTransientPackage());
	Recipe->Settings = Settings;
	Recipe->PieceOverrides = {Stale};
	TArray<FString> Warnings;
	// Takes a fresh wall, since the first one now carries the newer data. The recipe path must
	// reach the same override check and pass its message on unchanged.
	EXPECT_FALSE(
		UTWCollectionCollisionLibrary::ApplyCollectionRecipe(TWCharacterTestAssets::MakeWall(), Recipe, Error, Warnings));
	EXPECT_EQ(Error, TEXT("A recipe override no longer matches a selected piece; update it after fracture/reimport."));
}

TEST(TWCollectionCollision, TheWorkerSkipsLockedAndFailedPiecesWithOneWarning)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FTWCollectionCollisionSettings Settings = BoxSettings();
	Settings.TransformIndices = {0, 1, 2};
	FTWContextGenerationRequest Request;
	FString Error;
	// One prepared request is altered step by step and run three times; the asset itself is not
	// touched again.
	ASSERT_TRUE(TW::PrepareCollectionGeneration(Wall, Settings, {}, Request, Error)) << *Error;
	// The lock is set on the hull definitions inside the request, which is where the worker reads
	// it.
	for (FTWHullDef& Hull : Request.PieceHulls)
		Hull.bLocked = true;
	FTWContextGenerationResult Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	// With all three pieces locked there is nothing left to generate. That is an error, and the
	// warnings still list each piece that was kept.
	EXPECT_EQ(Result.Error, TEXT("No unlocked collection pieces are available."));
	EXPECT_EQ(Result.Warnings,
			  TArray<FString>({TEXT("Kept locked piece 0."), TEXT("Kept locked piece 1."), TEXT("Kept locked piece 2.")}));

	// Two pieces whose meshes cannot be fitted (a non-finite point) are skipped and counted once.
	for (FTWHullDef& Hull : Request.PieceHulls)
		Hull.bLocked = false;
	// Piece 0 keeps its real mesh, so the run has one piece that succeeds and two that cannot.
	for (int32 Index : {1, 2})
		for (FVector3d& Point : Request.Pieces[Index].Mesh.Vertices)
			Point = FVector3d(NAN, 0.0, 0.0);
	Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	// Failed pieces do not fail the run: the error stays empty as long as something was generated,
	// here piece 0.
	EXPECT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	ASSERT_EQ(Result.Pieces.Num(), 1);
	ASSERT_FALSE(Result.Warnings.IsEmpty());
	// Both failures share one message that gives their number and the first failing piece. The
	// reason after "Piece 1: " comes from the fit, so just the beginning is compared.
	EXPECT_TRUE(Result.Warnings[0].StartsWith(
		TEXT("Skipped 2 pieces that could not be generated, which keep the collision they had. Piece 1: ")))
		<< *Result.Warnings[0];
	// Pieces and PieceHulls are parallel arrays. Dropping one mesh leaves 2 against 3 definitions,
	// and the worker must refuse the request instead of pairing them by index.
	Request.Pieces.Pop();
	Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	EXPECT_EQ(Result.Error, TEXT("Collection snapshot settings do not match its pieces."));
}
