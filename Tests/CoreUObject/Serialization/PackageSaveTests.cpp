// Saves that fail or race: the previous package stays loadable, nothing half-written is left, and a failure is
// reported as one.
#include "ReflectionTestTypes.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <filesystem>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{
std::filesystem::path MountSaveContent(const char* Name)
{
	const std::filesystem::path Dir =
		std::filesystem::temp_directory_path() / (std::string("TWPackageSave_") + Name + "_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir / "Content");
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	return Dir;
}

// Version goes into the document as SchemaVersion and into the points as their X, so once the
// points are in the bulk file a reader can tell whether the two files belong together. The asset
// is named after the last part of the path: /Temp/RaceSmall/Race gives Race.
UTestAsset* MakeAsset(const TCHAR* PackageName, int32 Version, int32 NumPoints)
{
	UPackage* Package = CreatePackage(PackageName);
	UTestAsset* Asset =
		NewObject<UTestAsset>(Package, *FPackageName::GetLongPackageAssetName(PackageName), RF_Public | RF_Standalone);
	Asset->SchemaVersion = Version;
	FTestHull Hull;
	for (int32 I = 0; I < NumPoints; ++I)
		Hull.Points.Add(FVector(Version, I, 0));
	Asset->Hulls = {Hull};
	return Asset;
}

bool Save(UTestAsset* Asset, const FString& Filename)
{
	return UPackage::SavePackage(Asset->GetPackage(), Asset, *Filename, FSavePackageArgs());
}

std::string ReadText(const std::string& Path)
{
	std::ifstream In(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Files of a folder, by name.
std::vector<std::string> FilesIn(const std::filesystem::path& Folder)
{
	std::vector<std::string> Names;
	for (const auto& Entry : std::filesystem::directory_iterator(Folder))
		Names.push_back(Entry.path().filename().string());
	// directory_iterator gives no fixed order, and callers compare the lists.
	std::sort(Names.begin(), Names.end());
	return Names;
}

// Limits the size of files this process writes while it lives; writes past it fail with EFBIG.
class FScopedFileSizeLimit
{
public:
	// The signal is ignored first, because writing past the limit raises SIGXFSZ, which by default
	// ends the process. The limit applies to the whole process, so keep the scope around the save
	// alone.
	explicit FScopedFileSizeLimit(rlim_t Bytes)
	{
		PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
		getrlimit(RLIMIT_FSIZE, &Previous);
		rlimit Limit = Previous;
		// Lowers the soft limit and keeps the hard one; raising a hard limit again needs
		// privileges, so the destructor might not be able to restore it.
		Limit.rlim_cur = Bytes;
		setrlimit(RLIMIT_FSIZE, &Limit);
	}
	~FScopedFileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &Previous);
		std::signal(SIGXFSZ, PreviousHandler);
	}

private:
	rlimit Previous{};
	void (*PreviousHandler)(int) = nullptr;
};
} // namespace

TEST(PackageSave, AFailedSaveReportsTheErrorAndKeepsThePreviousPackageLoadable)
{
	const std::filesystem::path Dir = MountSaveContent("Limit");
	const FString Filename = FPackageName::LongPackageNameToFilename(TEXT("/Game/Kept"));
	UTestAsset* First = MakeAsset(TEXT("/Game/Kept"), 11, 400);
	ASSERT_TRUE(Save(First, Filename));
	const std::vector<std::string> Before = FilesIn(Dir / "Content");

	UTestAsset* Bigger = First;
	Bigger->SchemaVersion = 12;
	// The 4400 points then take 4400 * 24 = 105600 bytes, well past the 16384 allowed below.
	for (int32 I = 0; I < 4000; ++I)
		Bigger->Hulls[0].Points.Add(FVector(12, I, 0));
	FOutputDeviceCapture Log;
	bool bSaved = true;
	{
		const FScopedFileSizeLimit Limit(16 * 1024);
		bSaved = Save(Bigger, Filename);
	}
	EXPECT_FALSE(bSaved) << "a file-size limit is an error";
	EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Error saving '%s'"), *Filename)));
	EXPECT_TRUE(Log.Contains(TEXT("cannot write"))) << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	EXPECT_EQ(FilesIn(Dir / "Content"), Before) << "no temporary file is left behind";

	// Moves the in-memory package away, so the load reads the file.
	First->GetPackage()->Rename(TEXT("/Temp/KeptInMemory"));
	UTestAsset* Loaded = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Kept.Kept"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->SchemaVersion, 11);
	ASSERT_EQ(Loaded->Hulls.Num(), 1);
	EXPECT_EQ(Loaded->Hulls[0].Points.Num(), 400);
	std::filesystem::remove_all(Dir);
}

TEST(PackageSave, AFailedSaveRemovesTheFoldersItCreated)
{
	const std::filesystem::path Dir = MountSaveContent("Folders");
	UTestAsset* Asset = MakeAsset(TEXT("/Game/New/Deeper/Thing"), 3, 4000);
	bool bSaved = true;
	{
		// 4000 points take 96000 bytes, so the 4096-byte limit makes the save fail.
		const FScopedFileSizeLimit Limit(4 * 1024);
		bSaved = Save(Asset, FPackageName::LongPackageNameToFilename(TEXT("/Game/New/Deeper/Thing")));
	}
	EXPECT_FALSE(bSaved);
	EXPECT_FALSE(std::filesystem::exists(Dir / "Content" / "New"));
	EXPECT_TRUE(std::filesystem::exists(Dir / "Content")) << "folders that were there stay";
	std::filesystem::remove_all(Dir);
}

