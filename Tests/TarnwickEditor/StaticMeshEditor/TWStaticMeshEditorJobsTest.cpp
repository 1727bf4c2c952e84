/*
 * Checks hull fitting at two levels: first the job function and its helpers called directly on
 * hull lists, then an open editor that launches, cancels, schedules and applies such jobs. In the
 * editor tests a launch only starts work, and its outcome reaches previews, errors and status text
 * when the editor ticks. Because the fixture runs tasks inline under a fake clock, each test
 * decides by its Tick and clock calls what happens between launch and result. The last test
 * switches to real tasks and real time to exercise blocking waits.
 */
#include "StaticMeshEditor/TWHullFitJob.h"

#include "Editor/TWHullDetails.h"
#include "StaticMeshEditor/TWStaticMeshEditorJobsFixture.h"

#include <limits>

using TWStaticMeshEditorJobsFixture::ExtractJobsTestMesh;
using TWStaticMeshEditorJobsFixture::FTWStaticMeshEditorJobsTest;
using TWStaticMeshEditorJobsFixture::MakeJobsTestHull;

TEST(TWHullFitJob, FitsHullsInOrderRecordingEachProblemOrStoppingAtTheFirst)
{
	UStaticMesh* Grid = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_FitJob"), {2});
	const FTWMesh Mesh = ExtractJobsTestMesh(Grid);
	// Hulls name triangles by source id while the fit works on mesh indices, so the job needs this
	// map from the first to the second.
	TMap<int32, int32> SourceMap;
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
		SourceMap.Add(Mesh.GetSourceTriangleId(Index), Index);

	const FTWHullDef Sphere = MakeJobsTestHull(Mesh, TEXT("Ball"), ETWHullType::Sphere, {0, 1, 2});
	FTWHullDef Stale = Sphere;
	// A copy keeps the id of Sphere. Each variant gets a fresh one, because the loop below finds a
	// shape's hull by id and would otherwise match the wrong entry.
	Stale.Id = FGuid::NewGuid();
	Stale.Name = TEXT("Old");
	Stale.bStale = true;
	const FTWHullDef Empty;
	FTWHullDef Unmapped = Sphere;
	Unmapped.Id = FGuid::NewGuid();
	Unmapped.Name = TEXT("Gone");
	// The grid has 2 * 2 * 2 = 8 triangles and no source id 9999, so the hull is painted but
	// nothing of it maps.
	Unmapped.Triangles = {9999};
	FTWHullDef Failing = Sphere;
	Failing.Id = FGuid::NewGuid();
	Failing.Name = TEXT("Bad");
	// Only the tolerance differs from Sphere, which fits, so the failure comes from this setting
	// and not from the triangles.
	Failing.Fit.Tolerance = 0.0;
	FTWHullDef Imported;
	Imported.Name = TEXT("Crate");
	FTWShape Box;
	Box.Type = ETWHullType::Box;
	Box.Dimensions = FVector(10.0, 10.0, 10.0);
	Imported.ImportedShapes = {Box};
	FTWHullDef Both = Sphere;
	Both.Id = FGuid::NewGuid();
	Both.ImportedShapes = {Box};

	struct FCase
	{
		const TCHAR* Name;
		TArray<FTWHullDef> Hulls;
		// True records a problem and goes on to the next hull; false ends the job at the first
		// problem.
		bool bContinue;
		TArray<ETWHullType> ShapeTypes;
		TArray<ETWHullFitStatus> Statuses;
		// An empty hull is counted here only when the job continues past problems. In a single fit
		// it yields an Empty status and the count stays 0.
		int32 Skipped;
		// Stays None unless a painted hull was really fitted; passing imported shapes through does
		// not set it.
		FName Backend;
	};
	const FName Fit(TEXT("Fit"));
	const TArray<FCase> Cases = {
		{TEXT("empty hulls are counted"), {Empty, Empty}, true, {}, {}, 2, NAME_None},
		{TEXT("an empty hull ends a single fit"), {Empty}, false, {}, {ETWHullFitStatus::Empty}, 0, NAME_None},
		{TEXT("a stale hull ends the job"), {Stale, Sphere}, false, {}, {ETWHullFitStatus::Stale}, 0, NAME_None},
		{TEXT("problems are recorded and the rest fitted"),
		 {Unmapped, Failing, Sphere},
		 true,
		 {ETWHullType::Sphere},
		 {ETWHullFitStatus::Unmapped, ETWHullFitStatus::Failed},
		 0,
		 Fit},
		{TEXT("imported shapes need no fit"), {Imported}, false, {ETWHullType::Box}, {}, 0, NAME_None},
		{TEXT("painted triangles win over imported shapes"), {Both}, false, {ETWHullType::Sphere}, {}, 0, Fit},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh result for each case keeps statuses and counts of one row out of the next.
		FTWEditorJobResult Job;
		TArray<double> Fractions;
		TW::RunHullFitJob(
			Job, Mesh, SourceMap, Case.Hulls, false, Case.bContinue, FTWCancellationToken(),
			[&Fractions](double Fraction) { Fractions.Add(Fraction); }, false);
		TArray<ETWHullType> Types;
		for (const FTWShape& Shape : Job.Result.Shapes)
		{
			Types.Add(Shape.Type);
			const FTWHullDef* Owner =
				Case.Hulls.FindByPredicate([&Shape](const FTWHullDef& Hull) { return Hull.Id == Shape.HullId; });
			// Stops the test before Owner is dereferenced when a shape carries an id that none of
			// the case's hulls has.
			ASSERT_NE(Owner, nullptr) << Case.Name;
			EXPECT_EQ(Shape.Name, Owner->Name) << Case.Name << ": shapes carry their hull's identity";
		}
		TArray<ETWHullFitStatus> Statuses;
		for (const FTWHullFitStatus& Status : Job.HullStatuses)
			Statuses.Add(Status.Status);
		EXPECT_EQ(Types, Case.ShapeTypes) << Case.Name;
		EXPECT_EQ(Statuses, Case.Statuses) << Case.Name;
		EXPECT_EQ(Job.SkippedEmptyHulls, Case.Skipped) << Case.Name;
		EXPECT_EQ(Job.Result.BackendUsed, Case.Backend) << Case.Name;
		EXPECT_FALSE(Job.Result.bCancelled) << Case.Name;
		// Rows that fit nothing may report no progress at all, so only the range of reported
		// values is checked.
		for (const double Fraction : Fractions)
			EXPECT_TRUE(Fraction >= 0.0 && Fraction <= 1.0) << Case.Name;
	}

	// Progress after each fitted hull; the failed hull's message is kept and named in its status text.
	FTWEditorJobResult Job;
	TArray<double> Fractions;
	TW::RunHullFitJob(
		Job, Mesh, SourceMap, {Sphere, Failing, Sphere}, false, true, FTWCancellationToken(),
		[&Fractions](double Fraction) { Fractions.Add(Fraction); }, false);
	// The first of three hulls gives 1/3, the failing second reports nothing, and the third gives
	// 3/3. The fraction follows the position in the list, not the number of successes.
	EXPECT_EQ(Fractions, (TArray<double>{1.0 / 3.0, 1.0}));
	ASSERT_EQ(Job.HullStatuses.Num(), 1);
	EXPECT_FALSE(Job.HullStatuses[0].Message.IsEmpty());
	EXPECT_EQ(TW::MakeHullFitStatusText(Job.HullStatuses[0]).ToString(),
			  TEXT("Hull Bad could not be fitted: ") + Job.HullStatuses[0].Message);

	// A cancelled token stops before the first hull.
	FTWCancellationToken Cancelled;
	Cancelled.Cancel();
	// Job still holds the result of the three-hull run, so the empty shape list below also shows
	// that old shapes do not survive a cancelled run.
	TW::RunHullFitJob(Job, Mesh, SourceMap, {Sphere}, false, true, Cancelled, nullptr, false);
	EXPECT_TRUE(Job.Result.bCancelled);
	EXPECT_TRUE(Job.Result.Shapes.IsEmpty());

	// Unknown ids drop out; indices come back distinct and ascending.
	const TMap<int32, int32> Map = {{3, 1}, {5, 0}, {7, 40}};
	// Traced: 5 gives 0, 3 gives 1, the second 5 is a duplicate, 99 has no entry, and both 7s give
	// a single 40. Sorted, that is 0, 1, 40.
	EXPECT_EQ(TW::MapSourceTrianglesToMesh(Mesh, Map, {5, 3, 5, 99, 7, 7}), (TArray<int32>{0, 1, 40}));

	const TArray<TPair<ETWHullFitStatus, FString>> Texts = {
		{ETWHullFitStatus::Stale, TEXT("Hull Lid has stale source paint. Remap it or keep its mapped triangles first.")},
		{ETWHullFitStatus::Empty, TEXT("Hull Lid has no painted triangles or imported shapes.")},
		{ETWHullFitStatus::Unmapped, TEXT("Hull Lid has no painted triangles on the current source mesh.")},
		{ETWHullFitStatus::Failed, TEXT("Hull Lid produced no collision elements.")},
	};
	// The message is empty here, so Failed falls back to its general sentence; with a message, as
	// above, the text quotes it instead.
	for (const TPair<ETWHullFitStatus, FString>& Text : Texts)
		EXPECT_EQ(TW::MakeHullFitStatusText({FGuid(), TEXT("Lid"), Text.Key, FString()}).ToString(), Text.Value);
}

