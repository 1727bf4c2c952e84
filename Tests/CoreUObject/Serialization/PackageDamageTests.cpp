// Damaged package files, made at test time from a valid saved package: each loads to the right result or fails
// with an error naming the file and the problem, and a failed load leaves nothing behind.
#include "ReflectionTestTypes.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Engine/DataAsset.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
using nlohmann::json;

// Makes an empty Content folder under the temp directory and mounts it as /Game/. The process id
// in the name keeps test processes that run at the same time apart; the caller deletes the
// returned folder at its end.
std::filesystem::path MountTempContent(const char* Name)
{
	const std::filesystem::path Dir =
		std::filesystem::temp_directory_path() / (std::string("TWPackageDamage_") + Name + "_" + std::to_string(getpid()));
	// Clears what an earlier run with the same process id may have left.
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir / "Content");
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	return Dir;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& Path)
{
	std::ifstream In(Path, std::ios::binary);
	std::ostringstream Ss;
	Ss << In.rdbuf();
	return Ss.str();
}

void WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
{
	// The temporary stream is closed at the end of this statement, so the bytes are in the file
	// before a load reads it.
	std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

std::string Replace(std::string Text, const std::string& From, const std::string& To)
{
	// The search goes on behind the inserted text, so a To that contains From is not replaced
	// again and the loop ends. From must not be empty, since an empty string matches everywhere.
	for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
		Text.replace(At, From.size(), To);
	return Text;
}

// A saved package /Game/Tmpl: asset Tmpl (hulls with bulk points, native data, a reference to its sub-object Data).
struct FTemplate
{
	std::string Text;
	std::string Bulk;
	std::string SavedAssetPath; // where the saved asset itself lives in memory afterwards
};

// Saves one undamaged package and returns its two files as strings, from which WriteCase makes the
// cases. Objects[0] of the document is the asset and Objects[1] its sub-object Data.
FTemplate SaveTemplate(const std::filesystem::path& Dir)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tmpl"));
	UTestAsset* Asset = NewObject<UTestAsset>(Package, TEXT("Tmpl"), RF_Public | RF_Standalone);
	FTestHull Hull;
	// 400 points of three doubles make 400 * 24 = 9600 bytes, which go to the .ubulk file; the
	// bulk cases below depend on them.
	for (int32 I = 0; I < 400; ++I)
		Hull.Points.Add(FVector(I, 1, 2));
	Asset->Hulls = {Hull};
	Asset->NativeValue = 77;
	Asset->Other = NewObject<UTestAsset>(Asset, TEXT("Data"));
	EXPECT_TRUE(
		UPackage::SavePackage(Package, Asset, *FPackageName::LongPackageNameToFilename(TEXT("/Game/Tmpl")), FSavePackageArgs()));
	// A null name asks for a unique one. It frees /Game/Tmpl, so a load of that name or the next
	// test's CreatePackage does not meet this object.
	Package->Rename(nullptr, nullptr);
	// The path is taken after the rename, so it names the object where it now lives, outside the
	// packages the cases load.
	return {ReadFile(Dir / "Content" / "Tmpl.uasset"), ReadFile(Dir / "Content" / "Tmpl.ubulk"),
			std::string(*Asset->GetPathName())};
}

// Writes the template as package Name, after Damage has changed its document and bulk bytes.
void WriteCase(const std::filesystem::path& Dir, const FTemplate& Template, const std::string& Name,
			   const std::function<void(json&, std::string&)>& Damage)
{
	// Replacing in the text before parsing renames the object, its paths and its bulk file at
	// once: /Game/Tmpl.Tmpl:Data becomes /Game/BulkTruncated.BulkTruncated:Data for that case.
	json Doc = json::parse(Replace(Template.Text, "Tmpl", Name));
	std::string Bulk = Template.Bulk;
	// Damage comes after the renaming, so what it writes, such as "../Tmpl.ubulk", stays as
	// written.
	Damage(Doc, Bulk);
	WriteFile(Dir / "Content" / (Name + ".uasset"), Doc.dump());
	WriteFile(Dir / "Content" / (Name + ".ubulk"), Bulk);
}

// Gives a reference into Doc, so a case changes the document in place.
json& Asset(json& Doc)
{
	return Doc["Objects"][0];
}
// Every kind of damage that fails a load, with the problem the load names.
struct FDamageCase
{
	// Also the package and file name of the case, so it must be unique and valid in a package
	// name.
	const char* Name;
	std::function<void(json&, std::string&)> Damage;
	const TCHAR* Problem;
};

