// Bake and Generate All of the context editor on the fixture character and wall: what they write, that a reopened
// editor reads it back as the same shapes, the undo of a bake, the adopted Physics Asset, and the recipe from pieces.
#include "Async/TaskGraphInterfaces.h"
#include "Authoring/TWCollectionAuthoringData.h"
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Chaos/Box.h"
#include "Jobs/TWCollectionCollision.h"
#include "Jobs/TWContextGeneration.h"
#include "PhysicsAssetUtils.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Recipes/TWCollectionCollisionRecipe.h"
#include "Skeletal/TWCharacterTestAssets.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Templates/Casts.h"
#include "UObject/MetaData.h"

using namespace TWContextEditorTest;

namespace
{
// Tasks run inside Launch, so a launched job has finished when the next tick looks.
struct FBakeTestInlineTasks
{
	// The flag is global, so an instance belongs on the stack of the test that needs it. The
	// destructor always switches the flag off instead of restoring an earlier value, so nested
	// instances would end inline running with the inner one.
	FBakeTestInlineTasks() { FTaskGraphInterface::SetRunInlineForTesting(true); }
	~FBakeTestInlineTasks() { FTaskGraphInterface::SetRunInlineForTesting(false); }
};

// Puts the name of the running test into the package path, so that tests using the same asset name
// do not meet in one package. It reads the current test from the framework, which has none outside
// a running test, so it must not be called from static initialisation.
FString BakeTestPackage(const TCHAR* Name)
{
	const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
	return FString::Printf(TEXT("/Temp/TWContextBake_%s/%s"), *FString(Info->name()), Name);
}

// Builds the articulated character as an asset named Hero in this test's own package. The
// transactional flag is what lets undo record changes to the mesh. The build is checked with
// EXPECT because a fatal assertion cannot be used in a function that returns a value; a mesh whose
// build failed is still returned.
USkeletalMesh* MakeBakeTestCharacter()
{
	UPackage* Package = CreatePackage(*BakeTestPackage(TEXT("Hero")));
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Package, TEXT("Hero"), RF_Public | RF_Standalone | RF_Transactional);
	FString Error;
	EXPECT_TRUE(FSkeletalMeshImportBuilder::Build(Mesh, TW::TestFixtures::MakeArticulatedImportData(), Error)) << *Error;
	return Mesh;
}

// The name serves both the package and the asset, so a test that needs a second wall has to pass
// another name, as the recipe test does with NamedWall.
UGeometryCollection* MakeBakeTestWall(const TCHAR* Name = TEXT("Wall"))
{
	UPackage* Package = CreatePackage(*BakeTestPackage(Name));
	UGeometryCollection* Wall = NewObject<UGeometryCollection>(Package, Name, RF_Public | RF_Standalone | RF_Transactional);
	Wall->SetGeometryCollection(TW::TestFixtures::MakeFractureWallCollection());
	return Wall;
}

