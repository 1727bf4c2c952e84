// Regions of the context editor on the articulated character and the fracture wall: what a build makes, what it
// restores from stored authoring, and the reload after a change of the twist-bone setting.
#include "Authoring/TWCollectionAuthoringData.h"
#include "Authoring/TWMeshFingerprint.h"
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "EditorReimportHandler.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "ScopedTransaction.h"
#include "Skeletal/TWCharacterTestAssets.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "UObject/UnrealType.h"

using namespace TWContextEditorTest;

namespace
{
// Stored authoring for Asset: one hull per listed bone (paint Triangles) and a fingerprint per listed name.
void StoreAuthoring(UPhysicsAsset* Asset, const TArray<TPair<FName, TArray<int32>>>& Hulls,
					const TMap<FName, FTWMeshFingerprint>& Fingerprints)
{
	// The data object is created with the asset as its outer and under the service's own object
	// name, then handed to StorePhysicsAuthoring once both maps below are filled.
	UTWPhysicsAssetAuthoringData* Data =
		NewObject<UTWPhysicsAssetAuthoringData>(Asset, FTWSkeletalCollisionService::PhysicsAuthoringObjectName, RF_Transient);
	for (const TPair<FName, TArray<int32>>& Entry : Hulls)
	{
		// The reference points into the Hulls array and holds until the next add, so the hull is
		// filled completely before the loop moves on.
		FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
		Hull.BoneName = Entry.Key;
		// The prefix tells a restored hull from a newly built one: spine becomes Stored_spine
		// here, while a fresh build names it Paint_spine.
		Hull.Name = FName(*(TEXT("Stored_") + Entry.Key.ToString()));
		// A character build gives these bones capsules, so a box found later can only have come
		// from the stored data.
		Hull.Type = ETWHullType::Box;
		Hull.Triangles = Entry.Value;
	}
	// Fingerprints are stored apart from the hulls, so a name may have a fingerprint without a
	// hull. The orphan cases depend on that.
	Data->SourceFingerprints = Fingerprints;
	FTWSkeletalCollisionService::StorePhysicsAuthoring(Asset, *Data);
}

// Names keep the order of the Children array, and the callers compare whole arrays, so a change of
// sibling order fails them too.
TArray<FName> ChildNames(const FTWContextTreeItem& Item)
{
	TArray<FName> Names;
	for (const TSharedPtr<FTWContextTreeItem>& Child : Item.Children)
		Names.Add(Child->Name);
	return Names;
}
} // namespace

