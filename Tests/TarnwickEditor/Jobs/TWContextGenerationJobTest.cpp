// Context generation jobs on a running task pool, with a decomposition backend whose requests wait until the test
// lets them finish (or their token stops), so the tests decide when each piece's generation ends.
#include "Async/TaskGraphInterfaces.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "CoreGlobals.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Jobs/TWContextGenerationApply.h"
#include "Jobs/TWContextGenerationPrepare.h"
#include "../Skeletal/TWCharacterTestAssets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// Each request takes one ticket and returns the convex of the mesh's corners; without a ticket it waits, and returns
// the cancelled result once its token stops. Records whether any request ran on the game thread.
class FTWJobGateBackend final : public ITWDecompositionBackend
{
public:
	// The tests select this backend by name in their settings, and TearDown unregisters it by the
	// same name.
	static inline const FName Name = TEXT("JobTestGate");

	FName GetName() const override { return Name; }
	FText GetDisplayName() const override { return FText::FromString(TEXT("Job test gate")); }
	bool IsAvailable() const override { return true; }
	bool PassesListFilter() const override { return false; }

	// The mutex is released while waiting, so the test thread can call Open and read the counters.
	// The state is mutable because this interface method is const.
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		bRanOnGameThread = bRanOnGameThread || IsInGameThread();
		++Waiting;
		++Arrivals;
		Changed.notify_all();
		// Waits in steps of one millisecond because nothing here signals Changed when a token
		// stops; the loop has to look at the token again by itself.
		while (Tickets == 0 && !Request.Cancel->ShouldStop())
			Changed.wait_for(Lock, std::chrono::milliseconds(1));
		--Waiting;
		// Tests the tickets and not the token, so a request that finds a ticket completes even if
		// its token has stopped meanwhile.
		if (Tickets == 0)
			return TW::MakeCancelledCollisionResult();
		--Tickets;
		FTWCollisionResult Result;
		FTWShape& Shape = Result.Shapes.AddDefaulted_GetRef();
		const FBox Bounds(Request.Mesh->Vertices);
		// The three low bits of Corner choose Max or Min for X, Y and Z. Corner 5 is binary 101
		// and gives Max.X, Min.Y, Max.Z.
		for (int32 Corner = 0; Corner < 8; ++Corner)
			Shape.Vertices.Add(FVector(Corner & 1 ? Bounds.Max.X : Bounds.Min.X, Corner & 2 ? Bounds.Max.Y : Bounds.Min.Y,
									   Corner & 4 ? Bounds.Max.Z : Bounds.Min.Z));
		return Result;
	}

	void Open(int32 Count) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// Tickets add up and stay until used, so Open may be called before a request arrives.
		Tickets += Count;
		Changed.notify_all();
	}
	// Waits for the next arrival at the gate; a decomposition still leaving after Open does not count.
	bool WaitForWaiting() const
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		// After the first arrival Arrivals and Seen are both 1. Open(1) may leave Waiting at 1 for
		// a moment, but the condition holds only once a second request raises Arrivals to 2. After
		// five seconds without one the wait fails.
		if (!Changed.wait_for(Lock, std::chrono::seconds(5), [this] { return Arrivals > Seen && Waiting > 0; }))
			return false;
		Seen = Arrivals;
		return true;
	}
	bool RanOnGameThread() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return bRanOnGameThread;
	}

private:
	mutable std::mutex Mutex;
	mutable std::condition_variable Changed;
	mutable int32 Tickets = 0;
	mutable int32 Waiting = 0;
	// Only grows, unlike Waiting, so a new arrival can be told from an old request that has not
	// left yet.
	mutable int32 Arrivals = 0;
	mutable int32 Seen = 0;
	mutable bool bRanOnGameThread = false;
};

struct FTWContextGenerationJobTest : testing::Test
{
	TSharedRef<FTWJobGateBackend, ESPMode::ThreadSafe> Gate = MakeShared<FTWJobGateBackend, ESPMode::ThreadSafe>();

