// The apply-recipe commandlet run in this process on packages saved under a temporary /Game/ root.
#include "Batch/TWApplyRecipeCommandlet.h"

#include "Authoring/TWAuthoringData.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/PackageName.h"
#include "PhysicsEngine/BodySetup.h"
#include "Recipes/TWCollisionRecipe.h"
#include "TWRecipeTestMeshes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
// Reads in binary, so CSV line ends and FBX headers are compared byte for byte. A file that cannot
// be opened gives an empty string, so a missing output shows up as a failed comparison in the
// test.
std::string ReadCommandletOutputBytes(const std::filesystem::path& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

// The start of the results CSV row of a mesh that succeeded with Hulls elements.
std::string SucceededRow(const UStaticMesh* Mesh, int32 Hulls)
{
	// Stops after the hull count, because the Seconds column that follows differs from run to run.
	// The closing comma is part of the match: a count of 2 gives ",true,false,2," and cannot match
	// a row that says 20.
	return std::string(*FString::Printf(TEXT("\"%s\",true,false,%d,"), *Mesh->GetPathName(), Hulls));
}

// Sets only the operation and the shape and leaves the step's other fields at their defaults. On
// the box meshes of these tests each such step yields one collision element, so a Box step plus a
// Convex step is expected to give 2 hulls.
FTWRecipeStep CommandletFitStep(ETWHullType Type)
{
	FTWRecipeStep Step;
	Step.Operation = ETWRecipeOperation::FitPrimitives;
	Step.PrimitiveType = Type;
	return Step;
}

// Gives each test a temporary folder mounted as /Game/. A test saves its meshes and recipes there
// first, then calls RunCommandlet, then judges the run by its exit code, the captured log, the
// files on disk and, through Reload, what the saved packages hold.
struct FTWApplyRecipeCommandletTest : testing::Test
{
	std::filesystem::path Dir;
	FString Content;
	FString Root; // "/Game/RecipeCmd<n>", a folder of its own per test, since loaded packages stay in memory

	void SetUp() override
	{
		// Counts the tests run in this process: the first works under /Game/RecipeCmd1, the next
		// under /Game/RecipeCmd2.
		static int32 Run = 0;
		// The process id keeps test processes that run at the same time out of each other's
		// folders. Tests in one process reuse the same folder, which TearDown deletes in between.
		Dir = std::filesystem::temp_directory_path() / ("TWApplyRecipe_" + std::to_string(getpid()));
		std::filesystem::create_directories(Dir);
		Content = FString(Dir.string().c_str()) + TEXT("/Content/");
		// Has to come before the first package is saved, since LongPackageNameToFilename resolves
		// /Game/ names through this mount.
		FPackageName::RegisterMountPoint(TEXT("/Game/"), Content);
		Root = FString::Printf(TEXT("/Game/RecipeCmd%d"), ++Run);
		// Empties the undo buffer, so no transaction of an earlier test is still held when this
		// one starts. TearDown does the same for this test's own edits.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		// The tests call Main directly instead of starting the editor with -run, so the flag
		// behind IsRunningCommandlet() is set by hand. TearDown must clear it, or later tests in
		// the process would still appear to run in a commandlet.
		PRIVATE_GIsRunningCommandlet = true;
	}
	void TearDown() override
	{
		PRIVATE_GIsRunningCommandlet = false;
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		// Needs the same root and content path as the registration in SetUp, otherwise the mount
		// would stay for later tests.
		FPackageName::UnRegisterMountPoint(TEXT("/Game/"), Content);
		// The error_code overload reports a failed removal through its argument instead of
		// throwing out of TearDown.
		std::error_code Ignored;
		std::filesystem::remove_all(Dir, Ignored);
	}

	// A saved package Root/Name holding a box mesh.
	UStaticMesh* SaveBoxMesh(const TCHAR* Name, float Size)
	{
		const FString PackageName = Root + TEXT("/") + Name;
		UPackage* Package = CreatePackage(*PackageName);
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, Name, RF_Public | RF_Standalone | RF_Transactional);
		Mesh->SetStaticMaterials({FStaticMaterial(FName("Box"), FName("Box"))});
		TWRecipeTestMeshes::SetBox(Mesh, FVector3f(0.0f), FVector3f(Size));
		// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
		// cannot be used in a function that returns one. After a failed save the test goes on with
		// the mesh in memory.
		EXPECT_TRUE(
			UPackage::SavePackage(Package, Mesh, *FPackageName::LongPackageNameToFilename(PackageName), FSavePackageArgs()));
		return Mesh;
	}

	// Saves a recipe asset Root/Name whose steps keep the order of the list. Tests call it before
	// the run that names the recipe.
	void SaveRecipe(const TCHAR* Name, TArray<FTWRecipeStep> Steps)
	{
		const FString PackageName = Root + TEXT("/") + Name;
		UPackage* Package = CreatePackage(*PackageName);
		UTWCollisionRecipe* Recipe = NewObject<UTWCollisionRecipe>(Package, Name, RF_Public | RF_Standalone);
		Recipe->Steps = MoveTemp(Steps);
		EXPECT_TRUE(
			UPackage::SavePackage(Package, Recipe, *FPackageName::LongPackageNameToFilename(PackageName), FSavePackageArgs()));
	}

	// Moves the in-memory mesh out of the way, so the next load reads the package file.
	UStaticMesh* Reload(UStaticMesh* Mesh)
	{
		// Taken before the renames: afterwards the mesh's own path names the transient package and
		// no longer leads to the file.
		const FString ObjectPath = Mesh->GetPathName();
		UPackage* Package = Mesh->GetPackage();
		Mesh->Rename(nullptr, GetTransientPackage());
		// Frees the package name as well, for example /Game/RecipeCmd1/Large becomes
		// /Game/RecipeCmd1/LargeOld. If the old package kept its name, the load could find that
		// package in memory instead of reading the file.
		Package->Rename(*(Package->GetName() + TEXT("Old")));
		return LoadObject<UStaticMesh>(nullptr, *ObjectPath);
	}

	// Runs the commandlet in this process and returns its exit code. Each call makes a new
	// commandlet object, so no member state carries over between the runs of one test.
	int32 RunCommandlet(const FString& Arguments)
	{
		UTWApplyRecipeCommandlet* Commandlet = NewObject<UTWApplyRecipeCommandlet>(GetTransientPackage());
		return Commandlet->Main(TEXT("-run=TWApplyRecipe ") + Arguments);
	}

	FString CsvPath() const { return FString((Dir / "Results.csv").string().c_str()); }
};
} // namespace

