/*
 * Checks how collision authoring data is created on a Static Mesh, saved, loaded and brought up to
 * the current schema. The file-based tests go through one fixture: it makes a mesh in its own
 * package, saves it, may edit the saved JSON to imitate another schema version, and loads a second
 * copy to compare with the first. Other tests call the upgrade functions directly on hull arrays,
 * with no file involved. The fixture's mount point and undo buffer are global state, so both are
 * reset around each test.
 */
#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWAuthoringUpgrade.h"
#include "Authoring/TWHullTestUtils.h"
#include "Authoring/TWCollectionAuthoringData.h"
#include "Authoring/TWPhysicsAssetAuthoringData.h"
#include "Core/Geometry/TWMesh.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Misc/PackageName.h"
#include "ScopedTransaction.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace
{
// HullId is left at its default, so a test that needs the shape tied to its hull must set it.
FTWShape MakeImportedShape(const TCHAR* Name)
{
	FTWShape Shape;
	Shape.Name = Name;
	Shape.Type = ETWHullType::Box;
	Shape.Dimensions = FVector(2, 4, 6);
	return Shape;
}

// Only the id, the centroid's x and the weight vary. Samples with opposite x are therefore exact
// mirror images across the X axis, which the mirror axis test relies on.
FTWTriangleSample MakeSample(int32 Id, double X, float Weight = 1.0f)
{
	FTWTriangleSample Sample;
	Sample.SourceTriangleId = Id;
	Sample.Centroid = FVector(X, 0.5, 0.25);
	Sample.Normal = FVector(0, 0, 1);
	Sample.PaintWeight = Weight;
	return Sample;
}

// Saves a Static Mesh with authoring data into a package of its own and loads it back, optionally editing the saved
// properties of the authoring data in between, the way an older or newer build would have written them.
struct FTWAuthoringDataFileTest : testing::Test
{
	std::filesystem::path Dir;
	static inline int32 Counter = 0; // package names stay unique across the tests of one run

	void SetUp() override
	{
		// The process id gives simultaneous test runs separate directories.
		Dir = std::filesystem::temp_directory_path() / ("TWAuthoringData_" + std::to_string(getpid()));
		// Clears what an earlier run with the same process id may have left behind.
		std::filesystem::remove_all(Dir);
		FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
		// Starts with an empty undo buffer, so that a test can count just its own transactions.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	}
	void TearDown() override
	{
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		// The arguments must match those of RegisterMountPoint in SetUp, or /Game/ would stay
		// mapped to a deleted directory for the next test.
		FPackageName::UnRegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
		std::filesystem::remove_all(Dir);
	}

	UStaticMesh* MakeMesh(FString& OutPackageName)
	{
		OutPackageName = FString::Printf(TEXT("/Game/Meshes/Rock%d"), ++Counter);
		UPackage* Package = CreatePackage(*OutPackageName);
		// RF_Transactional lets undo record changes to the mesh, which the undo test needs to see
		// new data leave it again.
		return NewObject<UStaticMesh>(Package, TEXT("Rock"), RF_Public | RF_Standalone | RF_Transactional);
	}

	UStaticMesh* SaveAndLoad(UStaticMesh* Mesh, const FString& PackageName,
							 const std::function<void(nlohmann::json&)>& EditAuthoringProperties = nullptr)
	{
		const FString Filename = FPackageName::LongPackageNameToFilename(PackageName);
		// EXPECT is used throughout because the fatal ASSERT macros cannot be used in a function
		// that returns a value.
		EXPECT_TRUE(UPackage::SavePackage(Mesh->GetPackage(), Mesh, *Filename, FSavePackageArgs()));
		if (EditAuthoringProperties)
		{
			nlohmann::json Doc;
			// The stream is a temporary, closed at the end of the statement, so the same file can
			// be reopened for writing below.
			std::ifstream(std::string(*Filename)) >> Doc;
			bool bFound = false;
			for (nlohmann::json& Object : Doc["Objects"])
				if (Object.value("Class", std::string()).ends_with("TWAuthoringData"))
				{
					EditAuthoringProperties(Object["Properties"]);
					bFound = true;
				}
			// Without this check, an edit that found no object to change would go unnoticed and
			// the test would load unmodified data.
			EXPECT_TRUE(bFound);
			std::ofstream(std::string(*Filename)) << Doc.dump();
		}
		// Moves the old mesh out of its package and off the name Rock, so that LoadObject cannot
		// find the copy still in memory and has to read the file. Callers can go on comparing the
		// old object with the loaded one.
		Mesh->Rename(*FString::Printf(TEXT("Old%d"), Counter), GetTransientPackage());
		Mesh->GetPackage()->Rename(*(PackageName + TEXT("_Old")));
		return LoadObject<UStaticMesh>(nullptr, *(PackageName + TEXT(".Rock")));
	}
};
} // namespace

TEST_F(FTWAuthoringDataFileTest, NewDataIsCreatedOnceAtTheCurrentSchemaInsideTheCallersTransaction)
{
	// The class default holds the untagged version. A file without a SchemaVersion leaves that
	// default in place on load, which is how untagged data can be told from data stamped 3.
	EXPECT_EQ(GetDefault<UTWAuthoringData>()->SchemaVersion, UTWAuthoringData::UntaggedSchemaVersion);
	EXPECT_EQ(TW::FindAuthoringData(nullptr), nullptr);
	EXPECT_EQ(TW::FindOrAddAuthoringData(nullptr), nullptr);

	FString PackageName;
	UStaticMesh* Mesh = MakeMesh(PackageName);
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr) << "finding never creates";
	EXPECT_FALSE(Mesh->GetPackage()->IsDirty()) << "finding marks nothing";
	UTWAuthoringData* Data = nullptr;
	{
		// Creating the object and adding the hull share this transaction, so the single undo below
		// has to remove both.
		FScopedTransaction Transaction(FText::FromString(TEXT("Add Collision Hull")));
		Data = TW::FindOrAddAuthoringData(Mesh);
		ASSERT_NE(Data, nullptr);
		Data->Modify();
		Data->Hulls.AddDefaulted();
	}
	EXPECT_EQ(Data->SchemaVersion, 3);
	EXPECT_TRUE(Mesh->GetPackage()->IsDirty()) << "the mesh gained data to save";
	EXPECT_EQ(Data->GetOuter(), Mesh);
	EXPECT_TRUE(Data->HasAnyFlags(RF_Transactional));
	EXPECT_FALSE(Data->bHasSourceFingerprint);
	EXPECT_EQ(TW::FindAuthoringData(Mesh), Data);
	EXPECT_EQ(TW::FindOrAddAuthoringData(Mesh), Data);
	// Still one entry: the repeated lookups after the transaction closed recorded nothing of their
	// own.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr) << "undo takes the new data off the mesh";
	ASSERT_TRUE(GEditor->RedoTransaction());
	// Redo brings back the very same object, not an equal copy, so the pointer held since creation
	// is valid again.
	EXPECT_EQ(TW::FindAuthoringData(Mesh), Data);

	const UClass* Class = UTWAuthoringData::StaticClass();
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_EditInlineNew) && Class->HasAnyClassFlags(CLASS_DefaultToInstanced));
	EXPECT_EQ(Class->GetMetaData(TEXT("ToolTip")),
			  TEXT("Non-destructive definitions. The object and all authoring fields are editor-only."));
	EXPECT_EQ(Class->FindPropertyByName(TEXT("Hulls"))->GetMetaData(TEXT("TitleProperty")), TEXT("Name"));
}