// Shared by the loader test and the registry test. The functions hold copies of the strings they
// need from Template, so the list does not depend on it later.
std::vector<FDamageCase> DamagedPackageKinds(const FTemplate& Template)
{
	const std::string DataAsset(*UDataAsset::StaticClass()->GetPathName());
	// The offsets aim at range checks that add: 0xFFFFFFFFFFFFFFF0 + 9600 wraps in 64 bits to
	// 9584, which looks inside the file, and 9223372036854775000 + 9600 exceeds the signed 64-bit
	// maximum. For the flags, 1 << 40 does not fit 32 bits. The native text "01" is one byte where
	// NativeValue alone needs four.
	return {
		{"ObjectsNotAList", [](json& D, std::string&) { D["Objects"] = json::object(); },
		 TEXT("'Objects' of the package is not a list")},
		{"EntryNotAnObject", [](json& D, std::string&) { D["Objects"][1] = 5; }, TEXT("an entry of 'Objects' is not an object")},
		{"NameIsANumber", [](json& D, std::string&) { Asset(D)["Name"] = 12; }, TEXT("'Name' of an object is not a string")},
		{"ClassIsNull", [](json& D, std::string&) { Asset(D)["Class"] = nullptr; }, TEXT("'Class' of an object is not a string")},
		{"ClassIsANumber", [](json& D, std::string&) { Asset(D)["Class"] = 5; }, TEXT("'Class' of an object is not a string")},
		{"EntryIsNull", [](json& D, std::string&) { D["Objects"] = json::array({nullptr}); },
		 TEXT("an entry of 'Objects' is not an object")},
		{"NameMissing", [](json& D, std::string&) { Asset(D).erase("Name"); }, TEXT("an object has no 'Name'")},
		{"FlagsIsText", [](json& D, std::string&) { Asset(D)["Flags"] = "3"; }, TEXT("'Flags' of an object is not an unsigned")},
		{"FlagsIsALetter", [](json& D, std::string&) { Asset(D)["Flags"] = "x"; },
		 TEXT("'Flags' of an object is not an unsigned")},
		{"FlagsNegative", [](json& D, std::string&) { Asset(D)["Flags"] = -1; }, TEXT("'Flags' of an object is not an unsigned")},
		{"FlagsTooLarge", [](json& D, std::string&) { Asset(D)["Flags"] = 1ull << 40; },
		 TEXT("'Flags' of an object is not an unsigned")},
		{"PropertiesNotAnObject", [](json& D, std::string&) { Asset(D)["Properties"] = json::array(); },
		 TEXT("'Properties' of object")},
		{"BulkIsNull", [](json& D, std::string&) { D["Bulk"] = nullptr; }, TEXT("'Bulk' of the package is not a string")},
		{"BulkOutsideTheFolder", [](json& D, std::string&) { D["Bulk"] = "../Tmpl.ubulk"; },
		 TEXT("is not a file in the package's folder")},
		{"BulkIsTheFolder", [](json& D, std::string&) { D["Bulk"] = ".."; }, TEXT("is not a file in the package's folder")},
		{"BulkOffsetNegative", [](json& D, std::string&) { Asset(D)["Properties"]["Hulls"][0]["Points"]["BulkOffset"] = -8; },
		 TEXT("bulk data of Points is missing, truncated or out of range")},
		{"BulkOffsetWraps",
		 [](json& D, std::string&) { Asset(D)["Properties"]["Hulls"][0]["Points"]["BulkOffset"] = 0xFFFFFFFFFFFFFFF0ull; },
		 TEXT("bulk data of Points is missing")},
		{"BulkOffsetHuge",
		 [](json& D, std::string&) { Asset(D)["Properties"]["Hulls"][0]["Points"]["BulkOffset"] = 9223372036854775000ll; },
		 TEXT("bulk data of Points is missing")},
		{"BulkCountNegative",
		 [](json& D, std::string&)
		 {
			 // Count and size still agree, -400 * 24 = -9600, so comparing one with the other does
			 // not find the damage; the sign has to be checked.
			 auto& P = Asset(D)["Properties"]["Hulls"][0]["Points"];
			 P["Count"] = -400;
			 P["BulkSize"] = -400 * 24;
		 },
		 TEXT("bulk data of Points is missing")},
		{"BulkSizeIsText", [](json& D, std::string&) { Asset(D)["Properties"]["Hulls"][0]["Points"]["BulkSize"] = "9600"; },
		 TEXT("bulk data of Points is missing")},
		{"BulkTruncated", [](json&, std::string& B) { B.resize(B.size() / 2); }, TEXT("bulk data of Points is missing")},
		{"BulkFileMissing", [](json& D, std::string&) { D["Bulk"] = "Elsewhere.ubulk"; }, TEXT("bulk data of Points is missing")},
		{"NativeOddLength", [](json& D, std::string&) { Asset(D)["Native"] = "abc"; },
		 TEXT("its native data is not a string of hex digit pairs")},
		{"NativeNotHex", [](json& D, std::string&) { Asset(D)["Native"] = "zz112233"; },
		 TEXT("its native data is not a string of hex digit pairs")},
		{"NativeIsANumber", [](json& D, std::string&) { Asset(D)["Native"] = 7; }, TEXT("its native data is not a string")},
		{"NativeTooShort", [](json& D, std::string&) { Asset(D)["Native"] = "01"; }, TEXT("its native data ends early")},
		{"AbstractClass", [DataAsset](json& D, std::string&) { Asset(D)["Class"] = DataAsset; },
		 TEXT("which cannot be instantiated")},
		{"ClassOfClasses", [](json& D, std::string&) { Asset(D)["Class"] = "/Script/CoreUObject.Class"; },
		 TEXT("which cannot be instantiated")},
		{"PackageClass", [](json& D, std::string&) { Asset(D)["Class"] = "/Script/CoreUObject.Package"; },
		 TEXT("which cannot be instantiated")},
		{"DuplicateName", [](json& D, std::string&) { D["Objects"].push_back(Asset(D)); },
		 TEXT("the object name 'DuplicateName' appears twice")},
		{"NameWithAPathSeparator", [](json& D, std::string&) { Asset(D)["Name"] = "A.B"; },
		 TEXT("'A.B' is not a valid object name")},
		{"OuterInAnotherPackage", [Path = Template.SavedAssetPath](json& D, std::string&) { D["Objects"][1]["Outer"] = Path; },
		 TEXT("lies outside the package")},
		{"MetaDataValueIsANumber",
		 [](json& D, std::string&) {
			 // The outer key is the object, the inner pair its metadata; the value is a number
			 // where text is expected.
			 D["MetaData"] = {{"X", {{"Key", 3}}}};
		 },
		 TEXT("metadata 'Key' of 'X' is not a string")},
		{"NotAnObject", [](json& D, std::string&) { D = json::array(); }, TEXT("it is not a package file")},
	};
}
} // namespace

