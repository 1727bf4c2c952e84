// FCsvProfiler: the CSV profiler's events. CSV_EVENT_GLOBAL records a named event in the global category; this host
// keeps every recorded event in memory (thread-safe), in order, so tools and tests can read them back.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

// The category of CSV_EVENT_GLOBAL.
#define CSV_CATEGORY_INDEX_GLOBAL (0)

class CORE_API FCsvProfiler
{
public:
	static FCsvProfiler* Get();

	// Records the event text under the category.
	static void RecordEvent(int32 CategoryIndex, const FString& EventText);

	// The texts recorded so far, oldest first.
	TArray<FString> GetRecordedEvents() const;
	void ClearRecordedEvents();
};

#define CSV_EVENT_GLOBAL(Format, ...) FCsvProfiler::RecordEvent(CSV_CATEGORY_INDEX_GLOBAL, FString::Printf(Format, ##__VA_ARGS__))
