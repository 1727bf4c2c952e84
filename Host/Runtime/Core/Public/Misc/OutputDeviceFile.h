// Writes log lines to a file, each prefixed with the UTC time and the frame number as in the engine's log files:
// "[2026.12.15-03.04.05:678][  0]LogTarnwick: Error: text". The file is created (with its folder) on the first
// line; an existing file is replaced unless bAppendIfExists.
#pragma once

#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

#include <cstdio>
#include <mutex>

class CORE_API FOutputDeviceFile : public FOutputDevice
{
public:
	explicit FOutputDeviceFile(const TCHAR* InFilename, bool bAppendIfExists = false);
	~FOutputDeviceFile() override;
	FOutputDeviceFile(const FOutputDeviceFile&) = delete;
	FOutputDeviceFile& operator=(const FOutputDeviceFile&) = delete;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;
	void TearDown() override;
	bool CanBeUsedOnAnyThread() const override { return true; }
	bool CanBeUsedOnMultipleThreads() const override { return true; }

	const FString& GetFilename() const { return Filename; }
	// False once opening the file has failed (lines are then dropped).
	bool IsOpened() const;

private:
	bool OpenIfNeeded();

	FString Filename;
	bool bAppend;
	bool bOpenFailed = false;
	FILE* File = nullptr;
	mutable std::mutex Mutex;
};