TEST_F(FTWAuthoringDataFileTest, CurrentDataRoundTripsThroughSaveAndLoad)
{
	FString PackageName;
	UStaticMesh* Mesh = MakeMesh(PackageName);
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	FTWHullDef Painted;
	Painted.Id = FGuid(11, 12, 13, 14);
	Painted.Name = TEXT("Body");
	Painted.Type = ETWHullType::AutoDecompose;
	Painted.Triangles = {2, 5, 9};
	// Weights below 1 must survive here because the file is tagged with schema 3. In untagged data
	// the upgrade raises the weights of a hull's own triangles to 1, as the next test shows.
	Painted.PaintWeights = {{2, 1.0f}, {5, 0.75f}, {9, 0.3f}};
	Painted.PaintSamples = {MakeSample(2, 1.0), MakeSample(5, 2.0, 0.75f), MakeSample(9, 3.0, 0.3f)};
	Painted.UnmappedPaintSamples = {MakeSample(40, 7.5)};
	Painted.UnmappedTriangleCount = 1;
	Painted.Decomposition.MaxHulls = 7;
	Painted.Decomposition.BackendName = TEXT("Native");
	Painted.Fit.CylinderSides = 9;
	Painted.CollisionEnabled = ECollisionEnabled::PhysicsOnly;
	FTWHullDef Mirror = Painted;
	// The copy took over Painted's Id, and a repeated Id would be replaced on load, so the mirror
	// needs its own.
	Mirror.Id = FGuid(21, 22, 23, 24);
	Mirror.Name = TEXT("Body_MirrorX");
	Mirror.MirrorOf = Painted.Id;
	Mirror.MirrorAxis = ETWMirrorAxis::X;
	Mirror.MirrorUnmatchedCount = 2;
	Mirror.bStale = true;
	FTWHullDef Imported;
	Imported.Name = TEXT("UCX_Rock");
	Imported.ImportedShapes = {MakeImportedShape(TEXT("UBX_Rock_00"))};
	// The helper leaves the shape without an owner; linking it to its hull puts the data in its
	// settled form, which loading should return unchanged.
	Imported.ImportedShapes[0].HullId = Imported.Id;
	Imported.bLocked = true;
	Imported.BoneName = TEXT("Root");
	Data->Hulls = {Painted, Mirror, Imported};
	Data->bHasSourceFingerprint = true;
	Data->SourceFingerprint.VertexCount = 8;
	Data->SourceFingerprint.TopologyHash = 0xdeadbeef;
	Data->SourceFingerprint.Bounds = FBox(FVector(-1, -2, -3), FVector(4, 5, 6));
	Data->BakedLinks.Add({Imported.Id, TEXT("UBX_Rock_00"), ETWHullType::Box});
	// A copy taken before saving, so the comparison would also notice if saving itself changed the
	// hulls in memory.
	const TArray<FTWHullDef> Expected = Data->Hulls;

	UStaticMesh* Loaded = SaveAndLoad(Mesh, PackageName);
	ASSERT_NE(Loaded, nullptr);
	UTWAuthoringData* LoadedData = TW::FindAuthoringData(Loaded);
	ASSERT_NE(LoadedData, nullptr);
	EXPECT_NE(LoadedData, Data);
	EXPECT_EQ(LoadedData->SchemaVersion, 3);
	EXPECT_TRUE(TWTest::SameHulls(LoadedData->Hulls, Expected)) << "ids, paint, settings and links come back unchanged";
	EXPECT_TRUE(LoadedData->bHasSourceFingerprint);
	EXPECT_TRUE(LoadedData->SourceFingerprint == Data->SourceFingerprint);
	ASSERT_EQ(LoadedData->BakedLinks.Num(), 1);
	EXPECT_EQ(LoadedData->BakedLinks[0].HullId, Imported.Id);
	EXPECT_EQ(LoadedData->BakedLinks[0].ElementName, FName(TEXT("UBX_Rock_00")));
	EXPECT_FALSE(Loaded->GetPackage()->IsDirty());
}