TEST(PackageSave, ConcurrentSavesOfOnePackageNeverMixTheirFiles)
{
	const std::filesystem::path Dir = MountSaveContent("Race");
	const FString Filename = FPackageName::LongPackageNameToFilename(TEXT("/Game/Race"));
	// Two in-memory versions of /Game/Race saved to its one file: small package and bulk, or large ones.
	UTestAsset* Small = MakeAsset(TEXT("/Temp/RaceSmall/Race"), 10, 400);
	// Two packages in memory cannot share a name, so the versions live under different /Temp/
	// names and meet at Filename.
	UTestAsset* Large = MakeAsset(TEXT("/Temp/RaceLarge/Race"), 20, 1600);
	auto SaveMany = [&](UTestAsset* Asset, bool* bOutAllSaved)
	{
		// Save stands before &&, so the later rounds still run after one has failed.
		for (int32 Round = 0; Round < 25; ++Round)
			*bOutAllSaved = Save(Asset, Filename) && *bOutAllSaved;
	};
	// One flag per thread, read after the joins, so the threads do not write to the same variable.
	bool bSmallSaved = true, bLargeSaved = true;
	std::thread A(SaveMany, Small, &bSmallSaved);
	std::thread B(SaveMany, Large, &bLargeSaved);
	A.join();
	B.join();
	EXPECT_TRUE(bSmallSaved);
	EXPECT_TRUE(bLargeSaved);
	UTestAsset* Loaded = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Race.Race"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_EQ(Loaded->Hulls.Num(), 1);
	const int32 Version = Loaded->SchemaVersion;
	ASSERT_TRUE(Version == 10 || Version == 20) << Version;
	// Either save may finish last, but the result has to be whole: version 10 with 400 points or
	// 20 with 1600. A document of one save with the other's bulk file would show here or in the X
	// values.
	EXPECT_EQ(Loaded->Hulls[0].Points.Num(), Version == 10 ? 400 : 1600);
	for (const FVector& Point : Loaded->Hulls[0].Points)
		ASSERT_EQ(Point.X, double(Version)) << "package and bulk file come from one save";
	// The temporaries of the 50 saves are gone.
	EXPECT_EQ(FilesIn(Dir / "Content"), (std::vector<std::string>{"Race.uasset", "Race.ubulk"}));
	std::filesystem::remove_all(Dir);
}

TEST(PackageSave, ASaveOverAFileThatChangedSinceItWasReadRefusesAndKeepsThatFile)
{
	const std::filesystem::path Dir = MountSaveContent("Changed");
	const FString Filename = FPackageName::LongPackageNameToFilename(TEXT("/Game/Changed"));
	UTestAsset* Mine = MakeAsset(TEXT("/Game/Changed"), 1, 10);
	ASSERT_TRUE(Save(Mine, Filename));
	Mine->SchemaVersion = 2;
	ASSERT_TRUE(Save(Mine, Filename)) << "this process's own saves follow each other";

	// Another process saves its version of the package meanwhile: a new file renamed over the old one.
	UTestAsset* Theirs = MakeAsset(TEXT("/Temp/Theirs/Changed"), 7, 10);
	const FString TheirFile = FString((Dir / "Theirs.uasset").string().c_str());
	ASSERT_TRUE(Save(Theirs, TheirFile));
	// Both paths lie under Dir, so rename replaces the file in one step, without the package of
	// Mine taking part.
	std::filesystem::rename((Dir / "Theirs.uasset").string(), std::string(*Filename));
	const std::string TheirBytes = ReadText(std::string(*Filename));

	Mine->SchemaVersion = 3;
	FOutputDeviceCapture Log;
	EXPECT_FALSE(Save(Mine, Filename));
	EXPECT_TRUE(Log.Contains(TEXT("changed on disk since this package was loaded")))
		<< *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	EXPECT_EQ(ReadText(std::string(*Filename)), TheirBytes);
	std::filesystem::remove_all(Dir);
}

TEST(PackageSave, TemporariesOfSavesWhoseProcessEndedAreRemovedByTheNextSaveIntoTheirFolder)
{
	const std::filesystem::path Dir = MountSaveContent("Stale");
	const pid_t Child = fork();
	// _exit leaves without running the test program's exit handlers or flushing its copied
	// buffers.
	if (Child == 0)
		_exit(0);
	ASSERT_GT(Child, 0);
	// Until it is reaped, the ended child keeps its process id; after this the id names no
	// process, unless the system hands it out again.
	waitpid(Child, nullptr, 0);
	const std::string Dead = std::to_string(Child);
	// The parent of this process is still running, so files with its id may belong to a save in
	// progress.
	const std::string Live = std::to_string(getppid());
	const std::vector<std::string> Stale = {"Rock.uasset.tmp" + Dead + "_0", "Rock.ubulk.tmp" + Dead + "_1",
											"Rock.ubulk.old" + Dead};
	// Notes.tmp has no process id, and in Rock.tmp12x the digits are not followed by an underscore
	// and a number, so neither counts as a temporary of a save.
	const std::vector<std::string> Kept = {"Cliff.uasset.tmp" + Live + "_4", "Notes.tmp", "Rock.tmp12x"};
	for (const std::string& Name : Stale)
		std::ofstream(Dir / "Content" / Name) << "partial";
	for (const std::string& Name : Kept)
		std::ofstream(Dir / "Content" / Name) << "keep";
	ASSERT_TRUE(Save(MakeAsset(TEXT("/Game/Tree"), 1, 3), FPackageName::LongPackageNameToFilename(TEXT("/Game/Tree"))));
	std::vector<std::string> Expected = Kept;
	// Three points, 72 bytes, stay in the document, so no Tree.ubulk is expected.
	Expected.push_back("Tree.uasset");
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(FilesIn(Dir / "Content"), Expected);
	std::filesystem::remove_all(Dir);
}
