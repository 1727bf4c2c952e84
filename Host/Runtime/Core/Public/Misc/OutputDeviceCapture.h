// Host aid for tests: records every line logged while it exists (it registers itself with GLog on construction and
// removes itself on destruction). Thread-safe.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

#include <mutex>

struct FCapturedLogLine
{
	FName Category; // NAME_None for uncategorised lines
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Message;
};

class CORE_API FOutputDeviceCapture : public FOutputDevice
{
public:
	FOutputDeviceCapture();
	~FOutputDeviceCapture() override;
	FOutputDeviceCapture(const FOutputDeviceCapture&) = delete;
	FOutputDeviceCapture& operator=(const FOutputDeviceCapture&) = delete;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	bool CanBeUsedOnAnyThread() const override { return true; }
	bool CanBeUsedOnMultipleThreads() const override { return true; }

	TArray<FCapturedLogLine> GetLines() const;
	// The lines as the standard output shows them ("LogTarnwick: Error: text").
	TArray<FString> GetFormattedLines() const;
	// True when some formatted line equals Line exactly (case-sensitive).
	bool HasLine(const TCHAR* Line) const;
	// True when some formatted line contains Text (case-sensitive).
	bool Contains(const TCHAR* Text) const;
	void Clear();

private:
	mutable std::mutex Mutex;
	TArray<FCapturedLogLine> Lines;
};
