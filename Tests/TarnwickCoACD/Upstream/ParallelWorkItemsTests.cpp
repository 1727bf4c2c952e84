/*
 * Checks RunWorkItems: which batches bypass the host's callback, which failure is reported, how a
 * misbehaving host is handled, how cancellation ends a batch and what state a worker sees. The
 * tests install options and callbacks through an FScopedSolveContext, and RunWorkItems finds them
 * there rather than in its arguments. FScriptedHost runs items on the calling thread in a fixed
 * order, which makes the outcome repeatable, while FThreadParallelFor supplies real threads.
 */
#include "ParallelWorkItems.h"

#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <xmmintrin.h>

using namespace tw_coacd;
using TWSolverTest::FScopedSolveContext;
using TWSolverTest::FThreadParallelFor;

namespace
{
// Hosts that misbehave or run items in an order of their own.
struct FScriptedHost
{
	// All modes go from the highest index down to 0. SkipLast leaves out the highest one, and
	// OutOfRange first adds calls with -1 and Count.
	enum class EMode : uint8_t
	{
		Reverse,
		SkipLast,
		OutOfRange,
	};
	EMode Mode = EMode::Reverse;
	int32_t Calls = 0;

	// Static so that it fits a plain function pointer; the host object comes back through User. It
	// returns 0 even in SkipLast, so the return value does not reveal the skipped item.
	static int32 Run(void* User, uint32 Count, WorkFunction Work, void* Job)
	{
		FScriptedHost& Host = *static_cast<FScriptedHost*>(User);
		++Host.Calls;
		const int32 Last = static_cast<int32>(Count) - 1;
		if (Host.Mode == EMode::OutOfRange)
		{
			Work(Job, -1);
			Work(Job, static_cast<int32>(Count));
		}
		for (int32 Index = Last; Index >= 0; --Index)
		{
			if (Host.Mode == EMode::SkipLast && Index == Last)
			{
				continue;
			}
			Work(Job, Index);
		}
		return 0;
	}

	// The options carry this host's address, so the host must outlive the context that uses them.
	ParallelOptions Options() { return ParallelOptions{sizeof(ParallelOptions), 4, this, &FScriptedHost::Run}; }
};

// Returns an empty string when nothing is thrown, so comparing with a message also proves that the
// call threw.
std::string MessageOf(const std::function<void()>& Call)
{
	try
	{
		Call();
	}
	catch (const std::exception& Error)
	{
		return Error.what();
	}
	return "";
}
} // namespace

TEST(TWParallelWorkItems, EmptyAndSingleBatchesRunInline)
{
	FScriptedHost Host;
	const ParallelOptions Options = Host.Options();
	FScopedSolveContext Solve(&Options);
	// The three stale entries show that the list is resized even when the batch is empty.
	std::vector<std::exception_ptr> Failures(3);
	int32_t Ran = 0;
	auto Count = [&Ran](int32_t) { ++Ran; };
	RunWorkItems(0, Count, true, &Failures);
	EXPECT_TRUE(Failures.empty());
	RunWorkItems(1, Count);
	EXPECT_EQ(Ran, 1);
	EXPECT_EQ(Host.Calls, 0);
}

TEST(TWParallelWorkItems, LowestFailureWinsWhateverTheOrder)
{
	auto Failing = [](int32_t Index)
	{
		if (Index == 3 || Index == 7)
		{
			throw std::runtime_error("item " + std::to_string(Index));
		}
	};
	// Inline: the first failure stops the batch.
	{
		FScopedSolveContext Solve;
		std::vector<int32_t> Seen;
		auto Recording = [&](int32_t Index)
		{
			Seen.push_back(Index);
			Failing(Index);
		};
		EXPECT_EQ(MessageOf([&]() { RunWorkItems(10, Recording); }), "item 3");
		EXPECT_EQ(Seen, (std::vector<int32_t>{0, 1, 2, 3}));
	}
	// A host that runs the items backwards still reports item 3.
	{
		FScriptedHost Host;
		const ParallelOptions Options = Host.Options();
		FScopedSolveContext Solve(&Options);
		// Running backwards, item 7 fails before item 3, so the report must go by index and not by
		// time.
		EXPECT_EQ(MessageOf([&]() { RunWorkItems(10, Failing); }), "item 3");
		EXPECT_EQ(Host.Calls, 1);
		std::vector<std::exception_ptr> Failures;
		// Given a list for the failures, the call does not throw; each item gets a slot, which
		// stays null if the item succeeded.
		RunWorkItems(10, Failing, true, &Failures);
		ASSERT_EQ(Failures.size(), 10u);
		for (int32_t Index = 0; Index < 10; ++Index)
		{
			EXPECT_EQ(Failures[Index] != nullptr, Index == 3 || Index == 7) << Index;
		}
	}
	// Real threads.
	for (const int32_t Threads : {2, 8})
	{
		FThreadParallelFor Pool{Threads};
		const ParallelOptions Options = Pool.Options(Threads);
		FScopedSolveContext Solve(&Options);
		EXPECT_EQ(MessageOf([&]() { RunWorkItems(64, Failing); }), "item 3");
	}
}

