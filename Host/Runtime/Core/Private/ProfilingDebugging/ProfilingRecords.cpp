// The in-memory records of CSV profiler events and trace bookmarks.
#include "Misc/ScopeLock.h"
#include "ProfilingDebugging/CsvProfiler.h"
#include "ProfilingDebugging/MiscTrace.h"

namespace
{
// A list of texts guarded by its own lock. The lock is mutable so that the const Copy can take it
// too.
struct FProfilingRecordList
{
	mutable FCriticalSection Lock;
	TArray<FString> Texts;

	void Add(const FString& Text)
	{
		FScopeLock Guard(&Lock);
		Texts.Add(Text);
	}
	TArray<FString> Copy() const
	{
		FScopeLock Guard(&Lock);
		// The copy is made while the lock is held, so the caller can walk it freely while other
		// threads go on adding.
		return Texts;
	}
	void Clear()
	{
		FScopeLock Guard(&Lock);
		Texts.Empty();
	}
};

FProfilingRecordList& GetCsvEventRecords()
{
	// Created on first use, which lets code that runs during static initialization record events.
	// Bookmarks have a separate list and lock.
	static FProfilingRecordList Records;
	return Records;
}

FProfilingRecordList& GetBookmarkRecords()
{
	static FProfilingRecordList Records;
	return Records;
}
} // namespace

FCsvProfiler* FCsvProfiler::Get()
{
	static FCsvProfiler Profiler;
	return &Profiler;
}

// The integer argument is ignored; only the text is kept, until ClearRecordedEvents.
void FCsvProfiler::RecordEvent(int32, const FString& EventText)
{
	GetCsvEventRecords().Add(EventText);
}

TArray<FString> FCsvProfiler::GetRecordedEvents() const
{
	return GetCsvEventRecords().Copy();
}

void FCsvProfiler::ClearRecordedEvents()
{
	GetCsvEventRecords().Clear();
}

void FMiscTrace::OutputBookmark(const FString& Text)
{
	GetBookmarkRecords().Add(Text);
}

TArray<FString> FMiscTrace::GetBookmarks()
{
	return GetBookmarkRecords().Copy();
}

void FMiscTrace::ClearBookmarks()
{
	GetBookmarkRecords().Clear();
}