// Same elements in the same order, within float precision.
void ExpectSameBakedGeometry(const FKAggregateGeom& Expected, const FKAggregateGeom& Actual, int32 Region)
{
	// Lengths and positions may differ by a thousandth of a unit; the rotation checks use the
	// tighter 1e-4. The element counts are fatal because the loops index both sides with the
	// expected count. A fatal failure leaves only this helper, so the caller goes on with its next
	// region.
	constexpr double Tolerance = 1e-3;
	ASSERT_EQ(Expected.BoxElems.Num(), Actual.BoxElems.Num()) << Region;
	ASSERT_EQ(Expected.SphereElems.Num(), Actual.SphereElems.Num()) << Region;
	ASSERT_EQ(Expected.SphylElems.Num(), Actual.SphylElems.Num()) << Region;
	ASSERT_EQ(Expected.ConvexElems.Num(), Actual.ConvexElems.Num()) << Region;
	for (int32 Index = 0; Index < Expected.BoxElems.Num(); ++Index)
	{
		const FKBoxElem& A = Expected.BoxElems[Index];
		const FKBoxElem& B = Actual.BoxElems[Index];
		EXPECT_TRUE(A.Center.Equals(B.Center, Tolerance)) << Region;
		// The quaternion comparison accepts a quaternion and its negation as equal, since both
		// describe the same rotation.
		EXPECT_TRUE(A.Rotation.Quaternion().Equals(B.Rotation.Quaternion(), 1e-4)) << Region;
		EXPECT_NEAR(A.X, B.X, Tolerance) << Region;
		EXPECT_NEAR(A.Y, B.Y, Tolerance) << Region;
		EXPECT_NEAR(A.Z, B.Z, Tolerance) << Region;
	}
	for (int32 Index = 0; Index < Expected.SphereElems.Num(); ++Index)
	{
		EXPECT_TRUE(Expected.SphereElems[Index].Center.Equals(Actual.SphereElems[Index].Center, Tolerance)) << Region;
		EXPECT_NEAR(Expected.SphereElems[Index].Radius, Actual.SphereElems[Index].Radius, Tolerance) << Region;
	}
	for (int32 Index = 0; Index < Expected.SphylElems.Num(); ++Index)
	{
		const FKSphylElem& A = Expected.SphylElems[Index];
		const FKSphylElem& B = Actual.SphylElems[Index];
		EXPECT_TRUE(A.Center.Equals(B.Center, Tolerance)) << Region;
		// A capsule is unchanged by a turn about its own axis, so only the direction of that axis
		// is compared and not the whole rotation.
		EXPECT_TRUE(A.Rotation.Quaternion().GetAxisZ().Equals(B.Rotation.Quaternion().GetAxisZ(), 1e-4)) << Region;
		EXPECT_NEAR(A.Radius, B.Radius, Tolerance) << Region;
		EXPECT_NEAR(A.Length, B.Length, Tolerance) << Region;
	}
	for (int32 Index = 0; Index < Expected.ConvexElems.Num(); ++Index)
	{
		// The vertices are compared after applying each element's transform, so an offset may sit
		// in the transform on one side and in the vertices on the other. The vertex order still
		// has to match.
		const TArray<FVector>& A = Expected.ConvexElems[Index].VertexData;
		const TArray<FVector>& B = Actual.ConvexElems[Index].VertexData;
		ASSERT_EQ(A.Num(), B.Num()) << Region;
		for (int32 Vertex = 0; Vertex < A.Num(); ++Vertex)
			EXPECT_TRUE(Expected.ConvexElems[Index].GetTransform().TransformPosition(A[Vertex]).Equals(
				Actual.ConvexElems[Index].GetTransform().TransformPosition(B[Vertex]), Tolerance))
				<< Region;
	}
}

// Every region previewed by Editor comes back unchanged as a baked preview of a new editor of the same asset.
void ExpectReopenedEditorReadsTheSameShapes(const TSharedRef<FTWContextEditorToolkit>& Editor, UObject* Asset)
{
	// Copies the map, so the expected shapes stay as they are while the second editor opens on the
	// same asset.
	const TMap<int32, FKAggregateGeom> Previewed = Editor->GetPreviewGeometry();
	// Without this check an editor that previews nothing would pass, as the loop below would not
	// run.
	ASSERT_FALSE(Previewed.IsEmpty());
	const TSharedRef<FTWContextEditorToolkit> Reopened = MakeEditor(Asset);
	for (const TPair<int32, FKAggregateGeom>& Entry : Previewed)
	{
		// Looks up only the regions that the first editor previewed; further regions in the
		// reopened editor are not reported.
		const FKAggregateGeom* Baked = Reopened->GetPreviewGeometry().Find(Entry.Key);
		ASSERT_NE(Baked, nullptr) << Entry.Key;
		ExpectSameBakedGeometry(Entry.Value, *Baked, Entry.Key);
	}
}
} // namespace

// Starts from a character without a Physics Asset and generates twice. The first run has to create
// and assign the asset; the second has to find and reuse it.
TEST(FTWContextEditorBake, GenerateCharacterAdoptsTheCreatedPhysicsAssetAndAReopenedEditorReadsTheBodiesBack)
{
	FUndoScope Undo;
	FBakeTestInlineTasks Inline;
	USkeletalMesh* Mesh = MakeBakeTestCharacter();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	ASSERT_EQ(Editor->GetTargetPhysicsAsset(), nullptr);

	// The argument chooses between the editor's own settings, with false, and the chosen recipe,
	// with true.
	Editor->GenerateAll(false);
	// The work itself is already done here because tasks run inline, but the job counts as pending
	// until a tick collects its result.
	ASSERT_TRUE(Editor->IsJobPending());
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Generating collision on a worker. Cancel discards the complete pending result."));
	// The tick is where the finished result is written to the asset and the previews are filled,
	// so everything below depends on it.
	Editor->Tick(0.0f);
	ASSERT_FALSE(Editor->IsJobPending());
	UPhysicsAsset* Created = Editor->GetTargetPhysicsAsset();
	ASSERT_NE(Created, nullptr) << *Editor->GetStatusText().ToString();
	EXPECT_EQ(Created->GetName(), TEXT("Hero_TWPhysics"));
	EXPECT_EQ(Mesh->GetPhysicsAsset(), Created);
	EXPECT_GT(Created->SkeletalBodySetups.Num(), 5);
	EXPECT_GT(Created->ConstraintSetup.Num(), 3);
	// Each generated body is previewed as one region, so the two counts have to agree.
	EXPECT_EQ(Editor->GetPreviewRegionCount(), Created->SkeletalBodySetups.Num());

	// A second run writes into the adopted asset instead of a "_1" beside it.
	Editor->GenerateAll(false);
	Editor->Tick(0.0f);
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), Created);
	// A run that failed to adopt the first asset would have had to avoid the taken name, and its
	// package would show up under this path.
	EXPECT_EQ(FindObject<UPackage>(nullptr, *(BakeTestPackage(TEXT("Hero")) + TEXT("_TWPhysics_1"))), nullptr);
	EXPECT_EQ(Mesh->GetPhysicsAsset(), Created);

	ExpectReopenedEditorReadsTheSameShapes(Editor, Mesh);
}