// Names one mesh by its package path and the other by its full object path, so both forms of
// -Assets are covered. With two workers the meshes may finish in either order, yet the CSV rows
// must follow the argument.
TEST_F(FTWApplyRecipeCommandletTest, ARecipeAssetIsAppliedSavedAndReportedInInputOrder)
{
	UStaticMesh* Small = SaveBoxMesh(TEXT("Small"), 4.0f);
	UStaticMesh* Large = SaveBoxMesh(TEXT("Large"), 9.0f);
	SaveRecipe(TEXT("R_BoxAndConvex"), {CommandletFitStep(ETWHullType::Box), CommandletFitStep(ETWHullType::Convex)});

	FOutputDeviceCapture Log;
	const int32 Exit =
		RunCommandlet(FString::Printf(TEXT("-Assets=%s/Large,%s/Small.Small -Recipe=%s/R_BoxAndConvex -Workers=2 -Csv=\"%s\""),
									  *Root, *Root, *Root, *CsvPath()));
	EXPECT_EQ(Exit, UTWApplyRecipeCommandlet::ExitSuccess);
	EXPECT_TRUE(Log.Contains(TEXT("2 succeeded, 0 failed, 0 skipped.")));
	const std::string Csv = ReadCommandletOutputBytes(Dir / "Results.csv");
	const std::string LargeLine = SucceededRow(Large, 2);
	const std::string SmallLine = SucceededRow(Small, 2);
	// rfind with position 0 can match only at the very start, so this is a prefix test: it gives 0
	// for a match and npos otherwise.
	EXPECT_EQ(Csv.rfind("Asset,Success,Cancelled,Hulls,Seconds,Message\r\n", 0), 0u);
	// These two are ASSERTs because the order check below needs real positions. npos is the
	// largest value, so a missing Small row would otherwise pass as coming after Large.
	ASSERT_NE(Csv.find(LargeLine), std::string::npos) << Csv;
	ASSERT_NE(Csv.find(SmallLine), std::string::npos) << Csv;
	EXPECT_LT(Csv.find(LargeLine), Csv.find(SmallLine));

	for (UStaticMesh* Written : {Large, Small})
	{
		// A copy of the collision in memory, taken before Reload moves the mesh away, to compare
		// with what the file holds.
		const FKAggregateGeom Geom = Written->GetBodySetup()->AggGeom;
		UStaticMesh* Loaded = Reload(Written);
		ASSERT_NE(Loaded, nullptr);
		// A different object shows that the mesh came from the package file and is not the one the
		// commandlet edited in memory.
		ASSERT_NE(Loaded, Written);
		ASSERT_NE(Loaded->GetBodySetup(), nullptr);
		EXPECT_TRUE(Loaded->GetBodySetup()->AggGeom == Geom);
		EXPECT_EQ(Loaded->GetBodySetup()->AggGeom.BoxElems.Num(), 1);
		EXPECT_EQ(Loaded->GetBodySetup()->AggGeom.ConvexElems.Num(), 1);
		const UTWAuthoringData* Data = TW::FindAuthoringData(Loaded);
		ASSERT_NE(Data, nullptr);
		EXPECT_EQ(Data->BakedLinks.Num(), 2);
	}
}