TEST(FTWContextEditorRegions, TheCharacterGetsARegionPerWeightedBoneAndATreeItemPerBone)
{
	// Declared first so that it is destroyed last: the undo history is reset after the local
	// editor reference has gone.
	FUndoScope Undo;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	// The character settings and bone names below make sense for a skeletal editor alone, so a
	// wrong mode stops the test here.
	ASSERT_TRUE(Editor->IsSkeletal());
	EXPECT_NE(Editor->GetCharacterSettings(), nullptr);
	EXPECT_EQ(Editor->GetCollectionSettings(), nullptr);
	EXPECT_EQ(Editor->GetBaseToolkitName().ToString(), TEXT("Tarnwick \u2014 Skeletal"));

	// The root carries no geometry: a tree item but no region.
	EXPECT_EQ(Editor->GetTreeItems().Num(), 12);
	EXPECT_EQ(Editor->GetRegionCount(), 11);
	EXPECT_FALSE(Editor->GetRegions().Contains(0));
	// An ASSERT, because the next line indexes the first root item.
	ASSERT_EQ(Editor->GetRootTreeItems().Num(), 1);
	const FTWContextTreeItem& Root = *Editor->GetRootTreeItems()[0];
	EXPECT_EQ(Root.Name, FName(TEXT("root")));
	EXPECT_EQ(ChildNames(Root), TArray<FName>({TEXT("pelvis")}));
	EXPECT_EQ(ChildNames(*Root.Children[0]), TArray<FName>({TEXT("spine"), TEXT("thigh_l"), TEXT("thigh_r")}));

	for (const TPair<int32, FTWContextRegion>& Entry : Editor->GetRegions())
	{
		// The region key is the bone index. It finds the hull here and the fixture bone further
		// down, so both must number bones alike.
		const FTWHullDef* Hull = Editor->FindHull(Entry.Key);
		ASSERT_NE(Hull, nullptr) << Entry.Key;
		EXPECT_EQ(Hull->Type, ETWHullType::Capsule) << "only bone 0 would get a convex hull";
		EXPECT_EQ(Hull->Name.ToString(), TEXT("Paint_") + Hull->BoneName.ToString());
		EXPECT_EQ(Hull->Triangles, Entry.Value.Mesh.SourceTriangleIds) << "a new hull paints its whole region";
		EXPECT_EQ(Entry.Value.DefaultTriangles, Entry.Value.Mesh.SourceTriangleIds);
		// Each bone of the fixture is a box: six faces of two triangles make 12.
		EXPECT_EQ(Entry.Value.Mesh.Triangles.Num(), 12);
		ASSERT_TRUE(Entry.Value.Tree.IsValid());
		// The frame maps the region back to where the fixture put the bone's box.
		const FTWFixtureBone& Bone = TW::TestFixtures::GetArticulatedBones()[Entry.Key];
		FBox Box(ForceInit);
		// Region vertices are in the region's own frame, so they go through its transform before
		// they are compared with the fixture's centre. The box starts out empty; starting it at
		// the origin would pull the centre off.
		for (const FVector3d& Vertex : Entry.Value.Mesh.Vertices)
			Box += Entry.Value.Transform.TransformPosition(Vertex);
		EXPECT_TRUE(Box.GetCenter().Equals(Bone.BoxCenter, 1e-3)) << *Bone.Name.ToString();
	}
	// The smallest region is selected and shown.
	EXPECT_EQ(Editor->GetSelectedRegionIndex(), 1);
	EXPECT_EQ(Editor->GetSelectedRegionName(), FName(TEXT("pelvis")));
	EXPECT_EQ(Editor->GetHullDetails()->Hull.Name, FName(TEXT("Paint_pelvis")));
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("pelvis: 12 selected triangles. Enable Paint, drag to add, Shift to erase, Ctrl to flood. Fit previews; "
				   "Bake writes the asset."));
}