// First shows that a refused bake creates no target, then bakes one bone, and finally walks back
// and forth through the undo history to check that the body, the stored authoring and the preview
// move together.
TEST(FTWContextEditorBake, ABoneBakeCreatesItsTargetAndIsOneUndoStepOfBodiesAndStoredAuthoring)
{
	FUndoScope Undo;
	FBakeTestInlineTasks Inline;
	USkeletalMesh* Mesh = MakeBakeTestCharacter();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	ASSERT_TRUE(Editor->SelectRegionByName(TEXT("upperarm_l")));

	// Nothing has been fitted yet, so there are no shapes to bake. The refusal has to come before
	// the target is created, otherwise it would leave an empty Physics Asset behind.
	Editor->BakeSelected();
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Fit the selected region before baking."));
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), nullptr);
	Editor->FitSelected();
	Editor->Tick(0.0f);
	// The region now has a fitted shape, so the lock is the only thing left that can refuse the
	// bake.
	Editor->SetRegionLocked(Editor->GetSelectedRegionIndex(), true);
	Editor->BakeSelected();
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("This bone or piece is locked. Unlock it before baking."));
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), nullptr);
	Editor->SetRegionLocked(Editor->GetSelectedRegionIndex(), false);

	Editor->BakeSelected();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Baked selected collision. Save the edited asset and Physics Asset to retain the result."));
	UPhysicsAsset* Target = Editor->GetTargetPhysicsAsset();
	ASSERT_NE(Target, nullptr);
	EXPECT_EQ(Target->GetName(), TEXT("Hero_TWPhysics"));
	const int32 Body = Target->FindBodyIndex(TEXT("upperarm_l"));
	ASSERT_NE(Body, INDEX_NONE);
	// The upper arm is fitted as a single capsule, which is the shape looked for again after the
	// redo.
	EXPECT_EQ(Target->SkeletalBodySetups[Body]->AggGeom.SphylElems.Num(), 1);
	ASSERT_NE(FTWSkeletalCollisionService::LoadPhysicsAuthoring(Target), nullptr);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Bake Bone Collision"));
	ExpectReopenedEditorReadsTheSameShapes(Editor, Mesh);

	// Replace All names what it replaced with its plural form.
	Editor->GetHullDetails()->bReplaceAllCollision = true;
	// The only element on the body is the one this editor baked before, and it does not count as
	// another element, hence 0, which takes the plural.
	Editor->BakeSelected();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Baked selected collision. Save the edited asset and Physics Asset to retain the result. Replaced 0 other "
				   "elements on the body."));
	Editor->GetHullDetails()->bReplaceAllCollision = false;
	// Takes back the Replace All bake, so that the next undo reaches the first one.
	ASSERT_TRUE(GEditor->UndoTransaction());

	// Undoing the first bake takes the body and the stored authoring back out.
	ASSERT_TRUE(GEditor->UndoTransaction());
	// The Physics Asset object can still be inspected after the undo; it is its content that has
	// gone back to empty.
	EXPECT_EQ(Target->FindBodyIndex(TEXT("upperarm_l")), INDEX_NONE);
	EXPECT_TRUE(Target->SkeletalBodySetups.IsEmpty());
	EXPECT_EQ(FTWSkeletalCollisionService::LoadPhysicsAuthoring(Target), nullptr);
	// FindRef gives an empty geometry for a missing key, so this holds whether the region's entry
	// was removed or only emptied.
	EXPECT_EQ(Editor->GetPreviewGeometry().FindRef(Editor->GetSelectedRegionIndex()).GetElementCount(), 0)
		<< "the baked preview goes with the undone bake";
	// Redo brings back the first bake alone, and the open editor has to pick up its capsule
	// without being reopened.
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_NE(Target->FindBodyIndex(TEXT("upperarm_l")), INDEX_NONE);
	ASSERT_NE(FTWSkeletalCollisionService::LoadPhysicsAuthoring(Target), nullptr);
	EXPECT_EQ(Editor->GetPreviewGeometry().FindRef(Editor->GetSelectedRegionIndex()).SphylElems.Num(), 1);
}

