// Region operations of the context editor: paint actions, visibility and lock, joint rules and the Physics Asset
// target, each checked with its undo.
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "PhysicsEngine/SkeletalBodySetup.h"
#include "Skeletal/TWCharacterTestAssets.h"
#include "Skeletal/TWSkeletalCollisionService.h"

using namespace TWContextEditorTest;

namespace
{
// Checks region operations by what they do to the hull, to the details object's copy of the
// selected hull and to the editor's undo queue. Each test opens an undo scope, makes an editor
// over a skeletal mesh or a wall and calls the toolkit directly. An accepted change must add one
// queue entry, and a refused or repeated one none; undo must then bring the earlier state back.
// The helpers read the queue length and build named Physics Assets with matching picker data.
// Tests that expect an absolute length, such as three, rely on the queue being empty when their
// scope begins.
int32 UndoQueueLength()
{
	return GEditor->Trans->GetQueueLength();
}

// A Physics Asset in a package of its own, so that the picker can name it.
UPhysicsAsset* MakeNamedTarget(const TCHAR* Name, const TArray<FName>& Bones)
{
	// The package takes the asset's own name, which gives paths of the form
	// /Game/TWContextOpsTest/PA_Next.PA_Next.
	UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/TWContextOpsTest/%s"), Name));
	UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(Package, Name);
	for (const FName Bone : Bones)
	{
		// Each body gets a bone name and no shapes; the names are what the target is checked
		// against the skeleton by.
		USkeletalBodySetup* Body = NewObject<USkeletalBodySetup>(Asset);
		Body->BoneName = Bone;
		Asset->SkeletalBodySetups.Add(Body);
	}
	return Asset;
}

// Fills in just the package and asset names, enough to identify an object that exists only in
// memory. No class is given, so the data itself does not reveal that a pick is of the wrong kind.
FAssetData AssetDataOf(const UObject* Asset)
{
	FAssetData Data;
	Data.PackageName = Asset->GetPackage()->GetFName();
	Data.AssetName = Asset->GetFName();
	return Data;
}
} // namespace

TEST(FTWContextRegionOperations, PaintActionsAreUndoableAndRefusedOnLockedRegions)
{
	FUndoScope Undo;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	// Copied before any edit as the expected result of Select All. Comparing arrays also compares
	// order, so the hull must list its ids in the mesh's order.
	const TArray<int32> All = Editor->GetRegions()[1].Mesh.SourceTriangleIds;
	// The details object mirrors only the selected region, so the details checks below need region
	// 1 to be the selected one.
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 1);

	Editor->SetRegionPaint(1, ETWRegionPaintAction::Clear);
	EXPECT_TRUE(Editor->FindHull(1)->Triangles.IsEmpty());
	EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(1))) << "the selected region's details follow";
	Editor->SetRegionPaint(1, ETWRegionPaintAction::SelectAll);
	EXPECT_EQ(Editor->FindHull(1)->Triangles, All);
	Editor->SetRegionPaint(1, ETWRegionPaintAction::Clear);
	// Clear, Select All and Clear again each changed the paint, so each is an entry of its own;
	// the undo below takes back only the last Clear.
	EXPECT_EQ(UndoQueueLength(), 3);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Editor->FindHull(1)->Triangles, All);
	EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(1))) << "undo shows the restored hull";

	// A locked region keeps its paint and says why.
	Editor->SetRegionLocked(1, true);
	EXPECT_TRUE(Editor->GetHullDetails()->Hull.bLocked);
	// Locking is itself an undoable edit, so the length is taken after it.
	const int32 Before = UndoQueueLength();
	Editor->SetRegionPaint(1, ETWRegionPaintAction::Clear);
	EXPECT_EQ(Editor->FindHull(1)->Triangles, All);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("This bone or piece is locked. Unlock it to change its paint."));
	EXPECT_EQ(UndoQueueLength(), Before);
	// Ids without a region or hull do nothing.
	Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear);
	Editor->SetRegionPaint(42, ETWRegionPaintAction::Reset);
	EXPECT_EQ(UndoQueueLength(), Before);
}