TEST_F(FTWApplyRecipeCommandletTest, BakedMeshesAreExportedToOneFbxFileEachWithTheirCollisionNodes)
{
	SaveBoxMesh(TEXT("Crate"), 4.0f);
	SaveBoxMesh(TEXT("Barrel"), 6.0f);
	SaveRecipe(TEXT("R_Box"), {CommandletFitStep(ETWHullType::Box)});
	const FString Folder((Dir / "Fbx").string().c_str());
	ASSERT_EQ(RunCommandlet(FString::Printf(TEXT("-Folder=%s -Recipe=%s/R_Box -ExportFbx=\"%s\" -Csv=\"%s\""), *Root, *Root,
											*Folder, *CsvPath())),
			  UTWApplyRecipeCommandlet::ExitSuccess);
	for (const char* Name : {"Crate.fbx", "Barrel.fbx"})
	{
		const std::string Fbx = ReadCommandletOutputBytes(Dir / "Fbx" / Name);
		EXPECT_EQ(Fbx.rfind("Kaydara FBX Binary", 0), 0u) << Name;
		EXPECT_NE(Fbx.find("UBX_"), std::string::npos) << Name << ": the box element is a UBX_ node";
	}
	// An -ExportFbx without a value is a usage error; the run does not go ahead without the
	// export.
	EXPECT_EQ(RunCommandlet(FString::Printf(TEXT("-Folder=%s -Recipe=%s/R_Box -ExportFbx="), *Root, *Root)),
			  UTWApplyRecipeCommandlet::ExitUsage);
}

// The recipe lies in the same folder as the meshes, so the folder search also has to pass over
// assets that are not meshes.
TEST_F(FTWApplyRecipeCommandletTest, AFolderRunFindsItsMeshesAndADryRunSavesNothing)
{
	UStaticMesh* A = SaveBoxMesh(TEXT("A"), 3.0f);
	UStaticMesh* B = SaveBoxMesh(TEXT("B"), 5.0f);
	SaveRecipe(TEXT("R_Box"), {CommandletFitStep(ETWHullType::Box)});
	EXPECT_EQ(
		RunCommandlet(FString::Printf(TEXT("-Folder=%s -Recipe=%s/R_Box.R_Box -DryRun -Csv=\"%s\""), *Root, *Root, *CsvPath())),
		UTWApplyRecipeCommandlet::ExitSuccess);
	const std::string Csv = ReadCommandletOutputBytes(Dir / "Results.csv");
	// A dry run still computes and reports the result: one hull per mesh, although nothing is
	// kept.
	EXPECT_NE(Csv.find(SucceededRow(A, 1)), std::string::npos) << Csv;
	EXPECT_NE(Csv.find(SucceededRow(B, 1)), std::string::npos) << Csv;
	// A is checked in memory and B, below, through its file. A mesh without a body setup counts as
	// having no elements.
	EXPECT_EQ(A->GetBodySetup() ? A->GetBodySetup()->AggGeom.GetElementCount() : 0, 0);
	UStaticMesh* Loaded = Reload(B);
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(TW::FindAuthoringData(Loaded), nullptr);
}