TEST(TWParallelWorkItems, HostsThatSkipOrInventIndicesAreHandled)
{
	int32_t Ran = 0;
	auto Count = [&Ran](int32_t) { ++Ran; };
	{
		// Of five items, 3 down to 0 run and item 4 does not, so the missing one has to be noticed
		// without help from the host.
		FScriptedHost Host{FScriptedHost::EMode::SkipLast};
		const ParallelOptions Options = Host.Options();
		FScopedSolveContext Solve(&Options);
		EXPECT_EQ(MessageOf([&]() { RunWorkItems(5, Count); }),
				  "The parallel-for callback returned before running every work item.");
	}
	Ran = 0;
	{
		FScriptedHost Host{FScriptedHost::EMode::OutOfRange};
		const ParallelOptions Options = Host.Options();
		FScopedSolveContext Solve(&Options);
		// The host makes seven calls, but those with -1 and 5 must not reach the item.
		RunWorkItems(5, Count);
		EXPECT_EQ(Ran, 5);
	}
}

TEST(TWParallelWorkItems, CancellationBeforeTheBatchNeverCallsTheHost)
{
	FScriptedHost Host;
	const ParallelOptions Options = Host.Options();
	Callbacks Cancel{};
	Cancel.ShouldCancel = [](void*) -> int32 { return 1; };
	FScopedSolveContext Solve(&Options, &Cancel);
	auto Nothing = [](int32_t) {};
	EXPECT_THROW(RunWorkItems(5, Nothing), Cancelled);
	EXPECT_EQ(Host.Calls, 0);
}

TEST(TWParallelWorkItems, CancellationInsideAnItemEndsTheBatch)
{
	struct FFlag
	{
		// Atomic because one worker sets it while other threads may be polling it through
		// ShouldCancel.
		std::atomic<bool> bStop{false};
	} Flag;
	Callbacks Cancel{};
	Cancel.User = &Flag;
	Cancel.ShouldCancel = [](void* User) -> int32 { return static_cast<FFlag*>(User)->bStop.load() ? 1 : 0; };
	FThreadParallelFor Pool{4};
	const ParallelOptions Options = Pool.Options(4);
	FScopedSolveContext Solve(&Options, &Cancel);
	auto Item = [&Flag](int32_t Index)
	{
		if (Index == 5)
		{
			// The flag is raised before the check, so item 5 itself throws Cancelled, which has to
			// reach the caller with its type intact.
			Flag.bStop = true;
			CheckCancel();
		}
	};
	EXPECT_THROW(RunWorkItems(32, Item), Cancelled);
}

TEST(TWParallelWorkItems, ItemsRunUnderWorkerContextsWithTheCallersFloatControl)
{
	FThreadParallelFor Pool{4};
	const ParallelOptions Options = Pool.Options(4);
	FScopedSolveContext Solve(&Options);
	// A non-default rounding mode tells a worker that took over the caller's settings from one
	// that kept its own thread's.
	const uint32_t Saved = _mm_getcsr();
	_mm_setcsr((Saved & ~0x6000u) | 0x6000u); // round toward zero
	std::vector<uint32_t> Seen(16, 0);
	std::vector<int32_t> Nested(16, 0);
	// Bytes rather than vector<bool>, whose packed bits would make workers writing neighbouring
	// items touch the same memory.
	std::vector<uint8_t> bWorker(16, 0);
	auto Item = [&](int32_t Index)
	{
		// The mask drops the low six bits of the register, the sticky exception flags, which
		// depend on the arithmetic each thread has done.
		Seen[Index] = _mm_getcsr() & 0xFFC0u;
		bWorker[Index] = GetCurrentRunContext()->bWorker ? 1 : 0;
		auto Inner = [&Nested, Index](int32_t) { ++Nested[Index]; };
		RunWorkItems(3, Inner);
	};
	RunWorkItems(16, Item);
	const uint32_t Expected = _mm_getcsr() & 0xFFC0u;
	// Restored before the comparisons so that later code in this thread rounds as before.
	_mm_setcsr(Saved);
	EXPECT_FALSE(Solve.Context.bWorker);
	for (int32_t Index = 0; Index < 16; ++Index)
	{
		EXPECT_EQ(Seen[Index], Expected) << Index;
		EXPECT_EQ(bWorker[Index], 1) << Index;
		EXPECT_EQ(Nested[Index], 3) << Index;
	}
}