// Two editors are made of one mesh: the first supplies real triangle ids and a matching
// fingerprint, the second has to restore what was stored from them.
TEST(FTWContextEditorRegions, StoredAuthoringRestoresHullsAndCountsStaleAndOrphanedRegions)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	UPhysicsAsset* Target = TWCharacterTestAssets::MakePhysicsAsset();
	// spine (bone 2) claims the first head triangle; its fingerprint no longer matches. root has no region and tail
	// is no bone: both are orphans, only root has a row to flag.
	const TSharedRef<FTWContextEditorToolkit> Probe = MakeEditor(Mesh);
	// Probe was built before the mesh got the physics asset, so its regions hold the plain
	// skin-weighted triangles.
	const FTWContextRegion& Head = Probe->GetRegions()[3];
	const FTWContextRegion& Pelvis = Probe->GetRegions()[1];
	// A copy, because it gains a triangle: the spine's own 12 plus one of the head's make the 13
	// expected below.
	TArray<int32> SpinePaint = Probe->GetRegions()[2].Mesh.SourceTriangleIds;
	SpinePaint.Add(Head.Mesh.SourceTriangleIds[0]);
	// The default fingerprint stands for a mesh that has changed. The pelvis gets the fingerprint
	// of its real region, so one stored name matches and the spine does not.
	StoreAuthoring(Target, {{TEXT("spine"), SpinePaint}},
				   {{TEXT("spine"), FTWMeshFingerprint()},
					{TEXT("pelvis"), TW::MakeMeshFingerprint(Pelvis.Mesh)},
					{TEXT("root"), FTWMeshFingerprint()},
					{TEXT("tail"), FTWMeshFingerprint()}});
	// The asset must be on the mesh before the second MakeEditor, which builds the regions and
	// reads stored authoring while it creates the widgets.
	Mesh->SetPhysicsAsset(Target);

	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), Target);
	const FTWHullDef* Spine = Editor->FindHull(2);
	// The following lines dereference the hull, so a missing one ends the test.
	ASSERT_NE(Spine, nullptr);
	EXPECT_EQ(Spine->Name, FName(TEXT("Stored_spine")));
	EXPECT_EQ(Spine->Type, ETWHullType::Box);
	EXPECT_TRUE(Spine->bStale);
	// The pelvis has no stored hull, so its new one is judged by the stored fingerprint alone.
	EXPECT_FALSE(Editor->FindHull(1)->bStale) << "pelvis matches its fingerprint";
	EXPECT_EQ(Editor->GetRegions()[2].Mesh.Triangles.Num(), 13) << "the claimed head triangle joins the spine region";
	// The default triangles come from the skin weights and leave out the stored claim: 12 against
	// the 13 in the region mesh.
	EXPECT_EQ(Editor->GetRegions()[2].DefaultTriangles.Num(), 12) << "Reset Paint restores the skin-weighted triangles";
	EXPECT_EQ(Editor->GetRegions()[3].Mesh.Triangles.Num(), 12) << "the head keeps it as well";
	// The two are root and tail. Spine is stale but still has a region, so it does not count as an
	// orphan.
	EXPECT_EQ(Editor->GetOrphanedRegionCount(), 2);
	EXPECT_TRUE(Editor->GetTreeItems()[0]->bOrphaned);
	EXPECT_FALSE(Editor->GetTreeItems()[2]->bOrphaned);
	// Just the end is compared, because the status begins with text about the selected region.
	EXPECT_TRUE(Editor->GetStatusText().ToString().EndsWith(
		TEXT("  |  1 stale region needs review. Clear Paint or Reset Paint resolves a region.  |  2 stored regions no longer "
			 "match the mesh and kept unchanged.")))
		<< *Editor->GetStatusText().ToString();
	EXPECT_EQ(Editor->GetRegionTooltip(true).ToString(),
			  TEXT("Stored collision data exists for this bone, but the mesh no longer gives it triangles. The data is kept "
				   "unchanged."));
	Mesh->SetPhysicsAsset(nullptr);
}

// Pieces follow the same path as bones but differ in settings object, default hull type and
// naming.
TEST(FTWContextEditorRegions, TheWallGetsARegionPerBrickUnderItsCluster)
{
	FUndoScope Undo;
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
	ASSERT_FALSE(Editor->IsSkeletal());
	EXPECT_EQ(Editor->GetCharacterSettings(), nullptr);
	EXPECT_NE(Editor->GetCollectionSettings(), nullptr);
	EXPECT_EQ(Editor->GetTargetPhysicsAsset(), nullptr);
	EXPECT_EQ(Editor->GetBaseToolkitName().ToString(), TEXT("Tarnwick \u2014 Geometry Collection"));
	EXPECT_EQ(Editor->GetRegionCount(), 30);
	// Thirty bricks and the cluster above them make 31 rows, and the cluster is the row without a
	// region.
	EXPECT_EQ(Editor->GetTreeItems().Num(), 31);
	ASSERT_EQ(Editor->GetRootTreeItems().Num(), 1);
	EXPECT_EQ(Editor->GetRootTreeItems()[0]->Name, FName(TEXT("Cluster 30")));
	EXPECT_EQ(Editor->GetRootTreeItems()[0]->Children.Num(), 30);
	const FTWHullDef* Brick = Editor->FindHull(7);
	ASSERT_NE(Brick, nullptr);
	EXPECT_EQ(Brick->Name, FName(TEXT("Piece 7")));
	// Bricks default to convex hulls, where the character's limbs and torso get capsules.
	EXPECT_EQ(Brick->Type, ETWHullType::Convex);
	EXPECT_EQ(Brick->Triangles.Num(), 12);
	EXPECT_EQ(Editor->GetOrphanedRegionCount(), 0) << "no stored ids, no orphans";

	// A cluster's label is selectable, though it has no region.
	EXPECT_TRUE(Editor->SelectRegionByName(TEXT("cluster 30")));
	// Selecting the cluster succeeds, yet the status asks for another choice and the selected
	// region name is None, because there is nothing to paint. The lower-case spelling was accepted
	// as well.
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Select a weighted bone or rigid piece with mesh geometry."));
	EXPECT_EQ(Editor->GetSelectedRegionName(), NAME_None);
	EXPECT_TRUE(Editor->SelectRegionById(4));
	EXPECT_EQ(Editor->GetSelectedRegionName(), FName(TEXT("Piece 4")));
	// No row has index 99, so the selection is refused, unlike the cluster's, which has a row.
	EXPECT_FALSE(Editor->SelectRegionById(99));
	EXPECT_FALSE(Editor->SelectRegionByName(TEXT("Brick_4"))) << "pieces are named by their label, not the bone name";
}