TEST(PackageDamage, DamagedFilesFailTheLoadWithAnErrorNamingTheFileAndTheProblem)
{
	const std::filesystem::path Dir = MountTempContent("Fail");
	const FTemplate Template = SaveTemplate(Dir);
	// Each case has its own package name, so no load can be answered by an object of an earlier
	// case.
	for (const FDamageCase& Case : DamagedPackageKinds(Template))
	{
		WriteCase(Dir, Template, Case.Name, Case.Damage);
		const FString LongName = FString(TEXT("/Game/")) + Case.Name;
		FOutputDeviceCapture Log;
		UObject* Loaded =
			StaticLoadObject(UTestAsset::StaticClass(), nullptr, *(LongName + TEXT(".") + Case.Name), nullptr, LOAD_NoWarn);
		EXPECT_EQ(Loaded, nullptr) << Case.Name;
		const FString Expected =
			FString::Printf(TEXT("Failed to load '%s"), *FPackageName::LongPackageNameToFilename(LongName, TEXT(".uasset")));
		EXPECT_TRUE(Log.Contains(*Expected)) << Case.Name;
		EXPECT_TRUE(Log.Contains(Case.Problem)) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		// An empty package left in memory could be found by a later load and hide the error.
		EXPECT_EQ(FindObject<UPackage>(nullptr, *LongName), nullptr) << Case.Name << ": a failed load leaves no package";
	}
	std::filesystem::remove_all(Dir);
}

