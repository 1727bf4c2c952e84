/*
 * Tests the per-thread run context through which solver code polls for cancellation and reports
 * progress and messages. Each test installs a context with a scope object, calls the free
 * functions, and reads what the callback recorder saw. Cancellation arrives as a thrown Cancelled,
 * and without an installed context the same functions do nothing. The expected call counts build
 * on each other within a test, so adding a poll or report shifts the later numbers.
 */
#include "RunContext.h"
#include "ThreadRandom.h"

#include "SolverTestCallbacks.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Links a recorder, its callback table and a context that points at that table. Declare it before
// the scope that installs the context, so that the scope is destroyed first.
struct FContextFixture
{
	TWTest::FCallbackRecorder Recorder;
	tw_coacd::Callbacks Callbacks;
	tw_coacd::RunContext Context;

	FContextFixture() : Callbacks(Recorder.Make()) { Context.Callbacks = &Callbacks; }
};

// Tells whether Poll throws Cancelled; other exceptions escape and fail the test. The plain
// function pointer accepts only lambdas without captures.
bool Throws(void (*Poll)())
{
	try
	{
		Poll();
	}
	catch (const tw_coacd::Cancelled&)
	{
		return true;
	}
	return false;
}
} // namespace

TEST(TarnwickCoACDRunContext, PollConsultsShouldCancelOnEvery128thCall)
{
	FContextFixture Fixture;
	tw_coacd::FScopedRunContext Scope(Fixture.Context);
	for (int32 Call = 1; Call <= 256; ++Call)
	{
		tw_coacd::PollCancel();
	}
	EXPECT_EQ(Fixture.Recorder.CancelCalls.load(), 2);
	// A forced poll consults at once and leaves PollCount alone, so the 128-call rhythm continues
	// from 256.
	tw_coacd::PollCancel(true);
	EXPECT_EQ(Fixture.Recorder.CancelCalls.load(), 3);
	EXPECT_EQ(Fixture.Context.PollCount, 256);

	// Three consultations have happened, so the next one cancels. The loop's 127 polls stay quiet
	// and the one after it reaches count 384, a multiple of 128.
	Fixture.Recorder.CancelAtCall = 4;
	for (int32 Call = 1; Call < 128; ++Call)
	{
		tw_coacd::PollCancel();
	}
	EXPECT_THROW(tw_coacd::PollCancel(), tw_coacd::Cancelled);
	EXPECT_TRUE(Throws([] { tw_coacd::CheckCancel(); }));
}

TEST(TarnwickCoACDRunContext, DoesNothingOutsideASolve)
{
	EXPECT_EQ(tw_coacd::GetCurrentRunContext(), nullptr);
	EXPECT_FALSE(Throws([] { tw_coacd::PollCancel(true); }));
	EXPECT_FALSE(Throws([] { tw_coacd::CheckCancel(); }));
	EXPECT_FALSE(Throws([] { tw_coacd::ReportProgress(0.5, "Stage"); }));
	EXPECT_FALSE(Throws([] { tw_coacd::ReportMessage("Note"); }));
}

TEST(TarnwickCoACDRunContext, ProgressStaysInsideItsWindowAndNeverFalls)
{
	FContextFixture Fixture;
	tw_coacd::FScopedRunContext Scope(Fixture.Context);
	Fixture.Context.WindowBase = 0.45;
	Fixture.Context.WindowScale = 0.45;
	// The window maps this to 0.45 + 0.45 * 0.05 = 0.4725. The next report maps to 0.45 and is
	// held at 0.4725 instead of falling.
	tw_coacd::ReportProgress(0.05, "A");
	tw_coacd::ReportProgress(0.0, "B");
	Fixture.Context.WindowBase = 0.9;
	Fixture.Context.WindowScale = 1.0;
	// 0.9 + 1.0 * 0.5 would be 1.4, so the report is capped at 1.
	tw_coacd::ReportProgress(0.5, "C");
	const std::vector<TWTest::FProgressStep>& Steps = Fixture.Recorder.Progress;
	ASSERT_EQ(Steps.size(), 3u);
	EXPECT_DOUBLE_EQ(Steps[0].Fraction, 0.4725);
	EXPECT_EQ(Steps[1].Fraction, Steps[0].Fraction);
	EXPECT_EQ(Steps[1].Stage, "B");
	EXPECT_EQ(Steps[2].Fraction, 1.0);
	// Each report consults ShouldCancel before and after.
	EXPECT_EQ(Fixture.Recorder.CancelCalls.load(), 6);
}

TEST(TarnwickCoACDRunContext, WorkerContextsPollButNeverReport)
{
	FContextFixture Fixture;
	Fixture.Context.bWorker = true;
	tw_coacd::FScopedRunContext Scope(Fixture.Context);
	tw_coacd::ReportProgress(0.5, "Stage");
	tw_coacd::ReportMessage("Note");
	EXPECT_TRUE(Fixture.Recorder.Progress.empty());
	EXPECT_TRUE(Fixture.Recorder.Messages.empty());
	// Though nothing is recorded, the two reports together still consult ShouldCancel three times,
	// so workers notice a cancellation here too.
	EXPECT_EQ(Fixture.Recorder.CancelCalls.load(), 3);
}

TEST(TarnwickCoACDRunContext, ScopesNestAndRestoreOnException)
{
	FContextFixture Outer;
	FContextFixture Inner;
	tw_coacd::FScopedRunContext OuterScope(Outer.Context);
	try
	{
		tw_coacd::FScopedRunContext InnerScope(Inner.Context);
		EXPECT_EQ(tw_coacd::GetCurrentRunContext(), &Inner.Context);
		// Unwinding destroys InnerScope before the handler runs, which must bring the outer
		// context back.
		throw tw_coacd::Cancelled();
	}
	catch (const tw_coacd::Cancelled&)
	{
	}
	EXPECT_EQ(tw_coacd::GetCurrentRunContext(), &Outer.Context);
	std::thread([] { EXPECT_EQ(tw_coacd::GetCurrentRunContext(), nullptr); }).join();
}

TEST(TarnwickCoACDRunContext, ThreadRandomStartsFromTheStandardSeedOnEveryThread)
{
	std::mt19937 Reference;
	const uint32 Expected = Reference();
	uint32 OnOtherThread = 0;
	// A fresh thread is needed because this thread's generator may already have been used or
	// reseeded.
	std::thread([&] { OnOtherThread = tw_coacd::ThreadRandom()(); }).join();
	EXPECT_EQ(OnOtherThread, Expected);
	tw_coacd::ThreadRandom().seed(77);
	std::mt19937 Reseeded(77);
	EXPECT_EQ(tw_coacd::ThreadRandom()(), Reseeded());
}
