// The fixture assets and the validate-characters commandlet, on packages saved under a temporary /Game/ root.
#include "Batch/TWTestFixtures.h"
#include "Batch/TWValidateCharactersCommandlet.h"
#include "TWFixtureRootTest.h"

#include "Chaos/ImplicitObjectTransformed.h"
#include "Chaos/ImplicitObjectUnion.h"
#include "CoreGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/PackageName.h"
#include "MeshDescription.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Reads in binary mode, so line endings are not translated and two reads compare byte for byte. A
// file that cannot be opened gives an empty string, which means that two missing files compare
// equal; the cube test therefore checks first that its package exists.
std::string ReadFixtureFileBytes(const std::filesystem::path& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

using FTWTestFixturesTest = FTWFixtureRootTest;
} // namespace

// Checks the cube in three stages: the saved package exists, the source geometry and the collision
// box agree in size, and a second creation under the same root fails without touching the file.
TEST_F(FTWTestFixturesTest, TheCubeIsAHundredCentimetreBoxWithOneBoxElement)
{
	FString Error;
	UStaticMesh* Cube = TW::TestFixtures::CreateFixtureCube(Root, Error);
	ASSERT_NE(Cube, nullptr) << *Error;
	EXPECT_TRUE(std::filesystem::exists(FileOf(TEXT("Tests/FixtureCube"))));
	// The counts below are those of the source mesh description, not of the render data.
	const FMeshDescription& Mesh = *Cube->GetMeshDescription(0);
	EXPECT_EQ(Mesh.GetNumVertices(), 8);
	// Each face has four vertex instances of its own, 6 * 4 = 24, because the three faces meeting
	// at a vertex need different normals there. The triangle count follows from two triangles per
	// quad, 6 * 2 = 12.
	EXPECT_EQ(Mesh.GetNumVertexInstances(), 24);
	EXPECT_EQ(Mesh.GetNumPolygons(), 6);
	EXPECT_EQ(Mesh.GetNumTriangles(), 12);
	EXPECT_EQ(Cube->GetStaticMaterials().Num(), 1);
	ASSERT_EQ(Cube->GetBodySetup()->AggGeom.BoxElems.Num(), 1);
	const FKBoxElem& Box = Cube->GetBodySetup()->AggGeom.BoxElems[0];
	// X, Y and Z of a box element are full edge lengths, so 100 around a zero centre spans -50 to
	// 50 on each axis, the same extent as the corners expected below.
	EXPECT_TRUE(Box.X == 100.0f && Box.Y == 100.0f && Box.Z == 100.0f && Box.Center.IsZero());
	// The bottom face's instances sit on corners 0, 1, 3, 2 with normal -Z.
	FStaticMeshAttributes Attributes(const_cast<FMeshDescription&>(Mesh));
	// Bit 0 of a corner number selects +X and bit 1 selects +Y: corner 3 has both bits set and is
	// (50, 50, -50), and corner 2 is (-50, 50, -50).
	const FVector3f Expected[] = {{-50, -50, -50}, {50, -50, -50}, {50, 50, -50}, {-50, 50, -50}};
	for (int32 Instance = 0; Instance < 4; ++Instance)
	{
		const FVertexInstanceID Id(Instance);
		EXPECT_EQ(Attributes.GetVertexPositions()[Mesh.GetVertexInstanceVertex(Id)], Expected[Instance]) << Instance;
		EXPECT_EQ(Attributes.GetVertexInstanceNormals()[Id], FVector3f(0, 0, -1));
	}

	// A second build with the same root is refused and the saved package is left untouched.
	const std::string Before = ReadFixtureFileBytes(FileOf(TEXT("Tests/FixtureCube")));
	// The root still holds the package saved above, so this call has to fail on the existing
	// package instead of overwriting it.
	EXPECT_EQ(TW::TestFixtures::CreateFixtureCube(Root, Error), nullptr);
	EXPECT_EQ(Error, TEXT("Fixture generation requires a fresh destination; an existing package was preserved: ") + Root +
						 TEXT("/Tests/FixtureCube"));
	EXPECT_EQ(ReadFixtureFileBytes(FileOf(TEXT("Tests/FixtureCube"))), Before);
}