// Generates a box for every brick, then replaces the collision of one brick through a fit and a
// bake, and checks that its neighbour keeps its box and that undo restores the replaced one.
TEST(FTWContextEditorBake, GeneratedAndBakedBoxPiecesReadBackAsTheSameBoxes)
{
	FUndoScope Undo;
	FBakeTestInlineTasks Inline;
	UGeometryCollection* Wall = MakeBakeTestWall();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
	Editor->GetCollectionSettings()->Type = ETWHullType::Box;
	Editor->GenerateAll(false);
	Editor->Tick(0.0f);
	ASSERT_FALSE(Editor->IsJobPending());
	// The wall has 30 bricks, and each of them becomes one region.
	ASSERT_EQ(Editor->GetPreviewRegionCount(), 30) << *Editor->GetStatusText().ToString();
	for (const TPair<int32, FKAggregateGeom>& Entry : Editor->GetPreviewGeometry())
		EXPECT_EQ(Entry.Value.BoxElems.Num(), 1) << Entry.Key;
	ExpectReopenedEditorReadsTheSameShapes(Editor, Wall);

	// One piece refitted as a convex and baked: its hull and fingerprint are recorded under its piece id.
	ASSERT_TRUE(Editor->SelectRegionById(4));
	// A fit uses the hull definition of the selected piece, not the type in the collection
	// settings. That definition is a convex here, which is why the result differs from the
	// generated box.
	Editor->FitSelected();
	Editor->Tick(0.0f);
	ASSERT_EQ(Editor->GetPreviewShapeCount(4), 1);
	EXPECT_TRUE(Editor->BakeSelected());
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Baked selected collision. Save the Geometry Collection to retain the result."));
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Bake Piece Collision and Paint"));
	// The attribute is dereferenced without a check, which relies on the generation above having
	// written the piece ids; a wall straight from MakeBakeTestWall has none.
	const FGuid PieceId =
		(*Wall->GetGeometryCollection()->FindAttribute<FGuid>(TW::PieceIdAttribute, FGeometryCollection::TransformGroup))[4];
	const UTWCollectionAuthoringData* Authoring =
		Cast<UTWCollectionAuthoringData>(Wall->GetAssetUserDataOfClass(UTWCollectionAuthoringData::StaticClass()));
	ASSERT_NE(Authoring, nullptr);
	// The authoring is keyed by the piece's id and not by its transform index, so the lookup has
	// to go through the id read above.
	ASSERT_TRUE(Authoring->PieceHulls.Contains(PieceId));
	EXPECT_EQ(Authoring->PieceHulls[PieceId].Type, ETWHullType::Convex);
	ExpectReopenedEditorReadsTheSameShapes(Editor, Wall);
	// A new editor has no fit of its own, so what it shows for pieces 4 and 5 can only come from
	// the asset.
	const TSharedRef<FTWContextEditorToolkit> Reopened = MakeEditor(Wall);
	EXPECT_EQ(Reopened->GetPreviewGeometry().FindRef(4).ConvexElems.Num(), 1);
	EXPECT_EQ(Reopened->GetPreviewGeometry().FindRef(4).BoxElems.Num(), 0) << "the baked convex replaced the piece's box";
	EXPECT_EQ(Reopened->GetPreviewGeometry().FindRef(5).BoxElems.Num(), 1);

	// The bake is one undo step: the piece's box comes back.
	ASSERT_TRUE(GEditor->UndoTransaction());
	// This is the editor that made the bake; its preview has to follow the undo while it stays
	// open.
	EXPECT_EQ(Editor->GetPreviewGeometry().FindRef(4).BoxElems.Num(), 1);
	EXPECT_EQ(Editor->GetPreviewGeometry().FindRef(4).ConvexElems.Num(), 0);
}