TEST_F(FTWApplyRecipeCommandletTest, EveryKindOfFailureHasItsMessageAndExitCode)
{
	SaveBoxMesh(TEXT("Box"), 4.0f);
	// The box fit before this step succeeds, then shrinking by 50 leaves nothing of a box made
	// from a mesh of size 4. The recipe therefore fails at its second step with one hull already
	// made.
	FTWRecipeStep Collapse;
	Collapse.Operation = ETWRecipeOperation::Inflate;
	Collapse.Amount = -50.0;
	SaveRecipe(TEXT("R_Collapse"), {CommandletFitStep(ETWHullType::Box), Collapse});
	SaveRecipe(TEXT("R_Box"), {CommandletFitStep(ETWHullType::Box)});
	const std::filesystem::path ReadOnly = Dir / "ReadOnly.csv";
	// The temporary stream is closed at the end of this statement, so the text is in the file
	// before chmod takes the write permission away.
	std::ofstream(ReadOnly) << "old";
	chmod(ReadOnly.c_str(), 0444);
	const FString Box = Root + TEXT("/Box");
	const FString Csv = FString::Printf(TEXT("-Csv=\"%s\""), *CsvPath());

	struct FCase
	{
		FString Arguments;
		int32 Exit;
		FString Message;
	};
	// Messages are matched as parts of the log, so some stop early, such as the CSV error that
	// ends before the path. The worker counts 0 and 17 lie just outside the range 1 to 16, and
	// "-Assets=," is a list with a separator but no name. Only the R_Collapse case writes
	// Results.csv, so the rows read after the loop are its own.
	const FCase Cases[] = {
		{TEXT(""), UTWApplyRecipeCommandlet::ExitUsage, TEXT("Give the meshes either with -Assets or with -Folder.")},
		{TEXT("-Assets=") + Box + TEXT(" -Folder=") + Root + TEXT(" -Preset=Prop"), UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("Give the meshes either with -Assets or with -Folder.")},
		{TEXT("-Assets=") + Box, UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("Give the recipe either with -Recipe or with -Preset.")},
		{TEXT("-Assets=") + Box + TEXT(" -Preset=Props"), UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("Unknown preset 'Props'. The presets are Prop, Vehicle, Building, VRGrabbable, Walkable.")},
		{TEXT("-Assets=") + Box + TEXT(" -Preset=\"VR Grabbable\""), UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("Unknown preset 'VR Grabbable'.")},
		{TEXT("-Assets=") + Box + TEXT(" -Preset=Prop -Workers=0"), UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("-Workers takes a whole number from 1 to 16, not '0'.")},
		{TEXT("-Assets=") + Box + TEXT(" -Preset=Prop -Workers=17"), UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("-Workers takes a whole number from 1 to 16, not '17'.")},
		{TEXT("-Assets=") + Box + TEXT(" -Preset=Prop -Workers=two"), UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("-Workers takes a whole number from 1 to 16, not 'two'.")},
		{TEXT("-Assets=, -Preset=Prop"), UTWApplyRecipeCommandlet::ExitUsage, TEXT("-Assets names no asset.")},
		{TEXT("-Assets=") + Root + TEXT("/Missing -Preset=Prop"), UTWApplyRecipeCommandlet::ExitNotFound,
		 TEXT("No Static Mesh asset '") + Root + TEXT("/Missing' was found.")},
		{TEXT("-Assets=") + Root + TEXT("/R_Box -Preset=Prop"), UTWApplyRecipeCommandlet::ExitNotFound,
		 TEXT("No Static Mesh asset '") + Root + TEXT("/R_Box' was found.")},
		{TEXT("-Folder=/Game/NoSuchFolder -Preset=Prop"), UTWApplyRecipeCommandlet::ExitNotFound,
		 TEXT("No Static Mesh asset was found under '/Game/NoSuchFolder'.")},
		{TEXT("-Assets=") + Box + TEXT(" -Recipe=") + Root + TEXT("/R_None"), UTWApplyRecipeCommandlet::ExitNotFound,
		 TEXT("No collision recipe asset '") + Root + TEXT("/R_None' was found.")},
		{TEXT("-Assets=") + Box + TEXT(" -Recipe=") + Root + TEXT("/R_Collapse ") + Csv, UTWApplyRecipeCommandlet::ExitMeshFailed,
		 TEXT(": Negative inflation collapsed a box.")},
		{TEXT("-Assets=") + Box + TEXT(" -Recipe=") + Root + TEXT("/R_Box -Csv=\"") + FString(ReadOnly.string().c_str()) +
			 TEXT("\""),
		 UTWApplyRecipeCommandlet::ExitCsvFailed, TEXT("Could not write the results CSV '")},
		{TEXT("-help"), UTWApplyRecipeCommandlet::ExitSuccess, TEXT("Usage: -run=TWApplyRecipe")},
	};
	for (const FCase& Case : Cases)
	{
		// A new capture for each case, so a message logged by an earlier case cannot satisfy this
		// one.
		FOutputDeviceCapture Log;
		EXPECT_EQ(RunCommandlet(Case.Arguments), Case.Exit) << *Case.Arguments;
		EXPECT_TRUE(Log.Contains(*Case.Message)) << *Case.Arguments << "\n"
												 << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		if (Case.Exit == UTWApplyRecipeCommandlet::ExitUsage)
		{
			EXPECT_TRUE(Log.Contains(TEXT("Usage: -run=TWApplyRecipe"))) << *Case.Arguments;
		}
	}
	EXPECT_EQ(ReadCommandletOutputBytes(ReadOnly), "old");
	// The failed row keeps the box the inflation collapsed; its seconds are the mesh's work until the failure.
	const std::string Rows = ReadCommandletOutputBytes(Dir / "Results.csv");
	// Success is false, Cancelled is false and Hulls is 1.
	EXPECT_NE(Rows.find(",false,false,1,"), std::string::npos) << Rows;
	EXPECT_NE(Rows.find(",\"Negative inflation collapsed a box.\"\r\n"), std::string::npos) << Rows;
}