TEST_F(FTWStaticMeshEditorJobsTest, OpeningFitsEachPaintedHullOnceAndFitAllReportsWhatFailed)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_FitAll"));
	const FGuid Ball = AddHull(Mesh, TEXT("Ball"), {0, 1, 2});
	const FGuid Bad = AddHull(Mesh, TEXT("Bad"), {4, 5});
	// Hulls are stored in the order they were added, so index 1 is Bad. The tolerance must be set
	// before the editor opens, since the fit pending after opening reads it.
	TW::FindAuthoringData(Mesh)->Hulls[1].Fit.Tolerance = 0.0;
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	ASSERT_TRUE(Editor->IsFitAllPending());
	// One tick is enough to launch the pending fit, run it inline and apply its result.
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->IsJobRunning());
	ASSERT_TRUE(Editor->GetHullPreviewShapes().Contains(Ball));
	EXPECT_EQ(Editor->GetHullPreviewShapes()[Ball][0].Type, ETWHullType::Sphere);
	EXPECT_TRUE(Editor->GetHullPreviewGeometry().Contains(Ball));
	EXPECT_TRUE(Editor->GetHullPreviewSources().Contains(Ball));
	EXPECT_FALSE(Editor->GetHullPreviewShapes().Contains(Bad));
	ASSERT_TRUE(Editor->GetHullFitErrors().Contains(Bad));
	EXPECT_TRUE(Editor->GetHullFitErrors()[Bad].StartsWith(TEXT("Hull Bad could not be fitted: ")));
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Fit: 1 collision element in 0.000 s. 1 hull could not be fitted; see the Hull List warnings."));
	EXPECT_TRUE(Editor->HasLastGeneration());
	EXPECT_EQ(Editor->GetLastBackendUsed(), FName(TEXT("Fit")));

	// A launch while a job runs changes nothing; the tick then applies the first job.
	Editor->LaunchFit(true, false, false, nullptr);
	// The inline task is already done, but the job counts as running until a tick collects it.
	// That gap lets the calls below meet a busy editor.
	EXPECT_TRUE(Editor->IsJobRunning());
	// One of two hulls is done, hence 0.5. The -1 default would show up if no progress were set.
	EXPECT_EQ(Editor->GetJobProgress().Get(-1.0f), 0.5f) << "the failed second hull reports no progress";
	const FString Generating = Editor->GetStatusText().ToString();
	EXPECT_EQ(Generating, TEXT("Generating collision..."));
	Editor->LaunchFit(false, false, false, nullptr);
	Editor->LaunchQualityCheck();
	Editor->Bake();
	// An accepted launch or a refusal message would have replaced the text, so an unchanged status
	// shows that all three calls were ignored.
	EXPECT_EQ(Editor->GetStatusText().ToString(), Generating);
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->GetJobProgress().IsSet());
	EXPECT_TRUE(Editor->GetHullPreviewShapes().Contains(Ball));
}

