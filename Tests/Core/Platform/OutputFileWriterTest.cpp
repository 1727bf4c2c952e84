// Outputs onto whatever stands at their path: a regular file is replaced through a temporary file, anything else is
// refused with its kind named and left exactly as it was, by the host writer and by FFileHelper's saves alike.
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputFileWriter.h"
#include "Misc/Paths.h"
#include "TWTestPathSnapshot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class FOutputFileWriterTest : public testing::Test
{
protected:
	void SetUp() override
	{
		char Template[] = "/tmp/tw-output-XXXXXX";
		ASSERT_NE(mkdtemp(Template), nullptr);
		Root = Template;
	}
	void TearDown() override { fs::remove_all(Root); }

	// Counts the direct entries of the folder, so a temporary file left beside a target shows up
	// as one too many.
	size_t CountEntries() const { return size_t(std::distance(fs::directory_iterator(Root), fs::directory_iterator())); }

	fs::path Root;
};

struct FTargetCase
{
	const char* Name;
	// Makes what stands at the target; false when this machine cannot make it (a device node without the right).
	std::function<bool(const fs::path& Target, const fs::path& Root)> Make;
	// The part of the error text that has to name what stands at the target.
	const TCHAR* Kind;
};

// Each row is made afresh for each writer. The two kinds of link are separate because one leads to
// a file that could be damaged and the other to nothing.
const FTargetCase RefusedTargets[] = {
	{"FIFO", [](const fs::path& T, const fs::path&) { return mkfifo(T.c_str(), 0644) == 0; }, TEXT("is a FIFO")},
	{"LinkToAnotherFile",
	 [](const fs::path& T, const fs::path& R)
	 {
		 // The stream is a temporary, so the file is flushed and closed before the link to it is
		 // made.
		 std::ofstream(R / "Other.txt") << "someone else's";
		 fs::create_symlink(R / "Other.txt", T);
		 return true;
	 },
	 TEXT("is a symbolic link")},
	{"LinkToNothing",
	 [](const fs::path& T, const fs::path& R)
	 {
		 // A check that follows links would find nothing here and take the target for a free path;
		 // a write through it would create Nowhere.
		 fs::create_symlink(R / "Nowhere", T);
		 return true;
	 },
	 TEXT("is a symbolic link")},
	{"DeviceNode", [](const fs::path& T, const fs::path&) { return mknod(T.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
	 TEXT("is a device node")},
	{"Folder",
	 [](const fs::path& T, const fs::path&)
	 {
		 fs::create_directory(T);
		 // The content makes the folder non-empty, and its loss would show if a writer replaced
		 // the folder.
		 std::ofstream(T / "Inside.txt") << "kept";
		 return true;
	 },
	 TEXT("is a folder")},
};
} // namespace

TEST_F(FOutputFileWriterTest, OnlyARegularFileIsReplacedAndEveryOtherTargetIsRefusedUnchanged)
{
	using FWrite = std::function<bool(const FString& Target, FString& OutError)>;
	const std::string Bytes = "\x89PNG new picture";
	// The lambdas give the three writers one signature, so a single loop can hold them to the same
	// rules.
	const std::pair<const char*, FWrite> Writers[] = {
		{"FOutputFileWriter",
		 [&](const FString& T, FString& E) { return FOutputFileWriter::Write(T, Bytes.data(), Bytes.size(), E); }},
		{"FOutputFileWriter::Append",
		 [&](const FString& T, FString& E) { return FOutputFileWriter::Append(T, Bytes.data(), Bytes.size(), E); }},
		{"FFileHelper::SaveStringToFile",
		 [](const FString& T, FString& E)
		 {
			 // SaveStringToFile returns only a bool and gives its reason in the log. The capture
			 // is therefore in place before the save, and its lines serve as the error text.
			 FOutputDeviceCapture Log;
			 const bool bSaved = FFileHelper::SaveStringToFile(TEXT("new report"), *T);
			 E = FString::Join(Log.GetFormattedLines(), TEXT("\n"));
			 return bSaved;
		 }},
	};
	for (size_t Writer = 0; Writer < std::size(Writers); ++Writer)
	{
		const auto& [WriterName, Write] = Writers[Writer];
		for (const FTargetCase& Case : RefusedTargets)
		{
			// The writer's index keeps the names apart, as in 0FIFO.png and 1FIFO.png: targets
			// stay until TearDown, and mkfifo fails on a path that exists.
			const fs::path Target = Root / (std::to_string(Writer) + Case.Name + ".png");
			if (!Case.Make(Target, Root))
			{
				// Making a device node needs a privilege. Without it the test fails visibly
				// instead of passing with that kind untried, and goes on with the next target.
				ADD_FAILURE() << Case.Name << " could not be made here: " << std::strerror(errno);
				continue;
			}
			const std::string Before = TW::TestPaths::Describe(Target);
			// Read separately because a write through the link would change this file while the
			// link itself stayed the same.
			const std::string OtherBefore = TW::TestPaths::ReadBytes(Root / "Other.txt");
			// Taken after Make, which may add more than the target itself.
			const size_t Entries = CountEntries();
			FString Error;
			EXPECT_FALSE(Write(FString(Target.c_str()), Error)) << WriterName << " " << Case.Name;
			EXPECT_TRUE(Error.Contains(Case.Kind)) << WriterName << " " << Case.Name << ": " << *Error;
			EXPECT_EQ(TW::TestPaths::Describe(Target), Before) << WriterName << " " << Case.Name;
			EXPECT_EQ(TW::TestPaths::ReadBytes(Root / "Other.txt"), OtherBefore) << WriterName << " " << Case.Name;
			EXPECT_EQ(CountEntries(), Entries) << WriterName << " " << Case.Name << ": a temporary file was left";
		}
	}
}

TEST_F(FOutputFileWriterTest, ARegularFileOrNothingAtTheTargetGetsTheNewBytes)
{
	const fs::path Existing = Root / "Existing.csv";
	// Longer than the new content, so writing over it without replacing it would leave a visible
	// tail.
	std::ofstream(Existing) << "old rows that are longer than the new ones";
	// A read-only file is still replaced, and the result has mode 0644 instead of keeping 0444.
	chmod(Existing.c_str(), 0444);
	for (const fs::path& Target : {Existing, Root / "New.csv"})
	{
		FString Error;
		ASSERT_TRUE(FOutputFileWriter::Write(FString(Target.c_str()), "a,b\r\n", 5, Error)) << *Error;
		EXPECT_EQ(TW::TestPaths::ReadBytes(Target), "a,b\r\n");
		EXPECT_EQ(fs::status(Target).permissions() & fs::perms::all, fs::perms(0644));
	}
	// Just the two targets, so neither write left a temporary file.
	EXPECT_EQ(CountEntries(), 2u);
	FString Error;
	// Write does not create a missing parent folder, whereas FFileHelper's saves do.
	EXPECT_FALSE(FOutputFileWriter::Write(FString((Root / "NoFolder" / "A.csv").c_str()), "x", 1, Error));
	EXPECT_TRUE(Error.Contains(TEXT("could not be written"))) << *Error;
}

TEST_F(FOutputFileWriterTest, AProbeFindsFoldersThatTakeNoFileAndLeavesNothing)
{
	std::ofstream(Root / "AFile") << "x";
	struct FCase
	{
		fs::path Folder;
		bool bTakesFiles;
		const TCHAR* Reason;
	};
	const FCase Cases[] = {
		{Root, true, TEXT("")},
		{Root / "AFile", false, TEXT("is not a folder")},
		{Root / "Missing", false, TEXT("cannot be examined")},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_EQ(FOutputFileWriter::ProbeFolder(FString(Case.Folder.c_str()), 4096, Error), Case.bTakesFiles) << Case.Folder;
		// A row without a reason requires the error to stay empty; the others need their reason in
		// the text.
		EXPECT_TRUE(*Case.Reason ? Error.Contains(Case.Reason) : Error.IsEmpty()) << Case.Folder << ": " << *Error;
	}
	// Only AFile remains, so the successful probe of Root removed whatever it made there.
	EXPECT_EQ(CountEntries(), 1u);
}
