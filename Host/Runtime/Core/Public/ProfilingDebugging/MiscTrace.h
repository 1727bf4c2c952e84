// Trace bookmarks: TRACE_BOOKMARK marks a named moment in the trace. This host keeps the bookmarks in memory
// (thread-safe), in order, so tools and tests can read them back.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

struct CORE_API FMiscTrace
{
	static void OutputBookmark(const FString& Text);
	// The bookmarks recorded so far, oldest first.
	static TArray<FString> GetBookmarks();
	static void ClearBookmarks();
};

#define TRACE_BOOKMARK(Format, ...) FMiscTrace::OutputBookmark(FString::Printf(Format, ##__VA_ARGS__))