TEST_F(FTWStaticMeshEditorJobsTest, AnEditDuringAFitCancelsItAndTheUntouchedHullsAreRefitLater)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Cancel"));
	const FGuid First = AddHull(Mesh, TEXT("First"), {0, 1});
	const FGuid Second = AddHull(Mesh, TEXT("Second"), {4, 5});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	// Drops the fit pending after opening as well, so the only job in play is the one launched
	// below.
	Editor->ClearPendingLiveFits();
	EXPECT_FALSE(Editor->IsFitAllPending());

	Editor->LaunchFit(true, false, false, nullptr);
	ASSERT_TRUE(Editor->IsJobRunning());
	// Both hulls are in the running job. Invalidating one cancels the whole job, and the other is
	// queued so that its lost fit is made up.
	Editor->InvalidateHullResults(First);
	EXPECT_EQ(Editor->GetPendingRefitHullIds().Array(), TArray<FGuid>{Second});
	// This tick only reports the cancellation; the queued refit starts on the next one.
	Editor->Tick(0.0f);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Collision generation cancelled."));
	EXPECT_TRUE(Editor->GetHullPreviewShapes().IsEmpty()) << "nothing of a cancelled job is applied";
	// The refit launches and, with inline tasks, is applied by the same tick.
	Editor->Tick(0.0f);
	EXPECT_TRUE(Editor->GetHullPreviewShapes().Contains(Second));
	EXPECT_FALSE(Editor->GetHullPreviewShapes().Contains(First)) << "the edited hull waits for the user";
	EXPECT_TRUE(Editor->GetPendingRefitHullIds().IsEmpty());

	// Cancelling through the toolbar's action: the token stops, and the tick reports it.
	Editor->LaunchFit(false, false, false, nullptr);
	ASSERT_TRUE(Editor->IsJobRunning());
	Editor->ClearPendingLiveFits();
	Editor->Tick(0.0f);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Collision generation cancelled."));
	EXPECT_FALSE(Editor->IsJobRunning());

	// With no active hull there is nothing to fit.
	Editor->DeleteActiveHull();
	Editor->DeleteActiveHull();
	Editor->LaunchFit(false, false, false, nullptr);
	EXPECT_FALSE(Editor->IsJobRunning());
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Add a hull and select triangles before fitting."));
}