TEST(FTWContextRegionOperations, VisibilityAndLockChangeOnceAndLeaveOtherDetailsAlone)
{
	FUndoScope Undo;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeWall());
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 0);
	Editor->SetRegionHidden(3, true);
	Editor->SetRegionHidden(3, true);
	EXPECT_EQ(UndoQueueLength(), 1) << "the same visibility twice is one transaction";
	EXPECT_TRUE(Editor->FindHull(3)->bHidden);
	EXPECT_FALSE(Editor->GetHullDetails()->Hull.bHidden) << "region 3 is not the selected one";
	Editor->SetRegionLocked(0, true);
	EXPECT_TRUE(Editor->GetHullDetails()->Hull.bLocked);
	// The first undo takes back the lock on region 0, the second the hiding of region 3.
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_FALSE(Editor->FindHull(3)->bHidden);
	EXPECT_FALSE(Editor->FindHull(0)->bLocked);
	EXPECT_FALSE(Editor->GetHullDetails()->Hull.bLocked);
}

TEST(FTWContextRegionOperations, AJointRuleForABoneGoesFirstAndDetectRemovesIt)
{
	FUndoScope Undo;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	UTWCharacterGenerationSettings* Settings = Editor->GetCharacterSettings();
	FTWBoneRule Wildcard;
	Wildcard.Pattern = TEXT("calf_*");
	FTWBoneRule Old;
	Old.Pattern = TEXT("CALF_L");
	Settings->BoneRules = {Wildcard, Old};

	// The new rule replaces the one written CALF_L, as patterns naming the same bone match
	// whatever their case. {calf_*, CALF_L} thus becomes {calf_l, calf_*}: still two rules, with
	// the exact one ahead of the wildcard.
	Editor->SetJointType(Settings, TEXT("calf_l"),
						 [](FTWBoneRule& Rule)
						 {
							 Rule.bCustomLimits = true;
							 Rule.Kind = ETWJointKind::Fixed;
						 });
	ASSERT_EQ(Settings->BoneRules.Num(), 2);
	EXPECT_EQ(Settings->BoneRules[0].Pattern, TEXT("calf_l"));
	EXPECT_EQ(Settings->BoneRules[0].Kind, ETWJointKind::Fixed);
	EXPECT_TRUE(Settings->BoneRules[0].bGetsBody) << "a new rule starts from the defaults";
	EXPECT_EQ(Settings->BoneRules[1].Pattern, TEXT("calf_*"));

	// A null edit stands for Detect: it removes the bone's own rule and adds none.
	Editor->SetJointType(Settings, TEXT("calf_l"), nullptr);
	ASSERT_EQ(Settings->BoneRules.Num(), 1);
	EXPECT_EQ(Settings->BoneRules[0].Pattern, TEXT("calf_*")) << "a wildcard that also matches stays";
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Settings->BoneRules.Num(), 2);
	// Null settings must be tolerated, with nothing to edit.
	Editor->SetJointType(nullptr, TEXT("calf_l"), nullptr);
}

