/*
 * Records log lines in memory from construction, when the object registers with GLog, until
 * destruction. Lines may arrive from any logging thread, so Mutex guards them and readers get
 * copies. Searches run on the text from FormatLogLine, so category and verbosity prefixes count.
 */
#include "Misc/OutputDeviceCapture.h"

#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"

FOutputDeviceCapture::FOutputDeviceCapture()
{
	GLog->AddOutputDevice(this);
}

FOutputDeviceCapture::~FOutputDeviceCapture()
{
	// The redirector holds its own mutex while it calls devices, so once this returns no other
	// thread is still delivering a line here.
	GLog->RemoveOutputDevice(this);
}

void FOutputDeviceCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Lines.Add(FCapturedLogLine{Category, ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask), FString(V)});
}

TArray<FCapturedLogLine> FOutputDeviceCapture::GetLines() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Lines;
}

TArray<FString> FOutputDeviceCapture::GetFormattedLines() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	TArray<FString> Formatted;
	for (const FCapturedLogLine& Line : Lines)
	{
		Formatted.Add(FOutputDeviceHelper::FormatLogLine(Line.Verbosity, Line.Category, *Line.Message));
	}
	return Formatted;
}

bool FOutputDeviceCapture::HasLine(const TCHAR* Line) const
{
	// GetFormattedLines takes Mutex itself; locking it here too would deadlock, as std::mutex is
	// not recursive.
	for (const FString& Formatted : GetFormattedLines())
	{
		if (Formatted.Equals(Line, ESearchCase::CaseSensitive))
		{
			return true;
		}
	}
	return false;
}

bool FOutputDeviceCapture::Contains(const TCHAR* Text) const
{
	for (const FString& Formatted : GetFormattedLines())
	{
		if (Formatted.Contains(Text, ESearchCase::CaseSensitive))
		{
			return true;
		}
	}
	return false;
}

void FOutputDeviceCapture::Clear()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Lines.Reset();
}
