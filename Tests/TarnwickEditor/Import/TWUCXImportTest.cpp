/*
 * Feeds FBX and OBJ fixtures, plus files written on the spot, to the collision reader and compares
 * the returned shapes, error texts and warnings. The plain tests look at the reader's result
 * alone. The fixture tests go through UTWUCXLibrary::ImportCollision into a static mesh and follow
 * its authoring hulls and the editor's transaction queue. That queue is shared editor state, so it
 * is reset before and after each fixture test and again once starting hulls are in place. Messages
 * are compared literally, so rewording one in the importer means changing it here.
 */
#include "Import/TWUCXImport.h"

#include "AssimpLeakSuppression.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMesh.h"
#include "Import/TWUCXLibrary.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
// The directory comes from a macro the build must define as a string. The joined path is copied
// into the FString before the temporary std::string is destroyed.
FString Fixture(const char* Name)
{
	return FString((std::string(TW_IMPORT_FIXTURES_DIR) + "/" + Name).c_str());
}

struct FExpectedShape
{
	const char* Name;
	ETWHullType Type;
};

// Compares in order, so the sequence in which shapes are returned is part of the check. The ASSERT
// on the count leaves only this helper, not the calling test; a caller that indexes Shapes
// afterwards must assert the count itself.
void ExpectShapes(const FTWCollisionResult& Result, std::initializer_list<FExpectedShape> Expected, const char* What)
{
	EXPECT_TRUE(Result.Error.IsEmpty()) << What << ": " << *Result.Error;
	ASSERT_EQ(Result.Shapes.Num(), static_cast<int32>(Expected.size())) << What;
	int32 Index = 0;
	for (const FExpectedShape& Shape : Expected)
	{
		EXPECT_EQ(Result.Shapes[Index].Name, FName(Shape.Name)) << What << " shape " << Index;
		// FName equality ignores case, so the check above would accept "ucx_wall" for "UCX_Wall".
		// This string comparison catches a name whose case was changed.
		EXPECT_STREQ(*Result.Shapes[Index].Name.ToString(), Shape.Name) << What << ": the node's name is kept as written";
		EXPECT_EQ(Result.Shapes[Index].Type, Shape.Type) << What << " shape " << Index;
		EXPECT_TRUE(Result.Shapes[Index].HullId.IsValid()) << What;
		++Index;
	}
}

// Full extents of a fitted box along the mesh axes (the fitter may order or flip its own axes).
FVector3d BoxExtentsInMeshAxes(const FTWShape& Box)
{
	FVector3d Extents(0.0, 0.0, 0.0);
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		FVector3d Local(0.0, 0.0, 0.0);
		Local[Axis] = Box.Dimensions[Axis];
		// TransformVector leaves the translation out, so only the direction and length of the edge
		// are measured, wherever the box stands.
		const FVector3d World = Box.Transform.TransformVector(Local);
		for (int32 Component = 0; Component < 3; ++Component)
		{
			// Adding the absolute parts of the three turned edges gives the size of the
			// axis-aligned box around the shape. A 20 cm cube turned 45 degrees about Z has edges
			// (14.14, 14.14, 0), (-14.14, 14.14, 0) and (0, 0, 20), which add up to (28.28, 28.28,
			// 20).
			Extents[Component] += FMath::Abs(World[Component]);
		}
	}
	return Extents;
}

void ExpectVectorNear(const FVector3d& Actual, const FVector3d& Expected, double Tolerance, const char* What)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << What;
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance) << What;
}

// Gives each import test its own static mesh and an empty undo queue. Tests that need existing
// hulls call AddOldHulls themselves, so a test can also start without authoring data.
struct FTWUCXImportTest : testing::Test
{
	UStaticMesh* Mesh = nullptr;