// Turns the per-piece hulls of a draft into a recipe, runs that recipe, and then repeats the
// creation on a wall that already has piece ids, because the overrides identify their pieces
// differently there.
TEST(FTWContextEditorBake, SaveRecipeAsWritesOneOverridePerPieceHullAndApplyRecipeRunsIt)
{
	FUndoScope Undo;
	FBakeTestInlineTasks Inline;
	UGeometryCollection* Wall = MakeBakeTestWall();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
	Editor->GenerateAll(true);
	EXPECT_FALSE(Editor->IsJobPending()) << "Apply Recipe without a recipe does nothing";

	// Three pieces get their own types; a hull whose id is no region gets no override.
	TMap<int32, FTWHullDef>& Hulls = Editor->GetDraftData()->Hulls;
	// Indexing a map does not add a missing key, so the draft must already hold a hull for each
	// piece when the editor opens.
	Hulls[2].Type = ETWHullType::Sphere;
	Hulls[7].Type = ETWHullType::Capsule;
	Hulls.Add(999, FTWHullDef());
	Editor->GetCollectionSettings()->Type = ETWHullType::Box;
	Editor->CreateRecipe();
	UTWCollectionCollisionRecipe* Recipe = Editor->GetDraftData()->Recipe;
	ASSERT_NE(Recipe, nullptr);
	// An asset path is the package path followed by a dot and the object name, so the recipe's
	// name appears twice.
	EXPECT_EQ(Recipe->GetPathName(), BakeTestPackage(TEXT("Wall_CollisionRecipe")) + TEXT(".Wall_CollisionRecipe"));
	EXPECT_TRUE(Recipe->GetOutermost()->IsDirty());
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Created recipe from the per-piece fitting settings. Save the recipe asset to reuse it."));
	EXPECT_EQ(Recipe->Settings.Type, ETWHullType::Box);
	// The hull added under 999 belongs to no region and is left out, which leaves one override for
	// each of the bricks 0 to 29, in index order.
	ASSERT_EQ(Recipe->PieceOverrides.Num(), 30);
	for (int32 Index = 0; Index < 30; ++Index)
	{
		EXPECT_EQ(Recipe->PieceOverrides[Index].TransformIndex, Index);
		EXPECT_FALSE(Recipe->PieceOverrides[Index].PieceId.IsValid()) << "the wall has no TWPieceId yet";
	}
	EXPECT_EQ(Recipe->PieceOverrides[2].Type, ETWHullType::Sphere);
	EXPECT_EQ(Recipe->PieceOverrides[7].Type, ETWHullType::Capsule);

	// Apply Recipe uses the new recipe at once: the overrides win over the box of the settings.
	Editor->GenerateAll(true);
	Editor->Tick(0.0f);
	// Pieces 2 and 7 show the types set above. Piece 3 was not edited, yet it becomes a convex and
	// not a box, since its override carries the type of its own hull and wins over the recipe's
	// settings.
	EXPECT_EQ(Editor->GetPreviewGeometry().FindRef(2).SphereElems.Num(), 1);
	EXPECT_EQ(Editor->GetPreviewGeometry().FindRef(7).SphylElems.Num(), 1);
	EXPECT_EQ(Editor->GetPreviewGeometry().FindRef(3).ConvexElems.Num(), 1);
	ExpectReopenedEditorReadsTheSameShapes(Editor, Wall);

	// The name is taken now: nothing is created and the chosen recipe stays.
	Editor->CreateRecipe();
	// The same pointer as before shows that the failed creation did not clear or replace the
	// draft's recipe.
	EXPECT_EQ(Editor->GetDraftData()->Recipe, Recipe);

	// A wall that has piece ids names them in its overrides.
	UGeometryCollection* Named = MakeBakeTestWall(TEXT("NamedWall"));
	const TSharedRef<FTWContextEditorToolkit> NamedEditor = MakeEditor(Named);
	NamedEditor->GetCollectionSettings()->Type = ETWHullType::Sphere;
	// Generating first is what gives the wall its piece ids; without this run the overrides could
	// only name transform indices, as in the first half of the test.
	NamedEditor->GenerateAll(false);
	NamedEditor->Tick(0.0f);
	NamedEditor->CreateRecipe();
	ASSERT_NE(NamedEditor->GetDraftData()->Recipe, nullptr);
	const TManagedArray<FGuid>* Ids =
		Named->GetGeometryCollection()->FindAttribute<FGuid>(TW::PieceIdAttribute, FGeometryCollection::TransformGroup);
	ASSERT_NE(Ids, nullptr) << *NamedEditor->GetStatusText().ToString();
	ASSERT_EQ(NamedEditor->GetDraftData()->Recipe->PieceOverrides.Num(), 30);
	// The override for piece 5 must hold the id stored at transform index 5. The check after it
	// excludes the case in which both are merely unset.
	EXPECT_EQ(NamedEditor->GetDraftData()->Recipe->PieceOverrides[5].PieceId, (*Ids)[5]);
	EXPECT_TRUE((*Ids)[5].IsValid());
}