TEST_F(FTWStaticMeshEditorJobsTest, FitAndAutoLeaveLockedHullsAsTheyAreAndAutoRetypesInOneUndoStep)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Locked"));
	const FGuid Locked = AddHull(Mesh, TEXT("Locked"), {0, 1});
	const FGuid Open_ = AddHull(Mesh, TEXT("Open"), {4, 5});
	// Set before opening, so the editor starts with a locked hull, which is also the active one
	// because it comes first.
	TW::FindAuthoringData(Mesh)->Hulls[0].bLocked = true;
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	Editor->ClearPendingLiveFits();
	ASSERT_EQ(Editor->GetActiveHullId(), Locked);

	// Plain fit and auto are both refused at launch. The type check matters for auto, which would
	// otherwise have changed the hull before any job ran.
	for (const bool bAuto : {false, true})
	{
		Editor->LaunchFit(false, bAuto, false, nullptr);
		EXPECT_FALSE(Editor->IsJobRunning());
		EXPECT_EQ(Editor->GetStatusText().ToString(),
				  TEXT("Locked is locked. Unlock it in the Hull List to edit, paint or refit it."));
		EXPECT_EQ(Editor->FindHull(Locked)->Type, ETWHullType::Sphere);
	}
	// Fitting all hulls passes over the locked one without a refusal and still fits the rest.
	Editor->LaunchFit(true, false, false, nullptr);
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->GetHullPreviewShapes().Contains(Locked));
	EXPECT_TRUE(Editor->GetHullPreviewShapes().Contains(Open_));

	ASSERT_TRUE(Editor->SetActiveHullByIndex(1));
	Editor->LaunchFit(false, true, false, nullptr);
	// The type changes at launch, before the tick applies any result.
	EXPECT_EQ(Editor->FindHull(Open_)->Type, ETWHullType::AutoDecompose);
	EXPECT_TRUE(Editor->IsJobRunning());
	Editor->Tick(0.0f);
	// A single undo brings the old type back, so applying the fit must not add an undo step of its
	// own on top of the retype.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Editor->FindHull(Open_)->Type, ETWHullType::Sphere);
}

