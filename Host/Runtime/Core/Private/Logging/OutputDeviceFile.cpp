/*
 * Writes timestamped log lines to a file that is opened when the first line arrives, not at
 * construction. Mutex guards the file handle and the failure flag, and OpenIfNeeded relies on its
 * caller holding it.
 */
#include "Misc/OutputDeviceFile.h"

#include "CoreGlobals.h"
#include "HAL/FileManager.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"

FOutputDeviceFile::FOutputDeviceFile(const TCHAR* InFilename, bool bAppendIfExists)
	: Filename(InFilename ? InFilename : TEXT("")), bAppend(bAppendIfExists)
{
}

FOutputDeviceFile::~FOutputDeviceFile()
{
	TearDown();
}

bool FOutputDeviceFile::OpenIfNeeded()
{
	// A failed open is remembered, so later lines are dropped without trying the file system
	// again.
	if (File || bOpenFailed)
	{
		return File != nullptr;
	}
	const FString Folder = FPaths::GetPath(Filename);
	// A bare file name has no folder to create and goes straight to fopen.
	if (!Filename.IsEmpty() && (Folder.IsEmpty() || IFileManager::Get().MakeDirectory(*Folder, true)))
	{
		File = std::fopen(*Filename, bAppend ? "ab" : "wb");
	}
	bOpenFailed = File == nullptr;
	return File != nullptr;
}

void FOutputDeviceFile::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	const FDateTime Now = FDateTime::UtcNow();
	// The frame counter is cut to three digits: 7 ms into a second, in frame 12042, the prefix
	// ends in ":007][ 42]".
	FString Line = FString::Printf(TEXT("[%s:%03d][%3llu]"), *Now.ToString(), Now.GetMillisecond(),
								   static_cast<unsigned long long>(GFrameCounter % 1000));
	Line += FOutputDeviceHelper::FormatLogLine(Verbosity, Category, V);
	Line += TEXT("\n");
	std::lock_guard<std::mutex> Lock(Mutex);
	if (OpenIfNeeded())
	{
		std::fwrite(*Line, 1, static_cast<size_t>(Line.Len()), File);
	}
}

void FOutputDeviceFile::Flush()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	if (File)
	{
		std::fflush(File);
	}
}

void FOutputDeviceFile::TearDown()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	if (File)
	{
		std::fclose(File);
		File = nullptr;
	}
}

bool FOutputDeviceFile::IsOpened() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return !bOpenFailed;
}