	void SetUp() override
	{
		// Transactions left by earlier tests would otherwise count in the queue lengths checked
		// later.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		UPackage* Package = CreatePackage(TEXT("/Game/TWUCXImportTest/SM_Props"));
		// The package path is the same for each test, so the mesh needs a unique name to avoid
		// replacing one made earlier. RF_Transactional is what lets the undo buffer record changes
		// to an object.
		Mesh = NewObject<UStaticMesh>(Package, MakeUniqueObjectName(Package, UStaticMesh::StaticClass(), FName("SM_Props")),
									  RF_Transactional);
		// Clears a dirty flag an earlier test may have left on the shared package, which would
		// otherwise satisfy the IsDirty check in the merging test.
		Package->SetDirtyFlag(false);
	}
	void TearDown() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }

	// Three existing hulls named Old0..Old2.
	UTWAuthoringData* AddOldHulls()
	{
		UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			Data->Hulls.AddDefaulted_GetRef().Name = FName(*FString::Printf(TEXT("Old%d"), Index));
		}
		// Empties the queue after seeding, so a later length of 1 counts the import alone and one
		// undo leads back to these three hulls.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		return Data;
	}
};
} // namespace

// The list fixes both order and duplicates: UCX_Child follows UCX_Parent as a shape of its own,
// and UCX_Twin appears at index 4 and again at index 8 without being merged or renamed.
TEST(TWUCXImport, FindsEveryPrefixInAnyCaseNestedAndRepeatedNodesButNotNearMissesOrEmptyGroups)
{
	const FTWCollisionResult Result = TW::UCX::ReadCollisionShapesFromFbx(Fixture("Prefixes.fbx"), TEXT("SM_Props"));
	ExpectShapes(Result,
				 {{"UCX_Wall", ETWHullType::Convex},
				  {"ubx_Crate", ETWHullType::Box},
				  {"Usp_Ball", ETWHullType::Sphere},
				  {"uCp_Pill", ETWHullType::Capsule},
				  {"UCX_Twin", ETWHullType::Convex},
				  {"UCX_Parent", ETWHullType::Convex},
				  {"UCX_Child", ETWHullType::Convex},
				  {"USP_InEmpty", ETWHullType::Sphere},
				  {"UCX_Twin", ETWHullType::Convex}},
				 "Prefixes.fbx");
	// Repeats the helper's count check because a failed ASSERT there does not stop this test, and
	// the lines below index up to 8.
	ASSERT_EQ(Result.Shapes.Num(), 9);
	EXPECT_NE(Result.Shapes[4].HullId, Result.Shapes[8].HullId) << "two nodes of one name are two shapes";
	EXPECT_EQ(Result.Shapes[0].Vertices.Num(), 4);
	ExpectVectorNear(Result.Shapes[1].Transform.GetTranslation(), FVector3d(100, 0, 0), 1e-6, "box centre");
	ExpectVectorNear(BoxExtentsInMeshAxes(Result.Shapes[1]), FVector3d(20, 40, 60), 1e-6, "box extents");
	ExpectVectorNear(Result.Shapes[2].Transform.GetTranslation(), FVector3d(0, 100, 0), 1e-6, "sphere centre");
	EXPECT_NEAR(Result.Shapes[2].Radius, 15.0, 1e-6);
	for (const FTWShape& Shape : Result.Shapes)
	{
		EXPECT_EQ(Shape.CollisionEnabled, ECollisionEnabled::QueryAndPhysics);
		EXPECT_TRUE(Shape.bContributeToMass);
	}
}