TEST_F(FTWAuthoringDataFileTest, UntaggedDataIsRepairedAndUpgradedOnLoad)
{
	FString PackageName;
	UStaticMesh* Mesh = MakeMesh(PackageName);
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	FTWHullDef Soft; // unsorted, repeated triangles with soft weights and samples
	Soft.Name = TEXT("Soft");
	// Sorting and removing the repeat should turn this into {2, 5, 9}.
	Soft.Triangles = {9, 2, 9, 5};
	// Triangle 2 has a soft weight, 5 and 9 have none, and 77 is not a triangle of this hull.
	// After the upgrade the first three should weigh 1, while 77 keeps 0.5.
	Soft.PaintWeights = {{2, 0.25f}, {77, 0.5f}};
	Soft.PaintSamples = {MakeSample(2, 1.0, 0.25f)};
	Soft.UnmappedPaintSamples = {MakeSample(3, 1.5, 0.4f)};
	FTWHullDef NoSamples = Soft; // same Id: the second holder gets a new one
	NoSamples.Name = TEXT("NoSamples");
	NoSamples.Triangles = {4};
	NoSamples.PaintSamples.Reset();
	NoSamples.UnmappedPaintSamples.Reset();
	NoSamples.PaintWeights.Reset();
	FTWHullDef ZeroId;
	ZeroId.Name = TEXT("Wheel_MirrorY");
	ZeroId.MirrorOf = Soft.Id; // a link saved before axes were stored: filled from the name
	FTWHullDef Broken;
	Broken.Name = TEXT("Broken");
	// No hull has this Id, so the upgrade should clear the link and set its unmatched count back
	// to 0.
	Broken.MirrorOf = FGuid(99, 0, 0, 0);
	Broken.MirrorUnmatchedCount = 4;
	FTWHullDef Mixed;
	Mixed.Name = TEXT("Mixed");
	Mixed.Triangles = {1};
	Mixed.PaintSamples = {MakeSample(1, 0.5)};
	Mixed.ImportedShapes = {MakeImportedShape(TEXT("UCX_A"))};
	// The order matters twice: Soft comes before the hull that repeats its Id, and the JSON edit
	// below addresses ZeroId by its index 2.
	Data->Hulls = {Soft, NoSamples, ZeroId, Broken, Mixed};
	const FGuid SoftId = Soft.Id;

	UStaticMesh* Loaded = SaveAndLoad(Mesh, PackageName,
									  [](nlohmann::json& Properties)
									  {
										  Properties.erase("SchemaVersion");
										  // The zero Id is written straight into the file, after
										  // the save, so that it is the loading code that meets
										  // it.
										  Properties["Hulls"][2]["Id"] = "00000000000000000000000000000000";
									  });
	ASSERT_NE(Loaded, nullptr);
	const UTWAuthoringData* Upgraded = TW::FindAuthoringData(Loaded);
	ASSERT_NE(Upgraded, nullptr);
	EXPECT_EQ(Upgraded->SchemaVersion, 3);
	const TArray<FTWHullDef>& Hulls = Upgraded->Hulls;
	// Five hulls were saved; Mixed holds both paint and an imported shape and becomes two.
	ASSERT_EQ(Hulls.Num(), 6) << "the mixed hull was split";

	TSet<FGuid> Ids;
	for (const FTWHullDef& Hull : Hulls)
	{
		EXPECT_TRUE(Hull.Id.IsValid()) << *Hull.Name.ToString();
		Ids.Add(Hull.Id);
	}
	EXPECT_EQ(Ids.Num(), 6) << "ids are unique";
	EXPECT_EQ(Hulls[0].Id, SoftId) << "the first holder of a repeated id keeps it";

	EXPECT_EQ(Hulls[0].Triangles, (TArray<int32>{2, 5, 9}));
	EXPECT_EQ(Hulls[0].PaintWeights[2], 1.0f);
	EXPECT_EQ(Hulls[0].PaintWeights[5], 1.0f);
	EXPECT_EQ(Hulls[0].PaintWeights[77], 0.5f) << "weights of other ids stay";
	EXPECT_EQ(Hulls[0].PaintSamples[0].PaintWeight, 1.0f);
	EXPECT_EQ(Hulls[0].UnmappedPaintSamples[0].PaintWeight, 1.0f);
	// One sample for three triangles is enough to avoid the stale flag; the next hull has a
	// triangle and no samples at all.
	EXPECT_FALSE(Hulls[0].bStale);
	EXPECT_TRUE(Hulls[1].bStale) << "triangles without samples cannot follow a reimport";

	// The link still holds because Soft, as the first holder, kept its Id. The axis Y comes from
	// the name suffix _MirrorY.
	EXPECT_EQ(Hulls[2].MirrorOf, SoftId);
	EXPECT_EQ(Hulls[2].MirrorAxis, ETWMirrorAxis::Y);
	EXPECT_FALSE(Hulls[3].MirrorOf.IsValid());
	EXPECT_EQ(Hulls[3].MirrorUnmatchedCount, 0);

	EXPECT_EQ(Hulls[4].Name, FName(TEXT("Mixed")));
	EXPECT_EQ(Hulls[4].Triangles, (TArray<int32>{1}));
	EXPECT_TRUE(Hulls[4].ImportedShapes.IsEmpty());
	EXPECT_EQ(Hulls[5].Name, FName(TEXT("Mixed_Imported")));
	EXPECT_TRUE(Hulls[5].Triangles.IsEmpty());
	EXPECT_EQ(Hulls[5].ImportedShapes.Num(), 1);
	EXPECT_FALSE(Loaded->GetPackage()->IsDirty()) << "the upgraded form is written at the next save, not now";
}