// Launches a generation, changes something before the tick that would apply it, and checks whether
// the result is still accepted. A cancel and a hull edit must discard it; a change that only
// affects the display must not.
TEST(FTWContextEditorBake, AGenerationThatNoLongerMatchesTheEditorIsDiscarded)
{
	FUndoScope Undo;
	FBakeTestInlineTasks Inline;
	struct FCase
	{
		const TCHAR* Name;
		// Runs between launch and tick. With inline tasks the computation is over by then, so each
		// action meets a finished result that has not been applied.
		TFunction<void(FTWContextEditorToolkit&)> DuringJob;
		// The status text expected after a discarded result; null marks the case in which the
		// result has to be applied.
		const TCHAR* Status;
	};
	const FCase Cases[] = {
		{TEXT("cancelled"), [](FTWContextEditorToolkit& Editor) { Editor.CancelJobs(); },
		 TEXT("Generation cancelled or source changed; no collision was applied.")},
		{TEXT("hull edited in the details"),
		 [](FTWContextEditorToolkit& Editor)
		 {
			 // The field is set directly, so the call after it has to tell the editor which
			 // property changed. The last case makes the same call with a display property, and
			 // there the job survives.
			 Editor.GetHullDetails()->Hull.Type = ETWHullType::Sphere;
			 Editor.HandleHullDetailsChanged(TEXT("Hull"));
		 },
		 TEXT("Generation cancelled or source changed; no collision was applied.")},
		{TEXT("a preview switch"),
		 [](FTWContextEditorToolkit& Editor) { Editor.HandleHullDetailsChanged(TEXT("bShowCollision")); }, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
		const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
		Editor->GetCollectionSettings()->Type = ETWHullType::Box;
		Editor->GenerateAll(false);
		ASSERT_TRUE(Editor->IsJobPending()) << Case.Name;
		Case.DuringJob(*Editor);
		// Both outcomes are decided here: the tick either drops the pending result or writes it to
		// the wall.
		Editor->Tick(0.0f);
		EXPECT_FALSE(Editor->IsJobPending()) << Case.Name;
		if (Case.Status)
		{
			EXPECT_EQ(Editor->GetStatusText().ToString(), Case.Status) << Case.Name;
			EXPECT_EQ(Editor->GetPreviewRegionCount(), 0) << Case.Name;
			// The piece ids are written together with generated collision, so their absence shows
			// that the wall itself was left alone and not only the preview.
			EXPECT_EQ(
				Wall->GetGeometryCollection()->FindAttribute<FGuid>(TW::PieceIdAttribute, FGeometryCollection::TransformGroup),
				nullptr)
				<< Case.Name << ": nothing was written";
		}
		else
		{
			// The display switch did not touch the job, so all 30 bricks have received their
			// collision.
			EXPECT_EQ(Editor->GetPreviewRegionCount(), 30) << Case.Name;
		}
	}
}

// Covers the two ways in which a character generation can lack a destination: none is available at
// the start, or the chosen one disappears while the result is pending.
TEST(FTWContextEditorBake, GenerateCharacterRefusesWithoutATargetOrAssignToMeshAndDropsAResultWhoseTargetWentAway)
{
	FUndoScope Undo;
	FBakeTestInlineTasks Inline;
	USkeletalMesh* Mesh = MakeBakeTestCharacter();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	// With assignment to the mesh switched off, the editor may not create and assign an asset by
	// itself, and no target has been chosen either, so the run is refused before a job starts.
	Editor->GetCharacterSettings()->bAssignToMesh = false;
	Editor->GenerateAll(false);
	EXPECT_FALSE(Editor->IsJobPending());
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Choose or create a Target Physics Asset first, or enable Assign To Mesh."));

	// An explicit target satisfies the same check, so the next run is allowed although assignment
	// is still off.
	Editor->CreatePhysicsTarget();
	UPhysicsAsset* Target = Editor->GetTargetPhysicsAsset();
	ASSERT_NE(Target, nullptr);
	Editor->GenerateAll(false);
	ASSERT_TRUE(Editor->IsJobPending());
	// Stands for the asset being deleted between launch and tick. The finished result must then be
	// dropped instead of being written into the removed object.
	Target->MarkAsGarbage();
	Editor->Tick(0.0f);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("The target Physics Asset was removed; result discarded."));
	EXPECT_EQ(Editor->GetPreviewRegionCount(), 0);
}

// The editor's jobs on real workers: results still reach the regions only through the game thread's tick, and an
// editor that goes away while its jobs run leaves nothing running that reads it.
struct FTWContextEditorWorkerTest : testing::Test
{
	// These tests need real worker threads, so the task graph is started for each of them and
	// inline running is not used.
	void SetUp() override { FTaskGraphInterface::Startup(2, 1); }
	void TearDown() override
	{
		// The order matters: the generation shutdown waits for running jobs and so needs the
		// workers alive, which the next call ends. The reset comes last, so that a later test in
		// the same process can launch jobs again.
		TW::ShutdownContextGeneration();
		FTaskGraphInterface::Shutdown();
		TW::Private::ResetContextGenerationShutdownForTests();
	}
};