TEST(FTWContextRegionOperations, TheTargetChangesOnlyForARealChangeAndUndoRestoresTheHulls)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	UPhysicsAsset* Current = MakeNamedTarget(TEXT("PA_Current"), {TEXT("pelvis")});
	Mesh->SetPhysicsAsset(Current);
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	// The editor took its target from the mesh when it was made. Clearing the mesh's asset now
	// shows that the editor holds that choice itself.
	Mesh->SetPhysicsAsset(nullptr);
	ASSERT_EQ(Editor->GetTargetPhysicsAsset(), Current);
	// This empty paint is the marker for the rest of the test: if the hulls were rebuilt, region 5
	// would have its triangles back.
	Editor->SetRegionPaint(5, ETWRegionPaintAction::Clear);
	const uint64 Serial = Editor->GetEditSerial();
	const int32 Queue = UndoQueueLength();

	// Picking the current target again keeps the unsaved paint.
	Editor->SetPhysicsTarget(Current);
	// The direct call and the picker's handler must both recognise the target that is already set.
	Editor->HandlePhysicsTargetPicked(AssetDataOf(Current));
	EXPECT_TRUE(Editor->FindHull(5)->Triangles.IsEmpty());
	EXPECT_EQ(Editor->GetEditSerial(), Serial);
	EXPECT_EQ(UndoQueueLength(), Queue);

	// A pick of another class is refused and keeps the target and the paint.
	UPackage* Package = CreatePackage(TEXT("/Game/TWContextOpsTest/NotAPhysicsAsset"));
	// Any object that is not a Physics Asset will do here.
	UTWHullDetails* Wrong = NewObject<UTWHullDetails>(Package, TEXT("NotAPhysicsAsset"));
	Editor->HandlePhysicsTargetPicked(AssetDataOf(Wrong));
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), Current);
	EXPECT_TRUE(Editor->FindHull(5)->Triangles.IsEmpty());
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Choose a Physics Asset as the target; the target is unchanged."));

	// A target whose bodies this skeleton lacks is refused with the validation text.
	Editor->HandlePhysicsTargetPicked(AssetDataOf(MakeNamedTarget(TEXT("PA_Foreign"), {TEXT("tail")})));
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), Current);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("The Physics Asset contains bodies absent from this reference skeleton."));
	// Neither refused pick left an entry in the undo queue.
	EXPECT_EQ(UndoQueueLength(), Queue);

	// A real change is one transaction; the new target's regions are painted afresh.
	UPhysicsAsset* Next = MakeNamedTarget(TEXT("PA_Next"), {TEXT("spine")});
	Editor->HandlePhysicsTargetPicked(AssetDataOf(Next));
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), Next);
	EXPECT_GT(Editor->GetEditSerial(), Serial);
	// Region 5 was empty before the change, so its 12 triangles come from the new target's fresh
	// paint.
	EXPECT_EQ(Editor->FindHull(5)->Triangles.Num(), 12);
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Selected Physics Asset. Bake/Generate updates it and assigns it to this mesh."));
	EXPECT_EQ(UndoQueueLength(), Queue + 1);

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), Current);
	EXPECT_TRUE(Editor->FindHull(5)->Triangles.IsEmpty()) << "undo restores the paint the change discarded";
	// Redo has to bring back the target and the rebuilt hulls together, as undo did with the old
	// ones.
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), Next);
	EXPECT_EQ(Editor->FindHull(5)->Triangles.Num(), 12);

	// Clearing the picker asks for a new Physics Asset.
	Editor->HandlePhysicsTargetPicked(FAssetData());
	// Empty asset data counts as a valid choice of no target, unlike the wrong class above, which
	// left the target alone.
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), nullptr);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("A new Physics Asset will be created after successful generation."));
}

TEST(FTWContextRegionOperations, TheRegistryFindsEachOpenEditorOnceUntilItCloses)
{
	FUndoScope Undo;
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	// Held by pointers, not references, so that one editor can be released partway through the
	// test.
	TSharedPtr<FTWContextEditorToolkit> First = MakeEditor(Wall);
	TSharedPtr<FTWContextEditorToolkit> Second = MakeEditor(Mesh);
	EXPECT_EQ(FTWContextEditorToolkit::FindOpenEditor(Wall), First);
	EXPECT_EQ(FTWContextEditorToolkit::FindOpenEditor(Mesh), Second);
	EXPECT_EQ(FTWContextEditorToolkit::FindOpenEditor(nullptr), nullptr);
	{
		// This array holds shared references that would keep the second editor alive. The
		// enclosing block releases them before Second.Reset().
		const TArray<TSharedRef<FTWContextEditorToolkit>> Open = FTWContextEditorToolkit::GetOpenEditors();
		ASSERT_GE(Open.Num(), 2);
		EXPECT_EQ(Open.Last(), Second.ToSharedRef()) << "most recently opened last";
	}
	// Not strictly less, as both editors may open within one step of the clock.
	EXPECT_LE(First->GetOpenTime(), Second->GetOpenTime());
	// Drops the test's own reference, after which the registry must no longer find the editor; so
	// the registry cannot be what keeps an editor alive.
	Second.Reset();
	EXPECT_EQ(FTWContextEditorToolkit::FindOpenEditor(Mesh), nullptr) << "a destroyed editor leaves the registry";
	EXPECT_EQ(FTWContextEditorToolkit::FindOpenEditor(Wall), First);
}