TEST_F(FTWAuthoringDataFileTest, NewerSchemaDataIsNeitherUpgradedNorRemapped)
{
	FString PackageName;
	UStaticMesh* Mesh = MakeMesh(PackageName);
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	FTWHullDef Hull;
	Hull.Triangles = {7, 3, 3};
	Hull.ImportedShapes = {MakeImportedShape(TEXT("UCX_B"))};
	// Each repair would leave a trace on this data: the triangles are unsorted with a repeat,
	// paint and an imported shape share a hull, and both hulls have the same Id.
	Data->Hulls = {Hull, Hull};

	UStaticMesh* Loaded = SaveAndLoad(Mesh, PackageName, [](nlohmann::json& Properties) { Properties["SchemaVersion"] = 4; });
	ASSERT_NE(Loaded, nullptr);
	UTWAuthoringData* Newer = TW::FindAuthoringData(Loaded);
	ASSERT_NE(Newer, nullptr);
	EXPECT_EQ(Newer->SchemaVersion, 4);
	EXPECT_TRUE(Newer->IsFromNewerSchema());
	EXPECT_TRUE(TWTest::SameHulls(Newer->Hulls, Data->Hulls)) << "no repair, split or relink of data this build does not own";

	FTWMesh Triangle;
	Triangle.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)};
	Triangle.Triangles = {FIntVector3(0, 1, 2)};
	FString Error;
	// A refused remap must also leave no side effects, so the hulls and the fingerprint flag are
	// checked after the error text.
	EXPECT_FALSE(Newer->RemapPaint(Triangle, Error, 0.1, 45.0));
	EXPECT_EQ(Error, TEXT("Authoring data was saved by a newer plugin schema."));
	EXPECT_TRUE(TWTest::SameHulls(Newer->Hulls, Data->Hulls));
	EXPECT_FALSE(Newer->bHasSourceFingerprint);
}

