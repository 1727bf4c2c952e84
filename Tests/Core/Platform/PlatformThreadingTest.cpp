/*
 * Checks atomics, locks, events, thread identity, scope guards and process queries. Probes that
 * must come from a non-owner run in a std::thread, which is joined before its result is read, so
 * the plain locals it writes need no lock of their own. Result flags start with the value the test
 * does not expect, so a probe that did nothing would fail. Process-wide state, such as the game
 * thread id, is put back at the end of the test that changes it.
 */
#include "CoreGlobals.h"
#include "HAL/CriticalSection.h"
#include "HAL/Event.h"
#include "HAL/PlatformAtomics.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HAL/ThreadSafeBool.h"
#include "HAL/ThreadSafeCounter.h"
#include "HAL/ThreadSafeCounter64.h"
#include "Misc/ScopeExit.h"
#include "Misc/ScopeLock.h"
#include "Misc/ScopeRWLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(FPlatformAtomics, ReturnValuesFollowTheEngine)
{
	// Each call works on what the one before left: 5, 6, 5, 15, then 1.
	volatile int32 Value = 5;
	EXPECT_EQ(FPlatformAtomics::InterlockedIncrement(&Value), 6);			  // new value
	EXPECT_EQ(FPlatformAtomics::InterlockedDecrement(&Value), 5);			  // new value
	EXPECT_EQ(FPlatformAtomics::InterlockedAdd(&Value, 10), 5);				  // old value
	EXPECT_EQ(FPlatformAtomics::InterlockedExchange(&Value, 1), 15);		  // old value
	// The arguments are target, new value and comparand. The return value is what was found, so a
	// swap took place exactly when it equals the comparand.
	EXPECT_EQ(FPlatformAtomics::InterlockedCompareExchange(&Value, 7, 2), 1); // no match: unchanged
	EXPECT_EQ(Value, 1);
	EXPECT_EQ(FPlatformAtomics::InterlockedCompareExchange(&Value, 7, 1), 1);
	EXPECT_EQ(FPlatformAtomics::AtomicRead(&Value), 7);

	// Increment and Decrement return the new value; Add, Subtract, Set and Reset return the old
	// one. Add(6) therefore returns 4 and leaves 10, and Subtract(2) returns 10 and leaves 8.
	FThreadSafeCounter Counter(3);
	EXPECT_EQ(Counter.Increment(), 4);
	EXPECT_EQ(Counter.Add(6), 4);
	EXPECT_EQ(Counter.Subtract(2), 10);
	EXPECT_EQ(Counter.Decrement(), 7);
	EXPECT_EQ(Counter.Set(42), 7);
	EXPECT_EQ(Counter.Reset(), 42);
	EXPECT_EQ(Counter.GetValue(), 0);

	FThreadSafeBool bFlag;
	// AtomicSet returns the previous value, which tells a caller whether it was the first to raise
	// the flag.
	EXPECT_FALSE(bFlag.AtomicSet(true));
	EXPECT_TRUE(bFlag.AtomicSet(true));
	EXPECT_TRUE(bFlag);
}