TEST_F(FTWApplyRecipeCommandletTest, AMeshWhoseFileAnotherBatchSavedMeanwhileIsNotSavedOverAndItsRowSaysWhy)
{
	UStaticMesh* Box = SaveBoxMesh(TEXT("Contested"), 4.0f);
	SaveRecipe(TEXT("R_Box"), {CommandletFitStep(ETWHullType::Box)});
	// Another process saves the package after this one read it: its file is replaced by a new one.
	const std::filesystem::path File(std::string(*FPackageName::LongPackageNameToFilename(Box->GetPackage()->GetName())));
	// The added line end makes the other batch's file differ from the one saved here, so the
	// comparison after the run can tell whether it was overwritten.
	const std::string Theirs = ReadCommandletOutputBytes(File) + "\n";
	// Written next to the package and then renamed over it, so the path leads to a new file in one
	// step. Both names are in one folder, which keeps the rename within one file system.
	std::ofstream(File.string() + ".theirs", std::ios::binary) << Theirs;
	std::filesystem::rename(File.string() + ".theirs", File);

	EXPECT_EQ(RunCommandlet(FString::Printf(TEXT("-Assets=%s/Contested -Recipe=%s/R_Box -Csv=\"%s\""), *Root, *Root, *CsvPath())),
			  UTWApplyRecipeCommandlet::ExitMeshFailed);
	EXPECT_EQ(ReadCommandletOutputBytes(File), Theirs);
	const std::string Rows = ReadCommandletOutputBytes(Dir / "Results.csv");
	// The row has to give both halves: the collision was applied in memory, and the save was
	// refused because the file had changed.
	EXPECT_NE(Rows.find("Collision was applied but the package could not be saved to"), std::string::npos) << Rows;
	EXPECT_NE(Rows.find("changed on disk since this package was loaded"), std::string::npos) << Rows;
}