TEST_F(FTWAuthoringDataFileTest, VersionOneDataGetsFreshIdsOnlyForRepeatsAndZeros)
{
	FString PackageName;
	UStaticMesh* Mesh = MakeMesh(PackageName);
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	FTWHullDef First;
	First.Id = FGuid(5, 6, 7, 8);
	// Copies the Id as well, which makes Second the repeat; First, earlier in the array, should
	// keep it.
	FTWHullDef Second = First;
	FTWHullDef Third;
	Third.Id = FGuid(9, 9, 9, 9);
	Data->Hulls = {First, Second, Third};
	// Version 1 is written as an explicit tag here, unlike the untagged case, where the property
	// is missing from the file.
	UStaticMesh* Loaded = SaveAndLoad(Mesh, PackageName, [](nlohmann::json& Properties) { Properties["SchemaVersion"] = 1; });
	ASSERT_NE(Loaded, nullptr);
	const TArray<FTWHullDef>& Hulls = TW::FindAuthoringData(Loaded)->Hulls;
	ASSERT_EQ(Hulls.Num(), 3);
	EXPECT_EQ(Hulls[0].Id, FGuid(5, 6, 7, 8));
	EXPECT_NE(Hulls[1].Id, FGuid(5, 6, 7, 8));
	EXPECT_TRUE(Hulls[1].Id.IsValid());
	EXPECT_EQ(Hulls[2].Id, FGuid(9, 9, 9, 9));
	EXPECT_EQ(TW::FindAuthoringData(Loaded)->SchemaVersion, 3);
}