// Runs a generation, a fit and a bake on the wall to the end, then opens three editors on one
// character that differ in how their generation ends.
TEST_F(FTWContextEditorWorkerTest, GenerationsAndFitsOnWorkersFinishThroughTheTick)
{
	FUndoScope Undo;
	UGeometryCollection* Wall = MakeBakeTestWall();
	{
		// The scope releases the editor and the reopened one before the character part begins.
		const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
		Editor->GetCollectionSettings()->Type = ETWHullType::Box;
		Editor->GenerateAll(false);
		// There is no inline shortcut here, so the test has to wait for the worker and for the
		// tick that applies its result.
		ASSERT_TRUE(Editor->WaitUntilIdle(120.0));
		EXPECT_EQ(Editor->GetPreviewRegionCount(), 30) << *Editor->GetStatusText().ToString();
		ASSERT_TRUE(Editor->SelectRegionById(3));
		Editor->FitSelected();
		ASSERT_TRUE(Editor->WaitUntilIdle(120.0));
		EXPECT_EQ(Editor->GetPreviewShapeCount(3), 1);
		Editor->BakeSelected();
		ExpectReopenedEditorReadsTheSameShapes(Editor, Wall);
	}

	USkeletalMesh* Mesh = MakeBakeTestCharacter();
	// Round 0 lets the generation finish, round 1 cancels it right after the launch, and round 2
	// closes the editor while it may still be running.
	for (int32 Round = 0; Round < 3; ++Round)
	{
		const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
		Editor->GenerateAll(false);
		if (Round == 1)
			Editor->CancelJobs();
		if (Round == 2)
		{
			// Closed while the job runs: the job is cancelled, and the shut-down waits for it.
			Editor->OnClose();
			// Skips the wait on purpose, so the editor is released without its job having been
			// collected.
			continue;
		}
		ASSERT_TRUE(Editor->WaitUntilIdle(120.0));
		EXPECT_FALSE(Editor->IsJobPending());
		// Nothing waits for this fit, so the editor goes out of scope at the end of the round
		// while a job may still be under way.
		Editor->FitSelected();
	}
}

