/*
 * Takes objects to disk and back through package files, byte archives, config ini text and the
 * asset registry, and checks what survives each trip. The package and asset tests mount /Game/ on
 * the Content folder of their own temporary directory, work with long package names from there on,
 * and delete the directory as their last step. Where a saved object is to be read again, the copy
 * in memory is first renamed away, because a lookup by path finds a live object before it turns to
 * the file. MakeHull supplies the struct values that the round trips are compared against.
 */
#include "ReflectionTestTypes.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/MetaData.h"
#include "UObject/UObjectGlobals.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "IAssetTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// The process id keeps test runs that overlap in separate folders. A failed ASSERT returns before
// the caller's own cleanup, so the folder is emptied here first. Two calls with the same name in
// one process give the same folder, and the second call wipes it.
std::filesystem::path TempDir(const char* Name)
{
	const std::filesystem::path Dir =
		std::filesystem::temp_directory_path() / (std::string("TWCoreUObject_") + Name + "_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir);
	return Dir;
}

// Newlines are kept, so one search string can span two lines. A file that cannot be opened gives
// an empty string, on which the callers' find checks fail.
std::string ReadText(const std::filesystem::path& Path)
{
	std::ifstream In(Path);
	std::ostringstream Ss;
	Ss << In.rdbuf();
	return Ss.str();
}

// The seed makes hulls differ from one another: seed 1 gives Triangles {1, 3, 8}, a vertex budget
// of 13 and name number 2. The fractions used, 0.375 and multiples of 0.5, are exact in binary, so
// comparing them for equality after a round trip is sound.
FTestHull MakeHull(int32 Seed)
{
	FTestHull Hull;
	Hull.Id = FGuid(Seed, 2, 3, 4);
	Hull.Name = FName(TEXT("Hull"), Seed + 1);
	Hull.Triangles = {Seed, Seed + 2, Seed + 7};
	Hull.Weights.Add(Seed, 0.375f);
	Hull.Fit.MaxVertices = 12 + Seed;
	Hull.Fit.Shape = ETestShape::AutoDecompose;
	Hull.Note = TEXT("note");
	for (int32 I = 0; I < 400; ++I) // large enough for the bulk file
		Hull.Points.Add(FVector(I, Seed, I * 0.5));
	return Hull;
}
} // namespace

TEST(Packages, SaveThenLoadGivesEqualObjects)
{
	const std::filesystem::path Dir = TempDir("Save");
	// The mount must be registered before the next line, which turns a /Game/ name into a path
	// below this folder.
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	const FString Filename = FPackageName::LongPackageNameToFilename(TEXT("/Game/Meshes/Rock"));

	UPackage* Package = CreatePackage(TEXT("/Game/Meshes/Rock"));
	UTestAsset* Rock = NewObject<UTestAsset>(Package, TEXT("Rock"), RF_Public | RF_Standalone | RF_Transactional);
	Rock->Hulls = {MakeHull(1), MakeHull(2)};
	// Differs from the constructed value 5, so that reading 5 after the load shows the field did
	// not travel.
	Rock->TransientValue = 99;
	Rock->NativeValue = 1234;
	// Rock is the outer, so this object is saved in Rock's package and gets the path
	// Rock.Rock:Data. A hard and a soft reference both point to it, which later shows that the two
	// kinds resolve to one loaded object.
	UTestAsset* Sub = NewObject<UTestAsset>(Rock, TEXT("Data"));
	Rock->Other = Sub;
	Rock->Soft = Sub;
	// Metadata is held by the package and keyed by object. It has to be set before the save to
	// reach the file.
	Package->GetMetaData()->SetValue(Rock, TEXT("Tarnwick.State"), TEXT("{\"a\":1}"));
	FSavePackageArgs Args;
	ASSERT_TRUE(UPackage::SavePackage(Package, Rock, *Filename, Args));
	EXPECT_TRUE(std::filesystem::exists(
		std::string(*FPackageName::LongPackageNameToFilename(TEXT("/Game/Meshes/Rock"), TEXT(".ubulk")))));

	// Move the saved objects out of the way and load them back.
	TArray<FTestHull> Expected = Rock->Hulls;
	// With Rock still at its old path, LoadObject would return that same object and the file would
	// go untested. This line frees the object's name and the next one frees the package's name.
	Rock->Rename(TEXT("OldRock"), GetTransientPackage());
	Package->Rename(TEXT("/Game/Meshes/OldRockPackage"));
	UTestAsset* Loaded = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Meshes/Rock.Rock"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_NE(Loaded, Rock);
	ASSERT_EQ(Loaded->Hulls.Num(), 2);
	// Comparing through reflection also covers properties added to FTestHull later, without a
	// change here.
	for (int32 I = 0; I < 2; ++I)
		EXPECT_TRUE(FTestHull::StaticStruct()->CompareScriptStruct(&Loaded->Hulls[I], &Expected[I])) << I;
	EXPECT_EQ(Loaded->TransientValue, 5) << "transient values are not saved";
	EXPECT_EQ(Loaded->PostLoadCount, 1);
	EXPECT_EQ(Loaded->NativeValue, 1234);
	EXPECT_TRUE(Loaded->bLastLoadWasPersistent);
	ASSERT_NE(Loaded->Other, nullptr);
	EXPECT_EQ(Loaded->Other->GetPathName(), TEXT("/Game/Meshes/Rock.Rock:Data"));
	EXPECT_EQ(Loaded->Soft.Get(), Loaded->Other.Get());
	EXPECT_EQ(Loaded->GetPackage()->GetMetaData()->GetValue(Loaded, TEXT("Tarnwick.State")), TEXT("{\"a\":1}"));
	// Filling in values and metadata during a load must not count as an edit.
	EXPECT_FALSE(Loaded->GetPackage()->IsDirty());
	std::filesystem::remove_all(Dir);
}