	void SetUp() override
	{
		// Jobs need running workers, so the task graph starts before a test can start a job;
		// TearDown stops it after the gate is unregistered.
		FTaskGraphInterface::Startup(2, 1);
		FTWDecompositionBackendRegistry::Get().Register(Gate);
	}
	void TearDown() override
	{
		FTWDecompositionBackendRegistry::Get().Unregister(FTWJobGateBackend::Name);
		FTaskGraphInterface::Shutdown();
		// ShutdownContextGeneration makes later starts fail, so this state is cleared to let tests
		// run in any order.
		TW::Private::ResetContextGenerationShutdownForTests();
	}

	// A request for the first Count bricks of the wall, decomposed by the gate.
	FTWContextGenerationRequest MakeWallRequest(UGeometryCollection* Wall, int32 Count)
	{
		FTWCollectionCollisionSettings Settings;
		Settings.Decomposition.BackendName = FTWJobGateBackend::Name;
		Settings.Decomposition.bPreprocess = false;
		for (int32 Index = 0; Index < Count; ++Index)
			Settings.TransformIndices.Add(Index);
		FTWContextGenerationRequest Request;
		FString Error;
		// EXPECT and not ASSERT, because ASSERT can only be used in functions returning void.
		// After a failure the request is still returned and the calling test goes on.
		EXPECT_TRUE(TW::PrepareCollectionGeneration(Wall, Settings, {}, Request, Error)) << *Error;
		return Request;
	}

	static bool WaitForCompletion(const FTWContextGenerationJob& Job, double Seconds)
	{
		const double End = FPlatformTime::Seconds() + Seconds;
		while (!Job.Task.IsCompleted() && FPlatformTime::Seconds() < End)
			FPlatformProcess::Sleep(0.001f);
		return Job.Task.IsCompleted();
	}
};
} // namespace

TEST(TWContextGenerationJob, ProgressOnlyRisesAndStaysWithinZeroToOne)
{
	FTWContextGenerationJob Job;
	struct FStep
	{
		double Fraction;
		double Expected;
	};
	// 0.5 after 0.8 keeps 0.8, 1.7 is limited to 1.0, and -0.2 can no longer lower it.
	const FStep Steps[] = {{0.8, 0.8}, {0.5, 0.8}, {1.7, 1.0}, {-0.2, 1.0}};
	for (const FStep& Step : Steps)
	{
		const FString Stage = FString::Printf(TEXT("Stage %g"), Step.Fraction);
		Job.ReportProgress(Step.Fraction, Stage);
		double Fraction = -1.0;
		FString Read;
		Job.GetProgress(Fraction, Read);
		EXPECT_DOUBLE_EQ(Fraction, Step.Expected);
		EXPECT_EQ(Read, Stage) << "the text always changes";
	}
}

TEST_F(FTWContextGenerationJobTest, JobsRunOnWorkersWithRisingProgressAndApplyTheirResult)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Job = TW::StartContextGeneration(MakeWallRequest(Wall, 3));
	ASSERT_TRUE(Job.IsValid());
	double Last = 0.0;
	// One ticket per round moves the job exactly one piece forward, so progress and stage text are
	// read while that piece is held at the gate.
	for (int32 Piece = 0; Piece < 3; ++Piece)
	{
		ASSERT_TRUE(Gate->WaitForWaiting());
		double Fraction = 0.0;
		FString Stage;
		Job->GetProgress(Fraction, Stage);
		EXPECT_GE(Fraction, Last);
		EXPECT_TRUE(Stage.StartsWith(FString::Printf(TEXT("Piece %d: "), Piece))) << *Stage;
		Last = Fraction;
		EXPECT_FALSE(Job->Task.IsCompleted());
		Gate->Open(1);
		// Only gives the worker time to move on. The next WaitForWaiting does not depend on it,
		// because it ignores arrivals already seen.
		FPlatformProcess::Sleep(0.005f);
	}
	ASSERT_TRUE(WaitForCompletion(*Job, 5.0));
	EXPECT_FALSE(Gate->RanOnGameThread());
	double Fraction = 0.0;
	FString Stage;
	Job->GetProgress(Fraction, Stage);
	EXPECT_DOUBLE_EQ(Fraction, 1.0);
	EXPECT_EQ(Stage, TEXT("Ready to apply collision"));
	// The result is read only after the task has completed, when the worker no longer writes to
	// it.
	ASSERT_TRUE(Job->Result.Error.IsEmpty()) << *Job->Result.Error;
	ASSERT_EQ(Job->Result.Pieces.Num(), 3);
	FString Error;
	TArray<FString> Warnings;
	FTWApplyOutcome Outcome;
	ASSERT_TRUE(TW::ApplyContextGenerationResult(Wall, nullptr, Job->Request, Job->Result, Error, Warnings, false, Outcome))
		<< *Error;
	EXPECT_EQ(Outcome.PhysicsAsset, nullptr);
}

