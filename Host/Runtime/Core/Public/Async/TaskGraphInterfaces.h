// The worker pool behind engine tasks. The host program starts it with the counts from -taskthreads= and
// -backgroundthreads=; until it is started, or while it runs inline for a deterministic test, tasks run where they are
// launched.
#pragma once

#include "CoreTypes.h"

class CORE_API FTaskGraphInterface
{
public:
	static FTaskGraphInterface& Get();

	// Starts NumForeground foreground and NumBackground background workers (each at least 0); restarts a running pool.
	static void Startup(int32 NumForeground, int32 NumBackground);
	// Default counts: cores - 1 foreground workers (at least 1) and half as many background workers (at least 1).
	static void Startup();
	// Finishes every queued task, then stops the workers.
	static void Shutdown();
	static bool IsRunning();

	// Host test hook: while set, every task runs inside Launch on the calling thread.
	static void SetRunInlineForTesting(bool bInline);
	static bool IsRunningInline();

	int32 GetNumWorkerThreads() const;
	int32 GetNumBackgroundThreads() const;
};