TEST(Packages, MissingFieldsKeepDefaultsAndUnknownFieldsAreIgnored)
{
	const std::filesystem::path Dir = TempDir("Missing");
	// Each test registers /Game/ again, so the mapping has to follow the latest folder.
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	std::filesystem::create_directories(Dir / "Content");
	// A hand-written file plays the part of one saved with a different set of fields. The
	// temporary stream is destroyed at the end of the statement, which flushes and closes the file
	// before it is loaded.
	std::ofstream(Dir / "Content" / "Old.uasset") << R"({"Format": 1, "Package": "/Game/Old", "Objects": [
		{"Name": "Old", "Class": "/Script/CoreUObjectTests.TestAsset", "Outer": "", "Flags": 3,
		 "Properties": {"Hulls": [{"Name": "Painted", "Fit": {"Tolerance": 0.5}, "Retired": 12}], "FieldFromTheFuture": true}}]})";
	UTestAsset* Old = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Old.Old"));
	ASSERT_NE(Old, nullptr);
	ASSERT_EQ(Old->Hulls.Num(), 1);
	const FTestHull& Hull = Old->Hulls[0];
	EXPECT_EQ(Hull.Name, FName(TEXT("Painted")));
	EXPECT_EQ(Hull.Fit.Tolerance, 0.5);
	// The file gives Fit with Tolerance alone. A nested struct must therefore be filled member by
	// member over its defaults: Tolerance turns 0.5 while the vertex budget stays 64.
	EXPECT_EQ(Hull.Fit.MaxVertices, 64);
	EXPECT_EQ(Hull.Fit.BackendName, FName(TEXT("CoACD")));
	EXPECT_EQ(Hull.Color, FLinearColor(0.25f, 0.6f, 0.45f, 1.0f));
	EXPECT_EQ(Old->SchemaVersion, 3) << "not in the file: the value after construction stays";

	// A malformed file loads nothing.
	std::ofstream(Dir / "Content" / "Broken.uasset") << "{ not json";
	EXPECT_EQ(LoadObject<UTestAsset>(nullptr, TEXT("/Game/Broken.Broken"), nullptr, LOAD_NoWarn), nullptr);
	std::filesystem::remove_all(Dir);
}

TEST(Packages, ByteArchivesCarryTaggedProperties)
{
	UTestAsset* Source = NewObject<UTestAsset>();
	Source->Hulls = {MakeHull(4)};
	// A new asset already has version 3, so a 9 in Dest can only have come from the bytes.
	Source->SchemaVersion = 9;
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Source->Serialize(Writer);
	UTestAsset* Dest = NewObject<UTestAsset>();
	FMemoryReader Reader(Bytes);
	Dest->Serialize(Reader);
	// An archive notes a read past its end in a flag and carries on, so the flag has to be asked
	// for.
	EXPECT_FALSE(Reader.IsError());
	EXPECT_EQ(Dest->SchemaVersion, 9);
	ASSERT_EQ(Dest->Hulls.Num(), 1);
	EXPECT_TRUE(FTestHull::StaticStruct()->CompareScriptStruct(&Dest->Hulls[0], &Source->Hulls[0]));
}

TEST(Config, ValuesAreReadAtFirstGetDefaultAndWrittenBack)
{
	const std::filesystem::path Dir = TempDir("Config");
	// The project directory and the ini file must both be in place before the first GetDefault of
	// this class in the process, since the class default reads its config at that moment.
	FPaths::SetProjectDir(FString(Dir.string().c_str()) + TEXT("/"));
	std::filesystem::create_directories(Dir / "Saved" / "Config" / "LinuxEditor");
	const std::filesystem::path Ini = Dir / "Saved" / "Config" / "LinuxEditor" / "TestUserSettings.ini";
	// The section of another class must survive the later save, and NotConfig names a property
	// that config must not touch.
	std::ofstream(Ini)
		<< "[/Script/Other.Thing]\nKeep=1\n\n[/Script/CoreUObjectTests.TestSettings]\nDefaultBackend=VHACD\nMaxHullVertices=-5\n"
		   "Color=(R=1.0,G=0.5,B=0.25,A=1.0)\nNotConfig=99\n";
	const UTestSettings* Settings = GetDefault<UTestSettings>();
	EXPECT_EQ(Settings->DefaultBackend, FName(TEXT("VHACD")));
	EXPECT_EQ(Settings->MaxHullVertices, -5) << "config values are taken as they are";
	EXPECT_EQ(Settings->Color, FLinearColor(1.0f, 0.5f, 0.25f, 1.0f));
	EXPECT_EQ(Settings->NotConfig, 7) << "only Config properties are read";
	EXPECT_EQ(NewObject<UTestSettings>()->DefaultBackend, FName(TEXT("VHACD"))) << "new objects start from the class default";

	UTestSettings* Mutable = GetMutableDefault<UTestSettings>();
	Mutable->MaxHullVertices = 32;
	Mutable->SaveConfig();
	const std::string Text = ReadText(Ini);
	EXPECT_NE(Text.find("MaxHullVertices=32"), std::string::npos) << Text;
	EXPECT_NE(Text.find("DefaultBackend=VHACD"), std::string::npos) << Text;
	// Header and key are searched as one string, so the foreign key must still sit directly under
	// its own section.
	EXPECT_NE(Text.find("[/Script/Other.Thing]\nKeep=1"), std::string::npos) << Text;
	std::filesystem::remove_all(Dir);
}