TEST_F(FTWContextGenerationJobTest, ACancelledJobEndsPromptlyAndAppliesNothing)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Job = TW::StartContextGeneration(MakeWallRequest(Wall, 3));
	ASSERT_TRUE(Gate->WaitForWaiting());
	// No ticket was opened, so the stopped token is the only way out of the gate for the held
	// request.
	Job->Token.Cancel();
	ASSERT_TRUE(WaitForCompletion(*Job, 1.0)) << "the worker notices the cancel at its next check";
	EXPECT_TRUE(Job->Result.bCancelled);
	EXPECT_EQ(Job->Result.Error, TEXT("Collision generation cancelled; no collision was applied."));
	EXPECT_TRUE(Job->Result.Pieces.IsEmpty());
	FString Error;
	TArray<FString> Warnings;
	FTWApplyOutcome Outcome;
	EXPECT_FALSE(TW::ApplyContextGenerationResult(Wall, nullptr, Job->Request, Job->Result, Error, Warnings, false, Outcome));
	// Applying a cancelled result hands the job's own message to the caller.
	EXPECT_EQ(Error, Job->Result.Error);
	EXPECT_FALSE(Wall->GetGeometryCollection()->HasAttribute(TW::PieceIdAttribute, FGeometryCollection::TransformGroup))
		<< "nothing was written";
}

TEST_F(FTWContextGenerationJobTest, ADroppedJobRunsToItsEndAndShutdownEndsRunningJobs)
{
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	// The returned shared pointer is a temporary that goes at the end of this statement, leaving
	// only a weak reference in the test.
	TWeakPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Dropped = TW::StartContextGeneration(MakeWallRequest(Wall, 1));
	ASSERT_TRUE(Gate->WaitForWaiting());
	EXPECT_TRUE(Dropped.IsValid()) << "the task keeps the job alive";
	Gate->Open(1);
	const double End = FPlatformTime::Seconds() + 5.0;
	while (Dropped.IsValid() && FPlatformTime::Seconds() < End)
		FPlatformProcess::Sleep(0.001f);
	EXPECT_FALSE(Dropped.IsValid()) << "the job goes when its task releases it";

	const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Running = TW::StartContextGeneration(MakeWallRequest(Wall, 2));
	ASSERT_TRUE(Gate->WaitForWaiting());
	// The running job is held without a ticket, so this call returns only if it cancels the job
	// before waiting for it.
	TW::ShutdownContextGeneration();
	EXPECT_TRUE(Running->Task.IsCompleted()) << "shut-down waits for the task";
	EXPECT_TRUE(Running->Result.bCancelled);
	EXPECT_FALSE(TW::StartContextGeneration(MakeWallRequest(Wall, 1)).IsValid());
	FString Error;
	TArray<FString> Warnings;
	// The blocking path must refuse as well. With no ticket open, a generation that did start
	// would be held at the gate.
	EXPECT_FALSE(TW::GenerateAndApplyBlocking(Wall, nullptr, MakeWallRequest(Wall, 1), Error, Warnings));
	EXPECT_EQ(Error, TEXT("Editor collision generation is shutting down."));
}