// Builds the same character in two ways and compares the results: once through
// CreateArticulatedFixture, and once by handing MakeArticulatedImportData straight to the import
// builder. The second mesh lives in the transient package, so it needs no destination under the
// fixture root.
TEST_F(FTWTestFixturesTest, TheCharacterBuiltFromItsMeshDescriptionEqualsItsImportDataBuild)
{
	FString Error;
	USkeletalMesh* Character = TW::TestFixtures::CreateArticulatedFixture(Root, Error);
	ASSERT_NE(Character, nullptr) << *Error;
	USkeletalMesh* Imported = NewObject<USkeletalMesh>(GetTransientPackage(), TEXT("ImportedArticulated"));
	ASSERT_TRUE(FSkeletalMeshImportBuilder::Build(Imported, TW::TestFixtures::MakeArticulatedImportData(), Error)) << *Error;
	EXPECT_TRUE(Character->GetRefSkeleton() == Imported->GetRefSkeleton());
	EXPECT_TRUE(*Character->GetImportedModel() == *Imported->GetImportedModel()) << "sections, vertices and weights";
	EXPECT_EQ(Character->GetMaterials(), Imported->GetMaterials());
	EXPECT_EQ(Character->GetLODNum(), Imported->GetLODNum());
	EXPECT_EQ(Character->GetBounds(), Imported->GetBounds());
}

// Follows both larger fixtures from creation to their saved packages, including the collision that
// is generated for them on the way.
TEST_F(FTWTestFixturesTest, TheCharacterAndTheWallAreSavedWithTheirGeneratedCollision)
{
	FString Error;
	USkeletalMesh* Character = TW::TestFixtures::CreateArticulatedFixture(Root, Error);
	ASSERT_NE(Character, nullptr) << *Error;
	ASSERT_EQ(Character->GetRefSkeleton().GetNum(), 12);
	// Reference poses are relative to the parent bone, so this is the offset of bone 5 from its
	// parent and not its position in the character.
	EXPECT_EQ(Character->GetRefSkeleton().GetRefBonePose()[5].GetTranslation(), FVector(0, -30, 0));
	UPhysicsAsset* Physics = Character->GetPhysicsAsset();
	ASSERT_NE(Physics, nullptr) << "generation assigned the Physics Asset";
	EXPECT_EQ(Physics->GetPathName(), Root + TEXT("/Tests/ArticulatedFixture_Physics.ArticulatedFixture_Physics"));
	EXPECT_EQ(Physics->SkeletalBodySetups.Num(), 11);
	// Eleven bodies linked as one tree need ten joints, one for each body except the topmost.
	EXPECT_EQ(UTWSkeletalCollisionLibrary::GetPhysicsAssetJoints(Physics).Num(), 10);
	for (const TCHAR* Entry :
		 {TEXT("Tests/ArticulatedFixture"), TEXT("Tests/ArticulatedFixture_Skeleton"), TEXT("Tests/ArticulatedFixture_Physics")})
		EXPECT_TRUE(std::filesystem::exists(FileOf(Entry))) << Entry;

	UGeometryCollection* Wall = TW::TestFixtures::CreateFractureWallFixture(Root, Error);
	ASSERT_NE(Wall, nullptr) << *Error;
	const FGeometryCollection& Collection = *Wall->GetGeometryCollection();
	EXPECT_EQ(Collection.NumElements(FGeometryCollection::GeometryGroup), 30);
	// The bricks take the transform indices 0 to 29 and the root follows at 30. That is why the
	// loop below can use a brick number directly as an index into the transform group.
	EXPECT_EQ(Collection.BoneName[30], TEXT("WallRoot"));
	EXPECT_NE(Collection.FindAttribute<FGuid>(TW::HullOwnerAttribute, FGeometryCollection::ConvexGroup), nullptr);
	// Every brick's generated box is stored as a box placed in its external collision, not as a convex hull.
	const TManagedArray<Chaos::FImplicitObjectPtr>* External = Collection.FindAttribute<Chaos::FImplicitObjectPtr>(
		FGeometryCollection::ExternalCollisionsAttribute, FGeometryCollection::TransformGroup);
	ASSERT_NE(External, nullptr);
	for (int32 Brick = 0; Brick < 30; ++Brick)
	{
		// An entry may be null, so it is tested before it is asked for its union; GetObject also
		// gives null when the stored object has another type. Both cases end at the assertion
		// below, with the brick number in the message.
		const Chaos::FImplicitObjectUnion* Union =
			(*External)[Brick] ? (*External)[Brick]->GetObject<Chaos::FImplicitObjectUnion>() : nullptr;
		ASSERT_NE(Union, nullptr) << Brick;
		ASSERT_EQ(Union->GetObjects().Num(), 1) << Brick;
		EXPECT_NE(Union->GetObjects()[0]->GetObject<Chaos::FImplicitObjectTransformed>(), nullptr) << Brick;
	}
	EXPECT_TRUE(std::filesystem::exists(FileOf(TEXT("Tests/FractureWall"))));
	// All three character packages exist by now. The error names the skeleton, which shows that
	// its package is checked before those of the mesh and the Physics Asset.
	EXPECT_EQ(TW::TestFixtures::CreateArticulatedFixture(Root, Error), nullptr);
	EXPECT_TRUE(Error.EndsWith(TEXT("/Tests/ArticulatedFixture_Skeleton"))) << "the first package met is named";
}