// The table checks shape counts and complete error texts. The blocks after it read three of the
// files again to check names or geometry, which the table does not cover.
TEST(TWUCXImport, ConvertsUnitsAxesAndPivotsAndReportsFilesWithoutUsableCollision)
{
	struct FCase
	{
		const char* File;
		const char* RenderNode;
		const char* Error; // empty for success
		int32 Shapes;
	};
	const FCase Cases[] = {
		{"NoCollision.fbx", "SM_Render", "No UCX_, UBX_, USP_ or UCP_ collision nodes were found.", 0},
		{"Unfittable.fbx", "", "UCX_Overflow: Point set contains non-finite coordinates.", 0},
		{"Missing.fbx", "", "Collision import file does not exist.", 0},
		{"Groups.obj", "SM_Groups", "", 2},
		{"Pivot.fbx", "", "", 1},
		{"MetresYUp.fbx", "", "", 1},
	};
	for (const FCase& Case : Cases)
	{
		const FTWCollisionResult Result = TW::UCX::ReadCollisionShapesFromFbx(Fixture(Case.File), Case.RenderNode);
		EXPECT_STREQ(*Result.Error, Case.Error) << Case.File;
		// A failed read has to return zero shapes along with its error, so a caller never receives
		// part of a file.
		EXPECT_EQ(Result.Shapes.Num(), Case.Shapes) << Case.File << ": all or nothing";
		EXPECT_FALSE(Result.bCancelled);
		// Holds for the failing rows too: a failure is reported through Error alone, not repeated
		// as a warning or note.
		EXPECT_TRUE(Result.Warnings.IsEmpty() && Result.Notes.IsEmpty());
	}

	const FTWCollisionResult Obj = TW::UCX::ReadCollisionShapesFromFbx(Fixture("Groups.obj"), TEXT("SM_Groups"));
	ExpectShapes(Obj, {{"ucx_Tetra", ETWHullType::Convex}, {"UBX_Cube", ETWHullType::Box}}, "Groups.obj");

	// A 20 cm cube whose geometric offset moves it 100 cm along X and turns it 45 degrees about Z.
	const FTWCollisionResult Pivot = TW::UCX::ReadCollisionShapesFromFbx(Fixture("Pivot.fbx"));
	ASSERT_EQ(Pivot.Shapes.Num(), 1);
	ExpectVectorNear(Pivot.Shapes[0].Transform.GetTranslation(), FVector3d(100, 0, 0), 1e-5, "pivot centre");
	// A square of side 20 turned by 45 degrees spans its diagonal, about 28.28, along both X and
	// Y, while Z keeps 20. Losing the rotation would give 20 on each axis.
	const double Diagonal = 20.0 * FMath::Sqrt(2.0);
	ExpectVectorNear(BoxExtentsInMeshAxes(Pivot.Shapes[0]), FVector3d(Diagonal, Diagonal, 20), 1e-4, "turned box");

	// A box at (1, 2, 3) m of 0.2 x 0.4 x 0.6 m in a Y-up file: Y becomes Z, Z becomes Y, metres become centimetres.
	const FTWCollisionResult Metres = TW::UCX::ReadCollisionShapesFromFbx(Fixture("MetresYUp.fbx"));
	ASSERT_EQ(Metres.Shapes.Num(), 1);
	// The position (1, 2, 3) m becomes (100, 200, 300) cm, and exchanging Y and Z gives (100, 300,
	// 200). The extents go the same way, from (20, 40, 60) to (20, 60, 40). Three different values
	// per vector make a wrong axis order visible.
	ExpectVectorNear(Metres.Shapes[0].Transform.GetTranslation(), FVector3d(100, 300, 200), 1e-4, "metres centre");
	ExpectVectorNear(BoxExtentsInMeshAxes(Metres.Shapes[0]), FVector3d(20, 60, 40), 1e-4, "metres extents");
}