// Piece hulls are keyed by GUID, while the editor looks them up by transform index; the test
// stores under Ids[5] and expects the result at region 5.
TEST(FTWContextEditorRegions, TheWallRestoresPieceHullsByTheirStableIds)
{
	FUndoScope Undo;
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FGeometryCollection& Data = *Wall->GetGeometryCollection();
	// The ids must exist before the attribute is fetched, because the pointer that FindAttribute
	// returns is dereferenced at once.
	TW::EnsurePieceIds(Data);
	const TManagedArray<FGuid>& Ids = *Data.FindAttribute<FGuid>(TW::PieceIdAttribute, FGeometryCollection::TransformGroup);
	UTWCollectionAuthoringData* Stored = NewObject<UTWCollectionAuthoringData>(Wall);
	// The reference into PieceHulls stays valid while it is filled, since the later adds go to the
	// other map.
	FTWHullDef& Saved = Stored->PieceHulls.Add(Ids[5]);
	Saved.Name = TEXT("Keystone");
	Saved.Type = ETWHullType::Box;
	Saved.Triangles = {0, 1};
	// A default fingerprint does not match the brick's mesh, so the restored hull has to come back
	// stale.
	Stored->SourceFingerprints.Add(Ids[5], FTWMeshFingerprint());
	Stored->SourceFingerprints.Add(FGuid::NewGuid(), FTWMeshFingerprint()); // a piece that is gone
	// Attached before MakeEditor, because the regions and their stored hulls are read while the
	// editor is made.
	Wall->AddAssetUserData(Stored);

	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
	const FTWHullDef* Keystone = Editor->FindHull(5);
	ASSERT_NE(Keystone, nullptr);
	EXPECT_EQ(Keystone->Name, FName(TEXT("Keystone")));
	EXPECT_TRUE(Keystone->bStale);
	// Piece 6 has nothing stored, so its hull is new and starts out current.
	EXPECT_FALSE(Editor->FindHull(6)->bStale);
	// The random id belongs to no piece and is the one orphan. Ids[5] still has its piece, so its
	// mismatch counts as stale instead.
	EXPECT_EQ(Editor->GetOrphanedRegionCount(), 1);
}

