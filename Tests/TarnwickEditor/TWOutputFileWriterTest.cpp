// The plug-in's own replacing writer: a regular file or nothing at the target gets the new bytes through a temporary
// file; a folder, a link or any other kind of entry is refused with its kind named and left exactly as it was.
#include "TWOutputFileWriter.h"

#include "TWTestPathSnapshot.h"
#include "TWTestTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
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

// gtest builds a new fixture for each test, so the entry counts below start from that test's own
// folder.
class FTWOutputFileWriterTest : public testing::Test
{
protected:
	// Counts the direct entries of Root only; what lies inside a subfolder needs its own check.
	size_t EntryCount() const { return size_t(std::distance(fs::directory_iterator(Root), fs::directory_iterator())); }
	static FString ToFString(const fs::path& Path) { return FString(Path.c_str()); }

	FTWTestTempFolder Folder{"tw-output-writer"};
	// Refers into Folder, so it has to stay declared after it: members are initialised in
	// declaration order.
	const fs::path& Root = Folder.Path;
};

// The view does not own the bytes. A temporary string, as in BytesOf("x"), lives until the end of
// the full expression, which covers the call it is passed to; do not keep the view in a variable.
// The length comes from size(), so zero bytes inside the text count too.
TArrayView64<const uint8> BytesOf(const std::string& Text)
{
	return TArrayView64<const uint8>(reinterpret_cast<const uint8*>(Text.data()), static_cast<int64>(Text.size()));
}
} // namespace