TEST(PackageDamage, ReferencesThatCannotBeResolvedInsideTheLoadingPackageAreClearedWithAWarning)
{
	const std::filesystem::path Dir = MountTempContent("References");
	const FTemplate Template = SaveTemplate(Dir);
	struct FCase
	{
		const char* Name;
		std::function<void(json&, std::string&)> Damage;
		const TCHAR* Warning;
		// Whether Other is still set after the load; the cases that damage another property leave
		// it alone.
		bool bKeepsReference;
	};
	// The values miss their type in different ways: 3000000000 is above the int32 maximum of
	// 2147483647, 2.5 has a fraction, and 1e300 is far above the float maximum of about 3.4e38.
	// Each costs a warning, not the load.
	const FCase Cases[] = {
		// The sub-object's class was removed: the reference names an object the load skips.
		{"RemovedClass", [](json& D, std::string&) { D["Objects"][1]["Class"] = "/Script/Gone.RemovedClass"; },
		 TEXT("refers to missing object '/Game/RemovedClass.RemovedClass:Data'"), false},
		{"RenamedTarget",
		 [](json& D, std::string&) { Asset(D)["Properties"]["Other"] = "/Game/RenamedTarget.RenamedTarget:Moved"; },
		 TEXT("refers to missing object"), false},
		{"WrongValueType", [](json& D, std::string&) { Asset(D)["Properties"]["SchemaVersion"] = "three"; },
		 TEXT("value of SchemaVersion has the wrong type"), true},
		{"IntegerOutOfRange", [](json& D, std::string&) { Asset(D)["Properties"]["SchemaVersion"] = 3000000000ll; },
		 TEXT("value of SchemaVersion has the wrong type"), true},
		{"FloatWhereAnIntegerIs", [](json& D, std::string&) { Asset(D)["Properties"]["SchemaVersion"] = 2.5; },
		 TEXT("value of SchemaVersion has the wrong type"), true},
		// Found by the package fuzzer: an integer literal too long for 64 bits parses as a float; it reached a
		// float-to-integer conversion out of range.
		{"HugeIntegerLiteral",
		 [](json& D, std::string&) {
			 // Parsed from text because C++ has no integer literal of this length. The parser
			 // turns it into a double, so the list holds an integer and a float.
			 Asset(D)["Properties"]["Hulls"][0]["Triangles"] =
				 json::parse("[1, 100000000000000000000000000000000000000000000000000028]");
		 },
		 TEXT("value of Triangles has the wrong type"), true},
		{"FloatBeyondFloatRange",
		 [](json& D, std::string&) { Asset(D)["Properties"]["Hulls"][0]["Weights"] = json::parse("[[1, 1e300]]"); },
		 TEXT("value of Weights has the wrong type"), true},
	};
	for (const FCase& Case : Cases)
	{
		WriteCase(Dir, Template, Case.Name, Case.Damage);
		FOutputDeviceCapture Log;
		const FString Path = FString::Printf(TEXT("/Game/%s.%s"), Case.Name, Case.Name);
		UTestAsset* Loaded = LoadObject<UTestAsset>(nullptr, *Path);
		ASSERT_NE(Loaded, nullptr) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		EXPECT_EQ(Loaded->NativeValue, 77) << Case.Name;
		EXPECT_EQ(Loaded->Hulls.Num(), 1) << Case.Name;
		EXPECT_TRUE(Log.Contains(Case.Warning)) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		EXPECT_EQ(Loaded->Other != nullptr, Case.bKeepsReference) << Case.Name;
	}
	std::filesystem::remove_all(Dir);
}