// Runs the commandlet over good, broken, missing and wrongly typed assets, then compares the good
// character with the state recorded before the first run.
TEST_F(FTWTestFixturesTest, ValidatingCharactersReportsEachAndChangesNothing)
{
	FString Error;
	USkeletalMesh* Character = TW::TestFixtures::CreateArticulatedFixture(Root, Error);
	ASSERT_NE(Character, nullptr) << *Error;
	UPhysicsAsset* Assigned = Character->GetPhysicsAsset();
	const int32 Bodies = Assigned->SkeletalBodySetups.Num();
	const TCHAR* Entries[] = {TEXT("Tests/ArticulatedFixture"), TEXT("Tests/ArticulatedFixture_Skeleton"),
							  TEXT("Tests/ArticulatedFixture_Physics")};
	// The file contents are taken before any run, so the comparison at the end covers all the runs
	// together.
	std::string Before[3];
	for (int32 Index = 0; Index < 3; ++Index)
		Before[Index] = ReadFixtureFileBytes(FileOf(Entries[Index]));
	// A mesh without imported data fails its validation.
	UPackage* EmptyPackage = CreatePackage(*(Root + TEXT("/Empty")));
	// This mesh exists only in memory and is never saved. It has the same name as its package, so
	// that the package path is enough to name it.
	NewObject<USkeletalMesh>(EmptyPackage, TEXT("Empty"), RF_Public | RF_Standalone);

	UTWValidateCharactersCommandlet* Commandlet = NewObject<UTWValidateCharactersCommandlet>(GetTransientPackage());
	FOutputDeviceCapture Log;
	EXPECT_EQ(Commandlet->Main(TEXT("-Meshes=") + Root + TEXT("/Tests/ArticulatedFixture")),
			  UTWValidateCharactersCommandlet::ExitSuccess);
	EXPECT_TRUE(Log.Contains(*(Character->GetPathName() + TEXT(": 11 bodies, 10 joints over 12 bones."))));
	EXPECT_EQ(Commandlet->Main(TEXT("-Meshes=") + Root + TEXT("/Tests/ArticulatedFixture,") + Root + TEXT("/Empty")),
			  UTWValidateCharactersCommandlet::ExitCharacterFailed);
	EXPECT_TRUE(Log.Contains(TEXT("Skeletal Mesh has no imported data for the requested LOD.")));
	// With no meshes named there is nothing to look up, which is reported as a usage error and not
	// as a missing asset.
	EXPECT_EQ(Commandlet->Main(TEXT("")), UTWValidateCharactersCommandlet::ExitUsage);
	EXPECT_EQ(Commandlet->Main(TEXT("-Meshes=/Game/Nowhere/Nothing")), UTWValidateCharactersCommandlet::ExitNotFound);

	// A path to another kind of asset says what it is, and one bad path still lets every good character report.
	UPackage* PropPackage = CreatePackage(*(Root + TEXT("/Prop")));
	NewObject<UStaticMesh>(PropPackage, TEXT("Prop"), RF_Public | RF_Standalone);
	// A fresh capture is needed because the first one already holds the character's summary line;
	// searching that one again would succeed even if the mixed run had reported nothing.
	FOutputDeviceCapture MixedLog;
	EXPECT_EQ(Commandlet->Main(TEXT("-Meshes=") + Root + TEXT("/Prop,/Game/Nowhere/Nothing,") + Root +
							   TEXT("/Tests/ArticulatedFixture")),
			  UTWValidateCharactersCommandlet::ExitNotFound);
	EXPECT_TRUE(MixedLog.Contains(*(TEXT("'") + Root + TEXT("/Prop' is a Static Mesh, not a Skeletal Mesh."))));
	EXPECT_TRUE(MixedLog.Contains(TEXT("Skeletal Mesh '/Game/Nowhere/Nothing' was not found.")));
	EXPECT_TRUE(MixedLog.Contains(*(Character->GetPathName() + TEXT(": 11 bodies, 10 joints over 12 bones."))));
	// Three paths were given, the prop, the missing asset and the character, and only the last one
	// counts as validated.
	EXPECT_TRUE(MixedLog.Contains(TEXT("Validated 1 of 3 characters.")));

	EXPECT_EQ(Character->GetPhysicsAsset(), Assigned) << "no assignment";
	EXPECT_EQ(Assigned->SkeletalBodySetups.Num(), Bodies);
	// The dirty flags show changes made in memory only, which the comparison of the files below
	// could not reveal.
	EXPECT_FALSE(Character->GetOutermost()->IsDirty());
	EXPECT_FALSE(Assigned->GetOutermost()->IsDirty());
	for (int32 Index = 0; Index < 3; ++Index)
		EXPECT_EQ(ReadFixtureFileBytes(FileOf(Entries[Index])), Before[Index]) << Entries[Index];
}