TEST(FThreadSafeCounter, ConcurrentIncrementsAreNotLost)
{
	FThreadSafeCounter64 Counter;
	std::vector<std::thread> Threads;
	for (int Thread = 0; Thread < 8; ++Thread)
	{
		Threads.emplace_back(
			[&Counter]
			{
				for (int Index = 0; Index < 10000; ++Index)
				{
					Counter.Increment();
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	// 8 threads times 10000 increments. A separate read and write would let two threads store the
	// same value and fall short.
	EXPECT_EQ(Counter.GetValue(), 80000);
}

TEST(FCriticalSection, OwnerMayLockAgainAndOthersWait)
{
	FCriticalSection Section;
	int32 Shared = 0;
	{
		FScopeLock Outer(&Section);
		FScopeLock Inner(&Section); // recursive, as the engine's critical section
		bool bOtherGotIt = true;
		// The probe needs another thread, because TryLock on the owning thread would succeed.
		std::thread Other(
			[&]
			{
				bOtherGotIt = Section.TryLock();
				if (bOtherGotIt)
				{
					Section.Unlock();
				}
			});
		// Joining inside the scope keeps both locks held while the other thread tries.
		Other.join();
		EXPECT_FALSE(bOtherGotIt);
	}
	std::vector<std::thread> Threads;
	for (int Thread = 0; Thread < 4; ++Thread)
	{
		Threads.emplace_back(
			[&]
			{
				for (int Index = 0; Index < 10000; ++Index)
				{
					FScopeLock Lock(&Section);
					// Shared is a plain int32, so the total of 40000 rests on the lock. These
					// threads also get in only if both recursive locks above were released.
					++Shared;
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Shared, 40000);
}

TEST(FRWLock, ReadersShareAndWritersExclude)
{
	FRWLock Lock;
	{
		FReadScopeLock Reader(Lock);
		EXPECT_TRUE(Lock.TryReadLock());
		// This second read lock has no scope object. Left held, it would make the writer below
		// wait forever.
		Lock.ReadUnlock();
		EXPECT_FALSE(Lock.TryWriteLock());
	}
	{
		FWriteScopeLock Writer(Lock);
		bool bReadWhileWriting = true;
		std::thread Other(
			[&]
			{
				bReadWhileWriting = Lock.TryReadLock();
				if (bReadWhileWriting)
				{
					Lock.ReadUnlock();
				}
			});
		Other.join();
		EXPECT_FALSE(bReadWhileWriting);
	}
	// Succeeds only if the reader and writer scopes have both let go.
	EXPECT_TRUE(Lock.TryWriteLock());
	Lock.WriteUnlock();
}

TEST(FEvent, AutoResetReleasesOneWaitManualResetStaysOpen)
{
	FEventRef AutoEvent;
	EXPECT_FALSE(AutoEvent->IsManualReset());
	// A zero wait does not block; it just reports whether the event is set.
	EXPECT_FALSE(AutoEvent->Wait(0));
	AutoEvent->Trigger();
	EXPECT_TRUE(AutoEvent->Wait(0));
	EXPECT_FALSE(AutoEvent->Wait(0)); // reset itself after releasing one wait

	FEventRef ManualEvent(EEventMode::ManualReset);
	ManualEvent->Trigger();
	EXPECT_TRUE(ManualEvent->Wait(0));
	EXPECT_TRUE(ManualEvent->Wait(0));
	ManualEvent->Reset();
	EXPECT_FALSE(ManualEvent->Wait(0));

	// The order of the two threads does not matter, since a trigger that comes before the wait
	// stays set. The event goes back to the pool after the join, when the signaller can no longer
	// be using it.
	FEvent* Pooled = FPlatformProcess::GetSynchEventFromPool(false);
	std::thread Signaller([Pooled] { Pooled->Trigger(); });
	EXPECT_TRUE(Pooled->Wait()); // blocks until the other thread triggers
	Signaller.join();
	FPlatformProcess::ReturnSynchEventToPool(Pooled);
}

TEST(CoreGlobals, OnlyTheMainThreadIsTheGameThread)
{
	EXPECT_TRUE(IsInGameThread());
	bool bWorkerIsGameThread = true;
	std::thread Worker([&] { bWorkerIsGameThread = IsInGameThread(); });
	Worker.join();
	EXPECT_FALSE(bWorkerIsGameThread);

	// The id is global, so it must be restored or later tests in this process would find that the
	// main thread is not the game thread.
	const uint32 Saved = GGameThreadId;
	std::thread NewGameThread(
		[&]
		{
			GGameThreadId = FPlatformTLS::GetCurrentThreadId(); // what the engine start-up does on its thread
			bWorkerIsGameThread = IsInGameThread();
		});
	NewGameThread.join();
	EXPECT_TRUE(bWorkerIsGameThread);
	EXPECT_FALSE(IsInGameThread());
	GGameThreadId = Saved;
}

TEST(ScopeExit, RunsOnEveryWayOut)
{
	int32 Runs = 0;
	const auto LeaveEarly = [&Runs](bool bEarly)
	{
		ON_SCOPE_EXIT
		{
			++Runs;
		};
		if (bEarly)
		{
			return 1;
		}
		return 2;
	};
	EXPECT_EQ(LeaveEarly(true), 1);
	EXPECT_EQ(LeaveEarly(false), 2);
	// One run for each of the two return statements.
	EXPECT_EQ(Runs, 2);
}

TEST(FPlatformProcess, LocatesTheExecutableAndReportsLibraryFailures)
{
	const std::string BaseDir = FPlatformProcess::BaseDir();
	const std::string ExePath = FPlatformProcess::ExecutablePath();
	ASSERT_FALSE(BaseDir.empty());
	EXPECT_EQ(BaseDir.front(), '/');
	EXPECT_EQ(BaseDir.back(), '/');
	// A search backwards from position 0 can match only at the start, so 0 means that ExePath
	// begins with BaseDir. What remains must be the name of the test executable, so renaming that
	// target breaks the next check.
	EXPECT_EQ(ExePath.rfind(BaseDir, 0), 0u);
	EXPECT_EQ(ExePath.substr(BaseDir.size()), "CoreTests");

	EXPECT_EQ(FPlatformProcess::GetDllHandle("/nonexistent/libNothing.so"), nullptr);
	EXPECT_NE(std::string(FPlatformProcess::GetLastDllError()), "");

	void* Core = FPlatformProcess::GetDllHandle((BaseDir + "libCore.so").c_str());
	ASSERT_NE(Core, nullptr);
	// The lookup takes the mangled C++ name of FPlatformTime::Seconds(), so renaming that function
	// or changing its parameters means changing this string.
	EXPECT_NE(FPlatformProcess::GetDllExport(Core, "_ZN13FPlatformTime7SecondsEv"), nullptr);
	EXPECT_EQ(FPlatformProcess::GetDllExport(Core, "NoSuchSymbol"), nullptr);
	FPlatformProcess::FreeDllHandle(Core);
}

TEST(FPlatformMisc, CoreCountsArePositiveAndOrdered)
{
	EXPECT_GE(FPlatformMisc::NumberOfCores(), 1);
	EXPECT_GE(FPlatformMisc::NumberOfCoresIncludingHyperthreads(), FPlatformMisc::NumberOfCores());
}