TEST_F(FTWOutputFileWriterTest, EveryTargetThatIsNotARegularFileIsRefusedWithItsKindAndKeptAsItWas)
{
	std::ofstream(Root / "Other.txt") << "someone else's";
	struct FCase
	{
		const char* Name;
		// Makes what stands at the target; false when this machine cannot (a device node without the right).
		std::function<bool(const fs::path&)> Make;
		// A part of the expected message; the error only has to contain it.
		const TCHAR* Kind;
	};
	// LinkToNothing is a case of its own because a check that follows links finds no file there
	// and would take the name as free. Every link has to be refused by what it is, not by what it
	// points to.
	const FCase Cases[] = {
		{"Fifo", [](const fs::path& T) { return mkfifo(T.c_str(), 0644) == 0; },
		 TEXT("is neither a regular file nor a folder (a FIFO, a device node or a socket)")},
		{"DeviceNode", [](const fs::path& T) { return mknod(T.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
		 TEXT("is neither a regular file nor a folder")},
		{"LinkToAFile", [this](const fs::path& T) { return symlink((Root / "Other.txt").c_str(), T.c_str()) == 0; },
		 TEXT("is a symbolic link; an output replaces only a regular file")},
		{"LinkToNothing", [this](const fs::path& T) { return symlink((Root / "Nowhere").c_str(), T.c_str()) == 0; },
		 TEXT("is a symbolic link")},
		{"Folder", [](const fs::path& T) { return fs::create_directory(T) && bool(std::ofstream(T / "Inside.txt") << "kept"); },
		 TEXT("is a folder")},
	};
	const std::string Bytes = "\x89PNG new picture";
	for (const FCase& Case : Cases)
	{
		const fs::path Target = Root / (std::string(Case.Name) + ".png");
		// Only the device node may fail to be made, since mknod needs a special right for it. If
		// any other entry cannot be made, the test fails with the system's reason and goes on to
		// the next case.
		if (!Case.Make(Target))
		{
			EXPECT_EQ(std::string(Case.Name), "DeviceNode") << std::strerror(errno);
			continue;
		}
		// Taken after Make, so that both the snapshot and the count include the target itself.
		const std::string Before = TW::TestPaths::Describe(Target);
		const size_t Entries = EntryCount();
		FString CheckError, WriteError;
		EXPECT_FALSE(FTWOutputFileWriter::CheckTarget(ToFString(Target), CheckError)) << Case.Name;
		EXPECT_FALSE(FTWOutputFileWriter::Write(ToFString(Target), BytesOf(Bytes), WriteError)) << Case.Name;
		// The check and the write must both name the kind, so a caller that skips CheckTarget
		// still learns the reason.
		for (const FString& Error : {CheckError, WriteError})
		{
			EXPECT_TRUE(Error.Contains(Case.Kind)) << Case.Name << ": " << *Error;
		}
		EXPECT_EQ(TW::TestPaths::Describe(Target), Before) << Case.Name;
		// A write that followed LinkToAFile would leave the link as it was and change this file
		// instead.
		EXPECT_EQ(TW::TestPaths::ReadBytes(Root / "Other.txt"), "someone else's") << Case.Name;
		EXPECT_EQ(EntryCount(), Entries) << Case.Name << ": a temporary file was left";
	}
	FString Error;
	EXPECT_FALSE(FTWOutputFileWriter::CheckTarget(FString(), Error));
	EXPECT_EQ(Error, TEXT("no file name was given"));
}

TEST_F(FTWOutputFileWriterTest, ARegularFileReadOnlyOrNotOrNothingGetsExactlyTheNewBytes)
{
	const fs::path Existing = Root / "Existing.csv", ReadOnly = Root / "ReadOnly.csv";
	std::ofstream(Existing) << "old rows that are longer than the new ones";
	std::ofstream(ReadOnly) << "old";
	// Replacing a file by renaming another over it needs write access to the folder, not to the
	// old file, so a read-only target is expected to succeed as well.
	chmod(ReadOnly.c_str(), 0444);
	for (const fs::path& Target : {Existing, ReadOnly, Root / "New.csv"})
	{
		FString Error;
		ASSERT_TRUE(FTWOutputFileWriter::Write(ToFString(Target), BytesOf("a,b\r\n"), Error)) << Target << ": " << *Error;
		EXPECT_EQ(TW::TestPaths::ReadBytes(Target), "a,b\r\n");
	}
	FString Error;
	// C3 A4 is the UTF-8 form of one letter. The file must hold the same two bytes, with no byte
	// order mark in front and the line ending unchanged.
	ASSERT_TRUE(FTWOutputFileWriter::WriteUtf8(ToFString(Root / "Text.csv"), TEXT("\"Stuhl \xC3\xA4\"\r\n"), Error)) << *Error;
	EXPECT_EQ(TW::TestPaths::ReadBytes(Root / "Text.csv"), "\"Stuhl \xC3\xA4\"\r\n");
	// An empty view is valid input and gives a file of length zero, not an error.
	ASSERT_TRUE(FTWOutputFileWriter::Write(ToFString(Root / "Empty.csv"), {}, Error)) << *Error;
	EXPECT_EQ(TW::TestPaths::ReadBytes(Root / "Empty.csv"), "");
	// Existing, ReadOnly, New, Text and Empty.
	EXPECT_EQ(EntryCount(), 5u) << "a temporary file was left";

	EXPECT_FALSE(FTWOutputFileWriter::Write(ToFString(Root / "NoFolder" / "A.csv"), BytesOf("x"), Error));
	EXPECT_TRUE(Error.Contains(TEXT("could not be written: No such file or directory"))) << *Error;
	// The writer must not create a missing parent folder on the way to its error.
	EXPECT_FALSE(fs::exists(Root / "NoFolder"));
}

TEST_F(FTWOutputFileWriterTest, AProbeFindsFoldersThatTakeNoFileAndLeavesNothing)
{
	std::ofstream(Root / "AFile") << "x";
	fs::create_directory(Root / "Locked");
	chmod((Root / "Locked").c_str(), 0555);
	const bool bLockHolds = access((Root / "Locked").c_str(), W_OK) != 0; // not for a process that may write anywhere
	// An empty reason: the folder takes the probe.
	const std::pair<fs::path, const TCHAR*> Cases[] = {
		{Root, TEXT("")},
		{Root / "AFile", TEXT("is not a folder")},
		{Root / "Missing", TEXT("does not exist")},
		{Root / "Locked", bLockHolds ? TEXT("does not take a new file: Permission denied") : TEXT("")},
	};
	for (const auto& [Target, Reason] : Cases)
	{
		FString Error;
		// One string gives both expectations: an empty Reason starts with the terminating zero, so
		// the probe must succeed and leave Error empty; otherwise it must fail with that text.
		EXPECT_EQ(FTWOutputFileWriter::ProbeFolder(ToFString(Target), 4096, Error), *Reason == 0) << Target;
		EXPECT_TRUE(*Reason ? Error.Contains(Reason) : Error.IsEmpty()) << Target << ": " << *Error;
	}
	chmod((Root / "Locked").c_str(), 0755);
	// EntryCount() does not look inside Locked, so a probe file left there would show up only
	// here.
	EXPECT_TRUE(fs::is_empty(Root / "Locked"));
	// AFile and Locked: no probe file stays in Root, and Missing was not created.
	EXPECT_EQ(EntryCount(), 2u);
}