TEST(Assets, CreatedAssetsAreUniqueAndFoundByTheRegistry)
{
	const std::filesystem::path Dir = TempDir("Assets");
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UTestAssetFactory* Factory = NewObject<UTestAssetFactory>();
	// The class is null here, so the type comes from the factory. Barrel below goes the other way,
	// with a class and no factory.
	UObject* Crate = IAssetTools::Get().CreateAsset(TEXT("Crate"), TEXT("/Game/Props"), nullptr, Factory);
	ASSERT_NE(Crate, nullptr);
	EXPECT_TRUE(Crate->IsA<UTestAsset>());
	EXPECT_EQ(Crate->GetPathName(), TEXT("/Game/Props/Crate.Crate"));
	EXPECT_TRUE(Crate->GetPackage()->IsDirty());
	// A taken name gives null, with no overwriting and no automatic numbering.
	EXPECT_EQ(IAssetTools::Get().CreateAsset(TEXT("Crate"), TEXT("/Game/Props"), nullptr, Factory), nullptr);
	// A dot separates package and object in a path, so it cannot be part of an asset name.
	EXPECT_EQ(IAssetTools::Get().CreateAsset(TEXT("Bad.Name"), TEXT("/Game/Props"), nullptr, Factory), nullptr);
	FString PackageName, AssetName;
	IAssetTools::Get().CreateUniqueAssetName(TEXT("/Game/Props/Crate"), TEXT(""), PackageName, AssetName);
	EXPECT_EQ(PackageName, TEXT("/Game/Props/Crate_1"));
	EXPECT_EQ(AssetName, TEXT("Crate_1"));

	// A saved package that is not loaded is found from its file.
	UObject* Barrel =
		IAssetTools::Get().CreateAsset(TEXT("Barrel"), TEXT("/Game/Props/Metal"), UTestAsset::StaticClass(), nullptr);
	ASSERT_TRUE(UPackage::SavePackage(Barrel->GetPackage(), Barrel,
									  *FPackageName::LongPackageNameToFilename(TEXT("/Game/Props/Metal/Barrel")),
									  FSavePackageArgs()));
	// Frees the old path in memory, so that only the file still stands for Barrel. The new name is
	// outside /Game/Props, which keeps the renamed object out of the counts below.
	Barrel->GetPackage()->Rename(TEXT("/Game/Unsaved/Gone"));

	TArray<FAssetData> Direct, Recursive, ByClass;
	IAssetRegistry::GetChecked().GetAssetsByPath(TEXT("/Game/Props"), Direct);
	IAssetRegistry::GetChecked().GetAssetsByPath(TEXT("/Game/Props"), Recursive, true);
	IAssetRegistry::GetChecked().GetAssetsByClass(FTopLevelAssetPath(UTestAsset::StaticClass()), ByClass);
	// Crate alone lies directly in the folder. The recursive query adds Barrel from the Metal
	// subfolder and so gives 2.
	ASSERT_EQ(Direct.Num(), 1);
	EXPECT_EQ(Direct[0].AssetName, FName(TEXT("Crate")));
	EXPECT_TRUE(Direct[0].IsAssetLoaded());
	EXPECT_EQ(Recursive.Num(), 2);
	// This query spans all paths and may also see assets left by other tests, so it is checked for
	// membership and not for a count.
	EXPECT_TRUE(ByClass.Contains(Direct[0]));
	const FAssetData BarrelData =
		IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(TEXT("/Game/Props/Metal/Barrel.Barrel")));
	ASSERT_TRUE(BarrelData.IsValid());
	// Must come before GetAsset, which loads the object on demand.
	EXPECT_FALSE(BarrelData.IsAssetLoaded());
	EXPECT_EQ(BarrelData.GetClass(), UTestAsset::StaticClass());
	UObject* Loaded = BarrelData.GetAsset();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->GetPathName(), TEXT("/Game/Props/Metal/Barrel.Barrel"));
	std::filesystem::remove_all(Dir);
}