TEST_F(FTWStaticMeshEditorJobsTest, LiveFitsFollowTheStrokeAtMostEveryThirtyMillisecondsAndThePreviewIsHeldAfterIt)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Live"), 4);
	const FGuid Hull = AddHull(Mesh, TEXT("Live"), {0});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	// Gets the fit after opening out of the way, so that what follows comes from the stroke alone.
	Editor->Tick(0.0f);
	ASSERT_TRUE(Editor->BeginPaintStroke(false));
	const FVector3d Up(0.0, 0.0, 1.0);
	// The ray starts below the grid and points up, meeting it at (15, 15), inside the second cell
	// along both axes.
	Editor->ApplyBrushAtRay(FVector3d(15.0, 15.0, -50.0), Up, false, false);
	EXPECT_TRUE(Editor->IsLiveFitPending());
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->IsJobRunning()) << "launched, finished inline and applied in one tick";
	ASSERT_TRUE(Editor->GetHullPreviewGeometry().Contains(Hull));
	EXPECT_FALSE(Editor->GetHullPreviewShapes().Contains(Hull)) << "a live fit only draws";
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Live fit: 1 collision element in 0.000 s."));
	const double FirstRadius = Editor->GetHullPreviewGeometry()[Hull].SphereElems[0].Radius;

	// A wider brush at a new spot adds triangles farther out, so the next sphere must be larger
	// and the radius tells whether a refit has happened.
	Editor->GetHullDetails()->BrushRadius = 20.0;
	FPlatformTime::AdvanceFakeTimeForTesting(0.01);
	Editor->ApplyBrushAtRay(FVector3d(25.0, 25.0, -50.0), Up, false, false);
	Editor->Tick(0.0f);
	EXPECT_TRUE(Editor->IsLiveFitPending()) << "due 0.03 s after the last launch";
	EXPECT_EQ(Editor->GetHullPreviewGeometry()[Hull].SphereElems[0].Radius, FirstRadius);
	// 0.01 + 0.02 reaches the 0.03 s since the last launch, so the waiting fit may now start.
	FPlatformTime::AdvanceFakeTimeForTesting(0.02);
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->IsLiveFitPending());
	EXPECT_GT(Editor->GetHullPreviewGeometry()[Hull].SphereElems[0].Radius, FirstRadius);

	// The stroke's end keeps the live preview until the scheduled fit replaces it.
	Editor->EndPaintStroke();
	EXPECT_EQ(Editor->GetHeldLivePreviewHullId(), Hull);
	EXPECT_TRUE(Editor->GetHullPreviewGeometry().Contains(Hull));
	EXPECT_TRUE(Editor->GetLiveFitHullIds().Contains(Hull));
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->GetHeldLivePreviewHullId().IsValid());
	EXPECT_TRUE(Editor->GetHullPreviewShapes().Contains(Hull));
	EXPECT_FALSE(Editor->IsBusy());

	// Details edits wait 0.25 s, selection edits 0.15 s; a later schedule replaces the due time.
	Editor->ScheduleLiveFit({Hull}, 0.25);
	Editor->ScheduleLiveFit({Hull}, 0.15);
	// At 0.149 s the fit is not yet due; the 0.002 s added below makes 0.151 s. Had the first
	// schedule held, it would still be pending until 0.25 s.
	FPlatformTime::AdvanceFakeTimeForTesting(0.149);
	Editor->Tick(0.0f);
	EXPECT_TRUE(Editor->IsLiveFitPending());
	FPlatformTime::AdvanceFakeTimeForTesting(0.002);
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->IsLiveFitPending());
	// With live fits switched off a schedule is dropped, even one with no delay.
	Editor->GetHullDetails()->bLiveFit = false;
	Editor->ScheduleLiveFit({Hull}, 0.0);
	EXPECT_FALSE(Editor->IsLiveFitPending());
}

TEST_F(FTWStaticMeshEditorJobsTest, WaitUntilIdleRefusesBadTimeoutsAndWaitsForARealJob)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Wait"));
	const FGuid Hull = AddHull(Mesh, TEXT("Wait"), {0, 1});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	// Only after opening does the test leave inline tasks and the fake clock, so the wait has to
	// deal with a job on another thread; TearDown resets both anyway.
	FTaskGraphInterface::SetRunInlineForTesting(false);
	FPlatformTime::ClearFakeTimeForTesting();
	EXPECT_TRUE(Editor->IsBusy()) << "the fit after opening is pending";
	EXPECT_FALSE(Editor->WaitUntilIdle(std::numeric_limits<double>::quiet_NaN()));
	EXPECT_FALSE(Editor->WaitUntilIdle(std::numeric_limits<double>::infinity()));
	EXPECT_TRUE(Editor->IsFitAllPending()) << "a refused wait does nothing";
	// The timeout is clamped, and its conversion to ticks cannot overflow.
	EXPECT_TRUE(Editor->WaitUntilIdle(1.0e300));
	// The test never calls Tick here, so the wait itself must launch the pending fit and apply its
	// result.
	EXPECT_TRUE(Editor->GetHullPreviewShapes().Contains(Hull));
	EXPECT_FALSE(Editor->IsBusy());
	// An idle editor succeeds even with no time allowed; the same timeout fails below while a
	// stroke is open.
	EXPECT_TRUE(Editor->WaitUntilIdle(0.0));
	Editor->LaunchFit(false, false, false, nullptr);
	EXPECT_TRUE(Editor->WaitUntilIdle(30.0));
	// The duration is real here, so the expected text is built from the measured seconds with the
	// same three decimals.
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Fit: 1 collision element in ") + TW::FormatFixed(Editor->GetLastSolveSeconds(), 3).ToString() + TEXT(" s."));
	ASSERT_TRUE(Editor->BeginPaintStroke(false));
	EXPECT_TRUE(Editor->IsBusy());
	EXPECT_FALSE(Editor->WaitUntilIdle(0.0));
	// An open stroke keeps the editor busy, so it is ended before TearDown closes the window.
	Editor->CancelPaintStroke();
}