TEST(TWAuthoringUpgrade, MixedHullSplitsIntoPaintedThenImportedAndMirrorsFollowThePaint)
{
	FTWHullDef Mixed;
	Mixed.Name = TEXT("Door");
	Mixed.Triangles = {1, 2, 3, 4, 5};
	Mixed.PaintWeights = {{1, 1.0f}};
	Mixed.ImportedShapes = {MakeImportedShape(TEXT("UBX_Door_00")), MakeImportedShape(TEXT("UBX_Door_01"))};
	FTWHullDef Plain;
	Plain.Name = TEXT("Frame");
	FTWHullDef Mirror;
	Mirror.Name = TEXT("Door_MirrorX");
	Mirror.MirrorOf = Mixed.Id;
	Mirror.MirrorAxis = ETWMirrorAxis::X;
	TArray<FTWHullDef> Hulls = {Mixed, Plain, Mirror};
	const FGuid OldId = Mixed.Id;

	// The return value counts the hulls that were split, not all that were changed: the mirror is
	// relinked too, yet the result is 1.
	EXPECT_EQ(TW::UpgradeHullsToSchema3(Hulls), 1);
	ASSERT_EQ(Hulls.Num(), 4);
	// The imported half is inserted right behind the painted one, so Frame moves from index 1 to 2
	// and the mirror from 2 to 3. These references hold only while the array is not resized.
	const FTWHullDef& Painted = Hulls[0];
	const FTWHullDef& Imported = Hulls[1];
	EXPECT_NE(Painted.Id, OldId);
	EXPECT_EQ(Painted.Name, FName(TEXT("Door")));
	EXPECT_EQ(Painted.Triangles.Num(), 5);
	EXPECT_EQ(Painted.PaintWeights.Num(), 1);
	EXPECT_TRUE(Painted.ImportedShapes.IsEmpty());
	// The imported half keeps the old Id and the painted half gets a new one. Links by Id to the
	// imported shapes stay valid, while a mirror link has to be redirected to the paint.
	EXPECT_EQ(Imported.Id, OldId);
	EXPECT_EQ(Imported.Name, FName(TEXT("Door_Imported")));
	EXPECT_EQ(Imported.Color, TW::GetHullColor(3)) << "the colour of the hull count before the insertion";
	EXPECT_TRUE(Imported.Triangles.IsEmpty() && Imported.PaintWeights.IsEmpty());
	ASSERT_EQ(Imported.ImportedShapes.Num(), 2);
	for (const FTWShape& Shape : Imported.ImportedShapes)
		EXPECT_EQ(Shape.HullId, OldId);
	EXPECT_EQ(Hulls[2].Name, FName(TEXT("Frame")));
	EXPECT_EQ(Hulls[3].MirrorOf, Painted.Id);
	EXPECT_EQ(Hulls[3].MirrorAxis, ETWMirrorAxis::X);

	EXPECT_EQ(TW::SplitPaintedAndImportedHulls(Hulls), 0) << "a split array has nothing left to split";
}

