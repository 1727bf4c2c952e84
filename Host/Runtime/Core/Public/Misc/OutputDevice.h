// Receivers of log lines. GLog (Misc/OutputDeviceRedirector.h) fans every line out to its devices.
#pragma once

#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

class FString;

class CORE_API FOutputDevice
{
public:
	FOutputDevice() = default;
	FOutputDevice(const FOutputDevice&) = default;
	FOutputDevice& operator=(const FOutputDevice&) = default;
	virtual ~FOutputDevice() = default;

	// One line of text without its terminator. Category is NAME_None for uncategorised lines.
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	virtual void Flush() {}
	// Called when the device is about to go away; it must not be used afterwards.
	virtual void TearDown() {}
	// True when Serialize may be called from any thread (the host's redirector serialises calls either way).
	virtual bool CanBeUsedOnAnyThread() const { return false; }
	virtual bool CanBeUsedOnMultipleThreads() const { return false; }

	void Log(const TCHAR* S);
	void Log(ELogVerbosity::Type Verbosity, const TCHAR* S);
	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* S);
	void Log(const FString& S);
	void Log(ELogVerbosity::Type Verbosity, const FString& S);
	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& S);

	void Logf(const TCHAR* Fmt, ...) __attribute__((format(printf, 2, 3)));
	void Logf(ELogVerbosity::Type Verbosity, const TCHAR* Fmt, ...) __attribute__((format(printf, 3, 4)));
	void CategorizedLogf(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Fmt, ...)
		__attribute__((format(printf, 4, 5)));
};

struct CORE_API FOutputDeviceHelper
{
	// The engine's line layout: "Category: Verbosity: text", without the category for NAME_None and without the
	// verbosity for Log ("LogTarnwick: text", "LogTarnwick: Error: text", "Display: text").
	static FString FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Message);
};