// Fills one body by hand with elements whose links are valid, ambiguous, of another bone or
// missing, and checks which of them the editor accepts as its own. An element is previewed only if
// a link of the same bone gives its name and that name occurs once.
TEST(FTWContextEditorBake, StoredBodiesPreviewOnlyTheElementsTheirLinksNameOnce)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = MakeBakeTestCharacter();
	FString Error;
	UPhysicsAsset* Target = UTWSkeletalCollisionLibrary::CreatePhysicsAsset(Mesh, BakeTestPackage(TEXT("Hero_Physics")), Error);
	ASSERT_NE(Target, nullptr) << *Error;
	const FName Bone = TEXT("upperarm_l");
	// CreateNewBody returns an index into the body list, which is used at once to reach the new
	// body.
	USkeletalBodySetup* Body =
		Target->SkeletalBodySetups[FPhysicsAssetUtils::CreateNewBody(Target, Bone, FPhysAssetCreateParams())];
	// Takes the element by value and returns the named copy, so one template element can be used
	// for several entries, as the two capsules do.
	const auto Named = [](auto Elem, const TCHAR* Name)
	{
		Elem.SetName(Name);
		return Elem;
	};
	FKBoxElem Box(4.0f, 5.0f, 6.0f);
	FKSphylElem Sphyl(2.0f, 8.0f);
	FKConvexElem Convex;
	// Four points form a tetrahedron. The element's bounds do not follow from assigning the
	// vertices, so UpdateElemBox has to come after them.
	Convex.VertexData = {FVector(0, 0, 0), FVector(3, 0, 0), FVector(0, 3, 0), FVector(0, 0, 3)};
	Convex.UpdateElemBox();
	Body->AggGeom.BoxElems = {Named(Box, TEXT("Linked"))};
	Body->AggGeom.SphylElems = {Named(Sphyl, TEXT("Twice")), Named(Sphyl, TEXT("Twice"))};
	Body->AggGeom.ConvexElems = {Named(Convex, TEXT("Cylinder"))};
	Body->AggGeom.SphereElems = {Named(FKSphereElem(3.0f), TEXT("HandMade"))};
	// This element has neither a name nor a link, so it must stay out of the preview.
	Body->AggGeom.TaperedCapsuleElems.AddDefaulted();
	UTWPhysicsAssetAuthoringData* Authoring = NewObject<UTWPhysicsAssetAuthoringData>(
		Target, FTWSkeletalCollisionService::PhysicsAuthoringObjectName, RF_Transactional | RF_Transient);
	// Each link pairs a bone and an element name with a hull type. The last one is wrong on
	// purpose: its element HandMade sits on upperarm_l, while the link says lowerarm_l.
	Authoring->BoneLinks = {{Bone, FGuid::NewGuid(), TEXT("Linked"), ETWHullType::Box},
							{Bone, FGuid::NewGuid(), TEXT("Twice"), ETWHullType::Capsule},
							{Bone, FGuid::NewGuid(), TEXT("Cylinder"), ETWHullType::Cylinder},
							{TEXT("lowerarm_l"), FGuid::NewGuid(), TEXT("HandMade"), ETWHullType::Sphere}};
	FTWSkeletalCollisionService::StorePhysicsAuthoring(Target, *Authoring);
	// The editor finds the stored bodies through the mesh, so the asset must be assigned before an
	// editor is opened.
	Mesh->SetPhysicsAsset(Target);

	// Regions of a character are keyed by the bone's index in the reference skeleton, not by the
	// index of its body.
	const int32 Region = Mesh->GetRefSkeleton().FindBoneIndex(Bone);
	{
		const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
		const FKAggregateGeom* Preview = Editor->GetPreviewGeometry().Find(Region);
		ASSERT_NE(Preview, nullptr);
		EXPECT_EQ(Preview->BoxElems.Num(), 1);
		EXPECT_EQ(Preview->ConvexElems.Num(), 1) << "a cylinder link previews the convex element of its name";
		EXPECT_EQ(Preview->SphylElems.Num(), 0) << "a name that occurs twice is never previewed";
		EXPECT_EQ(Preview->SphereElems.Num(), 0) << "the link names another bone";
		EXPECT_EQ(Preview->TaperedCapsuleElems.Num(), 0);
	}
	// Authoring of a newer schema previews nothing.
	Authoring->SchemaVersion = 4;
	// Stores the authoring again with the raised version. Bodies and links are unchanged, so the
	// empty preview below can only come from the version.
	FTWSkeletalCollisionService::StorePhysicsAuthoring(Target, *Authoring);
	EXPECT_TRUE(MakeEditor(Mesh)->GetPreviewGeometry().IsEmpty());
}

// Gives piece 6 a convex hull, overwrites its external collision with a foreign object, and checks
// that a new editor shows the hull alone while piece 7 keeps its sphere.
TEST(FTWContextEditorBake, APieceWhoseExternalCollisionAnotherToolReplacedPreviewsOnlyItsOwnHulls)
{
	FUndoScope Undo;
	FBakeTestInlineTasks Inline;
	UGeometryCollection* Wall = MakeBakeTestWall();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
	Editor->GetCollectionSettings()->Type = ETWHullType::Sphere;
	Editor->GenerateAll(false);
	Editor->Tick(0.0f);
	ASSERT_EQ(Editor->GetPreviewGeometry().FindRef(6).SphereElems.Num(), 1);
	FString Error;
	TArray<FString> Warnings;
	FTWCollectionCollisionSettings Convex;
	Convex.Type = ETWHullType::Convex;
	// Restricts the run to piece 6, so the other pieces keep the spheres generated before.
	Convex.TransformIndices = {6};
	ASSERT_TRUE(UTWCollectionCollisionLibrary::GenerateCollectionCollision(Wall, Convex, Error, Warnings)) << *Error;
	// Another tool puts its own object in place of the union this system wrote.
	(*Wall->GetGeometryCollection()->FindAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute,
																			  FGeometryCollection::TransformGroup))[6] =
		Chaos::MakeImplicitObjectPtr<Chaos::FImplicitBox3>(FVector(-1.0), FVector(1.0));
	const TSharedRef<FTWContextEditorToolkit> Reopened = MakeEditor(Wall);
	// The foreign object is a bare box and not a union of placed shapes. It must not appear as a
	// box element, so the convex is the only element left for this piece.
	const FKAggregateGeom Piece = Reopened->GetPreviewGeometry().FindRef(6);
	EXPECT_EQ(Piece.ConvexElems.Num(), 1);
	EXPECT_EQ(Piece.GetElementCount(), 1);
	// The external collision of piece 7 was not replaced, so its sphere is still read back.
	EXPECT_EQ(Reopened->GetPreviewGeometry().FindRef(7).SphereElems.Num(), 1);
}