TEST(UTWPhysicsAssetAuthoringData, InheritsTheSchemaRulesAndCollectionDataStartsEmpty)
{
	UTWPhysicsAssetAuthoringData* Physics = NewObject<UTWPhysicsAssetAuthoringData>(GetTransientPackage());
	// A new object is stamped with schema 3 while the class default below stays at 2, so a missing
	// tag can still be recognised.
	EXPECT_EQ(Physics->SchemaVersion, 3);
	EXPECT_EQ(GetDefault<UTWPhysicsAssetAuthoringData>()->SchemaVersion, 2);
	EXPECT_TRUE(Physics->SourceMesh.IsNull());
	EXPECT_EQ(UTWPhysicsAssetAuthoringData::StaticClass()->GetMetaData(TEXT("ToolTip")),
			  TEXT("Definitions and ownership metadata live on the Physics Asset, and are stripped when cooking."));

	const UTWCollectionAuthoringData* Collection = NewObject<UTWCollectionAuthoringData>(GetTransientPackage());
	// Collection data counts its schema versions separately, starting at 1.
	EXPECT_EQ(Collection->SchemaVersion, 1);
	EXPECT_EQ(Collection->Settings.Type, ETWHullType::AutoDecompose);
	const FTWFitSettings DefaultFit;
	const FTWDecompositionSettings DefaultDecomposition;
	// Comparing whole structs by reflection also covers properties added to the settings later.
	EXPECT_TRUE(FTWFitSettings::StaticStruct()->CompareScriptStruct(&Collection->Settings.Fit, &DefaultFit));
	EXPECT_TRUE(FTWDecompositionSettings::StaticStruct()->CompareScriptStruct(&Collection->Settings.Decomposition,
																			  &DefaultDecomposition));
	EXPECT_TRUE(Collection->Settings.TransformIndices.IsEmpty()) << "every rigid leaf with geometry";
	EXPECT_TRUE(Collection->PieceOverrides.IsEmpty() && Collection->PieceHulls.IsEmpty());

	const FTWCollectionPieceOverride Override;
	EXPECT_EQ(Override.TransformIndex, -1);
	EXPECT_FALSE(Override.PieceId.IsValid());
	EXPECT_EQ(Override.Type, ETWHullType::Convex);
}

TEST(TWAuthoringUpgrade, LinkAxesAreFilledFromPaintAndLeftNoneWhenNothingTellsThem)
{
	FTWHullDef Left;
	Left.Name = TEXT("Left");
	Left.PaintSamples = {MakeSample(0, -4.0), MakeSample(1, -2.0)};
	FTWHullDef Right = Left;
	// Right began as a copy of Left and needs its own Id, or its mirror link would name an Id that
	// both hulls hold.
	Right.Id = FGuid::NewGuid();
	Right.Name = TEXT("Right");
	for (FTWTriangleSample& Sample : Right.PaintSamples)
		Sample.Centroid.X = -Sample.Centroid.X;
	Right.MirrorOf = Left.Id;
	FTWHullDef Unpainted;
	Unpainted.Name = TEXT("Copy");
	Unpainted.MirrorOf = Left.Id;
	TArray<FTWHullDef> Hulls = {Left, Right, Unpainted};

	// Zero means that no hull was split; the missing axis is still filled in by the same call.
	EXPECT_EQ(TW::UpgradeHullsToSchema3(Hulls), 0);
	EXPECT_EQ(Hulls[1].MirrorAxis, ETWMirrorAxis::X) << "estimated from the two hulls' paint";
	EXPECT_EQ(Hulls[2].MirrorOf, Left.Id) << "a link to an existing hull is sound and stays";
	EXPECT_EQ(Hulls[2].MirrorAxis, ETWMirrorAxis::None) << "no stored axis, no name suffix, no paint";
}