TEST(TWUCXImport, DamagedFilesReportTheImportersTextAndAddNothing)
{
	// The process id in the folder name keeps test processes running at the same time from
	// overwriting or removing each other's files.
	const std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("TarnwickUCX_" + std::to_string(getpid()));
	std::filesystem::create_directories(Folder);
	std::ifstream In(std::string(TW_IMPORT_FIXTURES_DIR) + "/Prefixes.fbx");
	// The extra parentheses around the first argument are needed; without them the line would
	// declare a function instead of a string.
	const std::string Valid((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	struct FCase
	{
		const char* Name;
		// Held as std::string and not as a C string, because the contents may include NUL bytes.
		std::string Bytes;
		const char* Error; // start of the text
	};
	// One index of UCX_Wall's triangles changed to a vertex the mesh does not have, and one to a non-number.
	std::string BadIndex = Valid;
	// The pattern is 16 characters long and so is its replacement, so just one character of the
	// file differs. A negative index closes a polygon in FBX and stands for minus the index, minus
	// one: 0,2,-2 is the triangle 0, 2, 1. If the fixture no longer contains the pattern, find
	// returns npos and replace throws.
	BadIndex.replace(BadIndex.find("a: 0,2,-2,0,1,-4"), 16, "a: 0,9,-2,0,1,-4");
	std::string BadNumber = Valid;
	BadNumber.replace(BadNumber.find("a: 0,2,-2,0,1,-4"), 16, "a: 0,x,-2,0,1,-4");
	// Binary.fbx passes its length of 31 explicitly, since construction from a literal alone would
	// stop at the first NUL. Huge.fbx claims 4000000000 values but holds one, so the claim has to
	// be compared with the data present. Truncated.fbx keeps the first third of a valid file,
	// which ends inside an open node.
	const FCase Cases[] = {
		{"BadIndex.fbx", BadIndex, "File is corrupted: "},
		{"BadNumber.fbx", BadNumber, "File is corrupted: "},
		{"Empty.fbx", "", "File is corrupted: the file is empty."},
		{"Truncated.fbx", Valid.substr(0, Valid.size() / 3), "File is corrupted: a node is not closed."},
		{"Garbage.fbx", "\x7f\x45\x4c\x46 garbage", "Unable to read the file: "},
		{"Huge.fbx", "Objects: {\n Geometry: 1, \"Geometry::UCX_A\", \"Mesh\" {\n Vertices: *4000000000 {\n a: 0\n}}}\n",
		 "File is corrupted: an array claims more values than the file holds."},
		{"Binary.fbx", std::string("Kaydara FBX Binary  \0\x1A\0\xE8\x1C\0\0\xFF\xFF\xFF\xFF", 31),
		 "File is corrupted: a node record is truncated."},
		{"Mesh.txt", "o UCX_A\nv 0 0 0\n", "Unexpected file type: "},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Path = (Folder / Case.Name).string();
		// The temporary stream is destroyed at the end of this statement, which flushes and closes
		// the file before the reader opens it. Binary mode keeps the bytes as given.
		std::ofstream(Path, std::ios::binary) << Case.Bytes;
		const FTWCollisionResult Result = TW::UCX::ReadCollisionShapesFromFbx(FString(Path.c_str()));
		EXPECT_TRUE(Result.Error.StartsWith(Case.Error, ESearchCase::CaseSensitive)) << Case.Name << ": " << *Result.Error;
		EXPECT_TRUE(Result.Shapes.IsEmpty()) << Case.Name;
	}
	// Failed checks in the loop do not skip this cleanup, because the loop uses EXPECT and not
	// ASSERT.
	std::filesystem::remove_all(Folder);
}

TEST_F(FTWUCXImportTest, MergingAppendsTheFileHullsAfterTheExistingOnesInOneUndoableStep)
{
	UTWAuthoringData* Data = AddOldHulls();
	// A recognisable starting text shows whether a successful import writes to the error
	// parameter; an empty one could not tell clearing from leaving alone.
	FString Error = TEXT("untouched");
	ASSERT_TRUE(UTWUCXLibrary::ImportCollision(Mesh, Fixture("Groups.obj"), false, Error));
	EXPECT_STREQ(*Error, "untouched") << "success leaves the caller's text";
	ASSERT_EQ(Data->Hulls.Num(), 5);
	EXPECT_EQ(Data->Hulls[0].Name, FName("Old0"));
	// Refers into the Hulls array, so it is used only before the undo below, which may rebuild
	// that array.
	const FTWHullDef& Tetra = Data->Hulls[3];
	EXPECT_EQ(Tetra.Name, FName("ucx_Tetra"));
	EXPECT_EQ(Tetra.Type, ETWHullType::Convex);
	ASSERT_EQ(Tetra.ImportedShapes.Num(), 1);
	// The hull definition and its imported shape must carry the same id, since that is what ties
	// the shape to its hull.
	EXPECT_EQ(Tetra.Id, Tetra.ImportedShapes[0].HullId);
	EXPECT_EQ(Tetra.GetContentKind(), ETWHullContent::Imported);
	EXPECT_EQ(Tetra.Color, FLinearColor(0.25f, 0.6f, 0.45f, 1.0f));
	EXPECT_EQ(Data->Hulls[4].Type, ETWHullType::Box);
	// One queue entry for two added hulls means a single undo takes both away.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_TRUE(Mesh->GetOutermost()->IsDirty());

	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_EQ(Data->Hulls.Num(), 3);
	EXPECT_EQ(Data->Hulls[2].Name, FName("Old2"));
}

TEST_F(FTWUCXImportTest, ReplacingLeavesOnlyTheFileHullsAndUndoBringsTheOldOnesBack)
{
	UTWAuthoringData* Data = AddOldHulls();
	FString Error;
	ASSERT_TRUE(UTWUCXLibrary::ImportCollision(Mesh, Fixture("Groups.obj"), true, Error)) << *Error;
	// Data still points at the object from before the import, so this also shows that replacing
	// edits the existing authoring data and does not swap in another object.
	ASSERT_EQ(Data->Hulls.Num(), 2);
	EXPECT_EQ(Data->Hulls[0].Name, FName("ucx_Tetra"));
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_EQ(Data->Hulls.Num(), 3);
	EXPECT_EQ(Data->Hulls[0].Name, FName("Old0"));
}

// Each row asks for replacement, so an import that cleared the old hulls before checking its input
// would be caught by the hull count.
TEST_F(FTWUCXImportTest, RefusalsChangeNothingAndOpenNoTransaction)
{
	UTWAuthoringData* Data = AddOldHulls();
	struct FCase
	{
		const char* What;
		const char* File;
		bool bNullMesh;
		int32 Schema;
		const char* Error;
	};
	const FCase Cases[] = {
		{"null mesh", "Groups.obj", true, UTWAuthoringData::CurrentSchemaVersion, "A valid Static Mesh is required."},
		{"render mesh only, replacing", "NoCollision.fbx", false, UTWAuthoringData::CurrentSchemaVersion,
		 "No UCX_, UBX_, USP_ or UCP_ collision nodes were found."},
		{"unfittable node", "Unfittable.fbx", false, UTWAuthoringData::CurrentSchemaVersion,
		 "UCX_Overflow: Point set contains non-finite coordinates."},
		{"newer schema", "Groups.obj", false, UTWAuthoringData::CurrentSchemaVersion + 1, "Authoring schema is not editable."},
	};
	for (const FCase& Case : Cases)
	{
		// Written directly and outside any transaction, so it adds nothing to the queue. It is set
		// for each row because the rows share one Data object.
		Data->SchemaVersion = Case.Schema;
		FString Error;
		EXPECT_FALSE(UTWUCXLibrary::ImportCollision(Case.bNullMesh ? nullptr : Mesh, Fixture(Case.File), true, Error))
			<< Case.What;
		EXPECT_STREQ(*Error, Case.Error) << Case.What;
		ASSERT_EQ(Data->Hulls.Num(), 3) << Case.What;
		EXPECT_EQ(Data->Hulls[0].Name, FName("Old0")) << Case.What;
		EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << Case.What;
	}
}

TEST_F(FTWUCXImportTest, AMeshWithoutAuthoringDataGetsItCreated)
{
	FString Error;
	// Shows that looking up authoring data does not create it, so the lookup after the import
	// finds what the import added.
	ASSERT_EQ(TW::FindAuthoringData(Mesh), nullptr);
	ASSERT_TRUE(UTWUCXLibrary::ImportCollision(Mesh, Fixture("Prefixes.fbx"), false, Error)) << *Error;
	ASSERT_NE(TW::FindAuthoringData(Mesh), nullptr);
	EXPECT_EQ(TW::FindAuthoringData(Mesh)->Hulls.Num(), 9);
}

TEST(TWUCXImport, CollisionNamedForAnotherMeshOfTheFileIsSkippedAndManyShapesWarn)
{
	const std::filesystem::path Folder =
		std::filesystem::temp_directory_path() / ("TarnwickUCXOwner_" + std::to_string(getpid()));
	std::filesystem::create_directories(Folder);
	std::ifstream In(std::string(TW_IMPORT_FIXTURES_DIR) + "/Prefixes.fbx");
	// The loop below renames each occurrence, so references to the node inside the file stay
	// consistent. The new name does not contain the old one, so searching again from the same
	// position moves on.
	std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	// UCX_Wall becomes the collision of the file's render mesh SM_Props.
	for (size_t At = Text.find("UCX_Wall"); At != std::string::npos; At = Text.find("UCX_Wall", At))
		Text.replace(At, 8, "UCX_SM_Props_01");
	const std::string Path = (Folder / "Owned.fbx").string();
	std::ofstream(Path, std::ios::binary) << Text;
	struct FCase
	{
		const TCHAR* Mesh;
		int32 Shapes;
		const TCHAR* Warning; // empty: none
	};
	// Only the node named after SM_Props belongs to a particular mesh. Importing for SM_Chair
	// drops that one, 9 - 1 = 8, and keeps the rest; the skip is a warning and the import still
	// succeeds.
	const FCase Cases[] = {
		{TEXT("SM_Props"), 9, TEXT("")},
		{TEXT("SM_Chair"), 8,
		 TEXT("UCX_SM_Props_01 is collision of the file's mesh 'SM_Props', not of 'SM_Chair'; it was skipped.")},
	};
	for (const FCase& Case : Cases)
	{
		const FTWCollisionResult Result = TW::UCX::ReadCollisionShapesFromFbx(FString(Path.c_str()), Case.Mesh);
		EXPECT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
		EXPECT_EQ(Result.Shapes.Num(), Case.Shapes) << Case.Mesh;
		EXPECT_EQ(Result.Warnings.Num(), *Case.Warning ? 1 : 0) << Case.Mesh;
		// The count above is only an EXPECT, so the array may still be empty here and must be
		// checked before indexing.
		if (*Case.Warning && !Result.Warnings.IsEmpty())
		{
			EXPECT_EQ(Result.Warnings[0], FString(Case.Warning));
		}
	}

	const int32 Previous = TW::GetHullCountWarningThreshold();
	TW::SetHullCountWarningThreshold(8);
	const FTWCollisionResult Many = TW::UCX::ReadCollisionShapesFromFbx(Fixture("Prefixes.fbx"), TEXT("SM_Props"));
	// The threshold is global. It is put back straight after the read and before the checks, so a
	// failing check cannot leave 8 behind for other tests.
	TW::SetHullCountWarningThreshold(Previous);
	EXPECT_EQ(Many.Shapes.Num(), 9);
	EXPECT_EQ(Many.Warnings, TArray<FString>{TEXT("The file holds 9 collision shapes, more than the warning threshold of 8.")});
	std::filesystem::remove_all(Folder);
}

// A byte changed in an object id leaves a collision node without its geometry: the import fails naming the node
// instead of importing the other shapes with success.
TEST(TWUCXImport, ACollisionNodeWithoutGeometryFailsTheImportNamingTheNode)
{
	const std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("TarnwickUCXLost_" + std::to_string(getpid()));
	std::filesystem::create_directories(Folder);
	std::ifstream In(std::string(TW_IMPORT_FIXTURES_DIR) + "/Prefixes.fbx");
	const std::string Valid((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	// Works on a copy, so each case starts from the valid text. A missing pattern is reported as a
	// test failure and the text returned unchanged, where a bare replace would throw.
	auto Replaced = [&Valid](const std::string& From, const std::string& To)
	{
		std::string Text = Valid;
		const size_t At = Text.find(From);
		EXPECT_NE(At, std::string::npos) << From;
		return At == std::string::npos ? Text : Text.replace(At, From.size(), To);
	};
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		const TCHAR* Error;
	};
	const FCase Cases[] = {
		// UCX_Wall's geometry is connected to an object id that does not exist.
		{"LostGeometry.fbx", Replaced("C: \"OO\",102,103", "C: \"OO\",182,103"),
		 TEXT("UCX_Wall: the collision node has no geometry (its mesh is missing).")},
		// The same for a node inside a group.
		{"LostInGroup.fbx", Replaced("C: \"OO\",120,121", "C: \"OO\",128,121"),
		 TEXT("USP_InEmpty: the collision node has no geometry (its mesh is missing).")},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Path = (Folder / Case.Name).string();
		std::ofstream(Path, std::ios::binary) << Case.Bytes;
		const FTWCollisionResult Result = TW::UCX::ReadCollisionShapesFromFbx(FString(Path.c_str()), TEXT("SM_Props"));
		// The full text is compared, so the failure must name the exact node, even when it sits
		// inside a group.
		EXPECT_EQ(Result.Error, FString(Case.Error)) << Case.Name;
		EXPECT_TRUE(Result.Shapes.IsEmpty()) << Case.Name;
	}
	std::filesystem::remove_all(Folder);
}