// A misspelt switch and outputs that cannot be written end the run before the first mesh: the package and whatever
// stands at the output path are left as they were.
TEST_F(FTWApplyRecipeCommandletTest, MisspeltSwitchesAndUnwritableOutputsAreRefusedBeforeTheFirstMesh)
{
	UStaticMesh* Box = SaveBoxMesh(TEXT("Untouched"), 4.0f);
	SaveRecipe(TEXT("R_Box"), {CommandletFitStep(ETWHullType::Box)});
	const std::filesystem::path Package(std::string(*FPackageName::LongPackageNameToFilename(Box->GetPackage()->GetName())));
	const std::string PackageBefore = ReadCommandletOutputBytes(Package);
	const std::filesystem::path Fifo = Dir / "Fifo.csv", Link = Dir / "Link.csv", Other = Dir / "Other.txt",
								Device = Dir / "Device.csv", NotAFolder = Dir / "NotAFolder";
	// Opening a FIFO for writing normally waits for a reader, and there is none here. The
	// commandlet has to refuse it by its file type, or the test would hang.
	ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
	std::ofstream(Other) << "someone else's";
	// The link leads to an ordinary file, so the link itself is the only reason to refuse the
	// path. The content of Other shows later that nothing was written through it.
	std::filesystem::create_symlink(Other, Link);
	// Creating a device node usually needs privileges the test may not have, so its case is added
	// only when this succeeds.
	const bool bDevice = mknod(Device.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
	std::ofstream(NotAFolder) << "a file";
	// Ends with a space so a switch can follow directly; the CSV arguments below begin with one
	// for the same reason.
	const FString Mesh = TEXT("-Assets=") + Root + TEXT("/Untouched -Recipe=") + Root + TEXT("/R_Box ");
	const FString Csv = FString::Printf(TEXT(" -Csv=\"%s\""), *CsvPath());
	auto CsvOnto = [](const std::filesystem::path& Path) { return FString::Printf(TEXT(" -Csv=\"%s\""), Path.c_str()); };

	struct FCase
	{
		FString Arguments;
		int32 Exit;
		FString Message;
	};
	// The misspelt switches and the FBX case also carry a usable -Csv, so a run that started by
	// mistake could leave a Results.csv, which is checked for after the loop. An unusable FBX
	// folder counts as a usage error, while an unusable CSV path has its own exit code.
	TArray<FCase> Cases = {
		{Mesh + TEXT("-DryRn") + Csv, UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("Unknown switch '-DryRn': did you mean -DryRun?")},
		{Mesh + TEXT("-replaceal") + Csv, UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("Unknown switch '-replaceal': did you mean -ReplaceAll?")},
		{Mesh + TEXT("-Csvv=\"") + CsvPath() + TEXT("\""), UTWApplyRecipeCommandlet::ExitUsage, TEXT("did you mean -Csv?")},
		{Mesh + CsvOnto(Fifo), UTWApplyRecipeCommandlet::ExitCsvFailed,
		 TEXT("is neither a regular file nor a folder (a FIFO, a device node or a socket); an output replaces only a regular "
			  "file")},
		{Mesh + CsvOnto(Link), UTWApplyRecipeCommandlet::ExitCsvFailed, TEXT("is a symbolic link")},
		{Mesh + TEXT("-ExportFbx=\"") + FString(NotAFolder.c_str()) + TEXT("\"") + Csv, UTWApplyRecipeCommandlet::ExitUsage,
		 TEXT("Could not export FBX files to '") + FString(NotAFolder.c_str()) + TEXT("': it is a file, not a folder.")},
	};
	if (bDevice)
	{
		Cases.Add(
			{Mesh + CsvOnto(Device), UTWApplyRecipeCommandlet::ExitCsvFailed, TEXT("is neither a regular file nor a folder")});
	}
	for (const FCase& Case : Cases)
	{
		FOutputDeviceCapture Log;
		EXPECT_EQ(RunCommandlet(Case.Arguments), Case.Exit) << *Case.Arguments;
		EXPECT_TRUE(Log.Contains(*Case.Message)) << *Case.Arguments << "\n"
												 << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		// Catches a refusal that comes too late: the exit code and message could be right even
		// though work on the meshes had begun.
		EXPECT_FALSE(Log.Contains(TEXT("Applying"))) << *Case.Arguments << ": the run started";
		EXPECT_EQ(ReadCommandletOutputBytes(Package), PackageBefore) << *Case.Arguments;
	}
	// The FIFO and the link must still be what they were, since replacing them with a regular file
	// would also destroy them.
	EXPECT_TRUE(std::filesystem::is_fifo(Fifo));
	EXPECT_TRUE(std::filesystem::is_symlink(Link));
	EXPECT_EQ(ReadCommandletOutputBytes(Other), "someone else's");
	EXPECT_EQ(ReadCommandletOutputBytes(NotAFolder), "a file");
	// Without the device node there is nothing to check, and the condition holds by its first
	// half.
	EXPECT_TRUE(!bDevice || std::filesystem::is_character_file(Device));
	EXPECT_FALSE(std::filesystem::exists(Dir / "Results.csv")) << "no results CSV for a refused run";

	// A switch that is far from every one of the commandlet's is only a warning; the run goes on.
	FOutputDeviceCapture Log;
	// Has to stay after the checks above: this run is carried out in full, so it saves the package
	// and writes the Results.csv that must not exist before.
	EXPECT_EQ(RunCommandlet(Mesh + TEXT("-Frobnicate") + Csv), UTWApplyRecipeCommandlet::ExitSuccess);
	EXPECT_TRUE(Log.Contains(TEXT("Unknown switch '-Frobnicate' is ignored.")));
}