TEST(PackageDamage, FlagsFromTheFileAreMaskedToThePersistentOnes)
{
	const std::filesystem::path Dir = MountTempContent("Flags");
	const FTemplate Template = SaveTemplate(Dir);
	// Cast to uint32 so that the number passes the unsigned check and the load reaches the
	// masking; the larger value of FlagsTooLarge above is refused before that.
	WriteCase(Dir, Template, "AllFlags", [](json& D, std::string&) { Asset(D)["Flags"] = uint32(RF_AllFlags); });
	UTestAsset* Loaded = LoadObject<UTestAsset>(nullptr, TEXT("/Game/AllFlags.AllFlags"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_TRUE(Loaded->HasAllFlags(RF_Public | RF_Standalone | RF_Transactional));
	EXPECT_FALSE(Loaded->HasAnyFlags(RF_ClassDefaultObject | RF_MirroredGarbage | RF_Transient | RF_ArchetypeObject));
	// Holds because the garbage flag from the file was dropped.
	EXPECT_TRUE(IsValid(Loaded));
	std::filesystem::remove_all(Dir);
}

TEST(PackageDamage, DeepAndCyclicReferenceChainsAcrossPackagesLoadInOnePass)
{
	const std::filesystem::path Dir = MountTempContent("Chain");
	// Link0 -> Link1 -> ... -> LinkN-1 -> Link0, each package a file of its own.
	constexpr int32 Links = 600;
	// The modulo closes the ring: Link599 refers to Link0. The documents are written by hand, so
	// none of the 600 objects exists in memory before the load.
	for (int32 Index = 0; Index < Links; ++Index)
	{
		json Doc;
		const std::string Name = "Link" + std::to_string(Index);
		const std::string Next = "Link" + std::to_string((Index + 1) % Links);
		Doc["Objects"] = json::array({{{"Name", Name},
									   {"Class", "/Script/CoreUObjectTests.TestAsset"},
									   {"Flags", 3},
									   {"Properties", {{"Other", "/Game/" + Next + "." + Next}}}}});
		WriteFile(Dir / "Content" / (Name + ".uasset"), Doc.dump());
	}
	// This one call has to bring in the whole ring, since each link's Other names the next
	// package.
	UTestAsset* First = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Link0.Link0"));
	ASSERT_NE(First, nullptr);
	const UObject* Walk = First;
	// Takes 600 steps, one per link, and stops early at a null link, which then differs from
	// First.
	for (int32 Step = 0; Step < Links && Walk; ++Step)
		Walk = static_cast<const UTestAsset*>(Walk)->Other.Get();
	EXPECT_EQ(Walk, First) << "the chain closes on the first link";
	// Link0 is reached twice, by the call and by Link599, but is finished once.
	EXPECT_EQ(First->PostLoadCount, 1);
	std::filesystem::remove_all(Dir);
}

TEST(PackageDamage, DeeplyNestedObjectsHavePathsAndSaveAndLoad)
{
	const std::filesystem::path Dir = MountTempContent("Nested");
	UPackage* Package = CreatePackage(TEXT("/Game/Nest"));
	UObject* Outer = NewObject<UTestAsset>(Package, TEXT("Nest"), RF_Public | RF_Standalone);
	constexpr int32 Depth = 1500;
	// Makes each new object the outer of the next, from L0 to L1499. In the path the first
	// sub-object follows a colon and the deeper ones a dot.
	for (int32 Level = 0; Level < Depth; ++Level)
		Outer = NewObject<UTestAsset>(Outer, *FString::Printf(TEXT("L%d"), Level));
	const FString DeepPath = Outer->GetPathName();
	EXPECT_TRUE(DeepPath.StartsWith(TEXT("/Game/Nest.Nest:L0.L1.")));
	ASSERT_TRUE(UPackage::SavePackage(Package, nullptr, *FPackageName::LongPackageNameToFilename(TEXT("/Game/Nest")),
									  FSavePackageArgs()));
	// Frees the name /Game/Nest, so the load reads the file instead of finding this package.
	// DeepPath was taken before, so a match for it now comes from the loaded copy.
	Package->Rename(TEXT("/Temp/SavedNest"));
	ASSERT_NE(LoadPackage(nullptr, TEXT("/Game/Nest"), LOAD_None), nullptr);
	EXPECT_NE(StaticFindObject(UTestAsset::StaticClass(), nullptr, *DeepPath), nullptr);
	std::filesystem::remove_all(Dir);
}

// Each damaged package, one at a time beside a good one: the registry lists the good asset, skips a file it cannot
// read with one error naming it and the problem however often it is asked, and never stops on one. Damage below the
// object entries is the loader's to find.
TEST(PackageDamage, TheAssetRegistrySkipsAFileItCannotReadWithOneErrorNamingIt)
{
	const std::filesystem::path Dir = MountTempContent("Registry");
	const FTemplate Template = SaveTemplate(Dir);
	const std::vector<FDamageCase> Kinds = DamagedPackageKinds(Template);
	// The problems the registry itself finds: the document and the fields of its object entries.
	const TCHAR* const RegistryProblems[] = {TEXT("'Objects' of the package is not a list"),
											 TEXT("an entry of 'Objects' is not an object"),
											 TEXT("of an object is not a string"),
											 TEXT("an object has no 'Name'"),
											 TEXT("'Flags' of an object is not an unsigned"),
											 TEXT("it is not a package file")};
	struct FPlacement
	{
		std::string Name;
		std::function<void()> Place;
		const TCHAR* Problem; // null: the registry lists the file's assets
	};
	std::vector<FPlacement> Placements;
	for (const FDamageCase& Case : Kinds)
	{
		const TCHAR* Problem = nullptr;
		// Keeps the problem if it contains one the registry finds, and null otherwise.
		// NameIsANumber matches "of an object is not a string"; BulkIsNull speaks of the package,
		// matches nothing, and so no error is expected for it.
		for (const TCHAR* Known : RegistryProblems)
			Problem = Problem ? Problem : (FString(Case.Problem).Contains(Known) ? Case.Problem : nullptr);
		// Case is copied because the function runs after this loop; Dir and Template are captured
		// by reference and live until the test ends.
		Placements.push_back({Case.Name, [&, Case] { WriteCase(Dir, Template, Case.Name, Case.Damage); }, Problem});
	}
	Placements.push_back({"FolderNamedAsAPackage",
						  [&] { std::filesystem::create_directories(Dir / "Content" / "FolderNamedAsAPackage.uasset" / "In"); },
						  TEXT("it is a folder, not a file")});
	Placements.push_back({"NotJson", [&] { WriteFile(Dir / "Content" / "NotJson.uasset", "{\"Objects\": [tru"); },
						  TEXT("it is not a package file")});
	for (const FPlacement& Placement : Placements)
	{
		Placement.Place();
		// The quote after the name ties the match to the end of the path in the message.
		const FString File = FString::Printf(TEXT("%s.uasset'"), Placement.Name.c_str());
		FOutputDeviceCapture Log;
		// The second query must not log the error again, so the count below stays at 1 for both.
		for (int32 Query = 0; Query < 2; ++Query)
		{
			TArray<FAssetData> All;
			IAssetRegistry::GetChecked().GetAllAssets(All);
			EXPECT_TRUE(All.ContainsByPredicate([](const FAssetData& A) { return A.PackageName == FName(TEXT("/Game/Tmpl")); }))
				<< Placement.Name;
		}
		int32 Errors = 0;
		for (const FString& Line : Log.GetFormattedLines())
			Errors += Line.Contains(TEXT("Error:")) ? 1 : 0;
		const FString Lines = FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		EXPECT_EQ(Errors, Placement.Problem ? 1 : 0) << Placement.Name << ": " << *Lines;
		if (Placement.Problem)
		{
			EXPECT_TRUE(Log.Contains(*File) && Log.Contains(Placement.Problem)) << Placement.Name << ": " << *Lines;
		}
		// Removes the case so the next one stands alone beside Tmpl; remove_all also takes the
		// folder that is not empty. A case without a .ubulk is fine, since remove returns false
		// for a missing file.
		std::filesystem::remove_all(Dir / "Content" / (Placement.Name + ".uasset"));
		std::filesystem::remove(Dir / "Content" / (Placement.Name + ".ubulk"));
	}
	std::filesystem::remove_all(Dir);
}

// A package or bulk-data file that is a folder fails the load with the reason, instead of a read of its huge size.
TEST(PackageDamage, APackageOrBulkFileThatIsAFolderFailsTheLoadWithTheReason)
{
	const std::filesystem::path Dir = MountTempContent("Folders");
	const FTemplate Template = SaveTemplate(Dir);
	// No damage: a valid package whose bulk file is then swapped for a folder. The file has to go
	// first, since create_directory does not replace it.
	WriteCase(Dir, Template, "BulkFolder", [](json&, std::string&) {});
	std::filesystem::remove(Dir / "Content" / "BulkFolder.ubulk");
	std::filesystem::create_directory(Dir / "Content" / "BulkFolder.ubulk");
	std::filesystem::create_directory(Dir / "Content" / "PackageFolder.uasset");
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Problem;
	};
	const FCase Cases[] = {
		{TEXT("/Game/BulkFolder.BulkFolder"), TEXT("it is a folder, not a file")},
		{TEXT("/Game/PackageFolder.PackageFolder"), TEXT("it is a folder, not a file")},
	};
	for (const FCase& Case : Cases)
	{
		FOutputDeviceCapture Log;
		EXPECT_EQ(StaticLoadObject(UTestAsset::StaticClass(), nullptr, Case.Path, nullptr, LOAD_NoWarn), nullptr) << Case.Path;
		EXPECT_TRUE(Log.Contains(Case.Problem)) << Case.Path << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	}
	std::filesystem::remove_all(Dir);
}