// The reload throws working paint away, so the setting and the paint have to return in a single
// undo step.
TEST(FTWContextEditorRegions, ChangingTwistBonesReloadsRegionsAndUndoBringsThePaintBack)
{
	FUndoScope Undo;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	// Three regions are emptied and region 7 keeps its paint, so the end of the test can tell
	// restored paint from paint that was merely wiped.
	for (const int32 Bone : {4, 5, 6})
		Editor->SetRegionPaint(Bone, ETWRegionPaintAction::Clear);
	ASSERT_TRUE(Editor->FindHull(5)->Triangles.IsEmpty());

	UTWCharacterGenerationSettings* Settings = Editor->GetCharacterSettings();
	FProperty* Twist = UTWCharacterGenerationSettings::StaticClass()->FindPropertyByName(TEXT("bSeparateTwistBones"));
	ASSERT_NE(Twist, nullptr);
	const uint64 Serial = Editor->GetEditSerial();
	{
		// As the details panel does it: one transaction around the pre-change, the value and the post-change.
		FScopedTransaction Transaction(FText::FromString(TEXT("Edit Separate Twist Bones")));
		Settings->PreEditChange(Twist);
		// The old value has to be recorded before the assignment, or undo would have nothing to
		// put back.
		Settings->Modify();
		Settings->bSeparateTwistBones = true;
		FPropertyChangedEvent Event(Twist, EPropertyChangeType::ValueSet);
		Settings->PostEditChangeProperty(Event);
	}
	// No Tick runs in between, so the reload has already happened within the property
	// notification, while the transaction was open.
	EXPECT_GT(Editor->GetEditSerial(), Serial);
	EXPECT_EQ(Editor->FindHull(5)->Triangles.Num(), 12) << "the reload paints every region again";
	// The regions already match the new setting, so no rebuild is left to do.
	EXPECT_FALSE(Editor->NeedsRegionRebuild());

	// An interactive drag is not reported; other properties never reload.
	Settings->LOD = -1;
	FProperty* LOD = UTWCharacterGenerationSettings::StaticClass()->FindPropertyByName(TEXT("LOD"));
	FPropertyChangedEvent Drag(LOD, EPropertyChangeType::Interactive);
	Settings->PostEditChangeProperty(Drag);
	EXPECT_FALSE(Editor->NeedsRegionRebuild()) << "a negative LOD builds LOD 0";

	// LOD was written without a transaction, so the newest undo step is still the twist-bone edit.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_FALSE(Settings->bSeparateTwistBones);
	EXPECT_TRUE(Editor->FindHull(5)->Triangles.IsEmpty()) << "undo restores the discarded paint";
	EXPECT_TRUE(Editor->FindHull(4)->Triangles.IsEmpty());
	// Region 7 was full before the edit and is full after the undo, so the undo brings back each
	// region's own state.
	EXPECT_EQ(Editor->FindHull(7)->Triangles.Num(), 12);
}

TEST(FTWContextEditorRegions, AReimportMarksEveryWorkingHullStale)
{
	FUndoScope Undo;
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Wall);
	const uint64 Serial = Editor->GetEditSerial();
	// The two broadcasts each miss one condition: first a different wall that succeeded, then this
	// wall with a failed import.
	FReimportManager::Instance()->OnPostReimport().Broadcast(TWCharacterTestAssets::MakeWall(), true);
	FReimportManager::Instance()->OnPostReimport().Broadcast(Wall, false);
	EXPECT_FALSE(Editor->FindHull(3)->bStale) << "another asset or a failed reimport changes nothing";
	// Now both conditions hold, the right asset and success, and the hulls are marked.
	FReimportManager::Instance()->OnPostReimport().Broadcast(Wall, true);
	EXPECT_GT(Editor->GetEditSerial(), Serial);
	EXPECT_TRUE(Editor->FindHull(3)->bStale);
	EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("Source reimported. Clear Paint or Select All")));
	// All 30 bricks are counted, though none of their geometry has changed: the reimport itself
	// makes the working hulls stale.
	EXPECT_TRUE(Editor->GetStatusText().ToString().Contains(TEXT("30 stale regions need review.")));
	Editor->SetRegionPaint(3, ETWRegionPaintAction::Reset);
	EXPECT_FALSE(Editor->FindHull(3)->bStale) << "Reset Paint resolves a region";
}
