// The selection generation jobs: one job per target with its notification, the completion texts, Cancel, a removed
// target, the refusals, and shut-down with jobs running.
#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Engine/StaticMeshActor.h"
#include "Materials/MaterialInterface.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "Jobs/TWContextGenerationApply.h"
#include "PhysicsEngine/SkeletalBodySetup.h"
#include "LevelEditor/TWSelectionTestUtils.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"

using TWSelectionTest::TickFrames;

namespace
{
// This is the live array, from which a tick removes settled jobs. Take a copy of the job pointer
// or pin the notification before ticking, because an index or a reference into the array does not
// survive it.
TArray<FTWSelectionJob>& SelectionJobsUnderTest()
{
	return FTWEditorSelectionActionsTestAccess::Jobs();
}

// Pieces of the wall that hold collision this system wrote.
int32 CountSelectionJobWallPieces(const UGeometryCollection* Wall)
{
	// FindAttribute returns null when the collection has no such attribute, as on a wall that was
	// not written. The loop condition tests for that, so the count is then 0.
	const TManagedArray<Chaos::FImplicitObjectPtr>* Generated =
		Wall->GetGeometryCollection()->FindAttribute<Chaos::FImplicitObjectPtr>(TW::GeneratedExternalCollisionAttribute,
																				FGeometryCollection::TransformGroup);
	int32 Count = 0;
	for (int32 Piece = 0; Generated && Piece < Generated->Num(); ++Piece)
		Count += (*Generated)[Piece] != nullptr;
	return Count;
}

// Tasks run inside Launch, so every job has finished when the ticker first looks at it.
class FTWEditorSelectionJobsTest : public TWSelectionTest::FSelectionTestLevel
{
protected:
	void SetUp() override
	{
		FSelectionTestLevel::SetUp();
		// The library is bound once for the process, so later tests find the function pointer set
		// and skip the load.
		if (!TW::GCoACDApi.Decompose)
		{
			ASSERT_TRUE(TW::LoadCoACDModule());
		}
		// This has to be set before a test starts its first job, or that job would go to a worker
		// and might still be running at the first tick.
		FTaskGraphInterface::SetRunInlineForTesting(true);
	}
};

// Workers run the jobs, so a job can be cancelled or shut down while its task runs.
class FTWEditorSelectionWorkerJobsTest : public TWSelectionTest::FSelectionTestLevel
{
protected:
	void SetUp() override
	{
		FSelectionTestLevel::SetUp();
		if (!TW::GCoACDApi.Decompose)
		{
			ASSERT_TRUE(TW::LoadCoACDModule());
		}
		// The workers have to exist before a test launches a job; TearDown shuts them down again.
		FTaskGraphInterface::Startup(2, 1);
	}
	void TearDown() override
	{
		// The order matters. The context generation shut-down waits for its tasks and so needs the
		// workers alive, which is why the task graph stops after it.
		FSelectionTestLevel::TearDown();
		TW::ShutdownContextGeneration();
		FTaskGraphInterface::Shutdown();
		// After a shut-down new jobs are refused, so the state is reset here for the tests that
		// follow in the same process.
		TW::Private::ResetContextGenerationShutdownForTests();
	}
};
} // namespace

TEST_F(FTWEditorSelectionJobsTest, CharacterJobsReportTheirTargetWhileRunningAndTheAppliedPhysicsAssetWhenDone)
{
	// Hero has an asset to generate into and Scout has none, which covers both forms of the
	// running text and of the completion text.
	UPhysicsAsset* Body = TWSelectionTest::MakePhysicsAsset(TEXT("HeroBody"));
	USkeletalMesh* Hero = TWSelectionTest::MakeCharacter(TEXT("Hero"), Body);
	USkeletalMesh* Scout = TWSelectionTest::MakeCharacter(TEXT("Scout"));
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, Body);
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Scout, nullptr);
	// The tasks have already finished inline, but the jobs stay listed until a tick settles them,
	// so the running state can be checked here.
	ASSERT_EQ(SelectionJobsUnderTest().Num(), 2);
	EXPECT_TRUE(FTWEditorSelectionActionsTestAccess::HasJobTicker());
	TArray<TSharedRef<SNotificationItem>> Items = NewNotifications();
	ASSERT_EQ(Items.Num(), 2);
	EXPECT_EQ(Items[0]->GetText().ToString(), TEXT("Generating collision for Hero into HeroBody"));
	EXPECT_EQ(Items[1]->GetText().ToString(), TEXT("Generating collision for Scout into a new Physics Asset"));
	for (const TSharedRef<SNotificationItem>& Item : Items)
	{
		EXPECT_EQ(Item->GetCompletionState(), SNotificationItem::CS_Pending);
		ASSERT_EQ(Item->GetButtons().Num(), 1);
		EXPECT_EQ(Item->GetButtons()[0].Text.ToString(), TEXT("Cancel"));
		EXPECT_EQ(Item->GetButtonVisibility(0), EVisibility::Visible);
	}

	// One tick settles both jobs, since both tasks had ended before it.
	TickFrames(1);
	EXPECT_TRUE(SelectionJobsUnderTest().IsEmpty());
	EXPECT_FALSE(FTWEditorSelectionActionsTestAccess::HasJobTicker()) << "the ticker ends with the last job";
	UPhysicsAsset* Created = Scout->GetPhysicsAsset();
	ASSERT_NE(Created, nullptr);
	EXPECT_FALSE(Body->SkeletalBodySetups.IsEmpty());
	EXPECT_FALSE(Created->SkeletalBodySetups.IsEmpty());
	// The name of the new asset is known only after the job, so it is read from the mesh, to which
	// the job assigned it. The comparison is on the start of the text, which leaves room for notes
	// after it.
	const FString Expected[] = {TEXT("Generated collision for Hero in HeroBody. Save the modified assets."),
								TEXT("Generated collision for Scout in ") + Created->GetName() +
									TEXT(" (new). Save the modified assets.")};
	for (int32 Index = 0; Index < 2; ++Index)
	{
		EXPECT_TRUE(Items[Index]->GetText().ToString().StartsWith(Expected[Index])) << *Items[Index]->GetText().ToString();
		EXPECT_EQ(Items[Index]->GetCompletionState(), SNotificationItem::CS_Success);
		EXPECT_EQ(Items[Index]->GetButtonVisibility(0), EVisibility::Collapsed);
	}
	// Enough frames for the expiry and the fade to run out. Items still holds the notifications,
	// so they can be looked up by identity after the list has dropped them.
	TickFrames(100);
	for (const TSharedRef<SNotificationItem>& Item : Items)
		EXPECT_FALSE(TWSelectionTest::GetNotifications().Contains(Item)) << "a settled job's notification expires and fades";

	// Another job registers the ticker again.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, Body);
	EXPECT_TRUE(FTWEditorSelectionActionsTestAccess::HasJobTicker());
}

TEST_F(FTWEditorSelectionJobsTest, RefusedStartsRemovedTargetsAndALateCancelApplyNothing)
{
	UPhysicsAsset* Body = TWSelectionTest::MakePhysicsAsset(TEXT("HeroBody"));
	USkeletalMesh* Hero = TWSelectionTest::MakeCharacter(TEXT("Hero"), Body);
	// A Physics Asset with a body for the bone Tail, which Hero's skeleton lacks. It must be
	// refused before a job starts.
	UPhysicsAsset* Foreign = TWSelectionTest::MakePhysicsAsset(TEXT("TailBody"));
	USkeletalBodySetup* Tail = NewObject<USkeletalBodySetup>(Foreign);
	Tail->BoneName = TEXT("Tail");
	Foreign->SkeletalBodySetups.Add(Tail);
	// The setup was added to the array directly, so the map from bone name to index has to be
	// rebuilt by hand.
	Foreign->UpdateBodySetupIndexMap();

	// A second start for a running target and a target that does not fit the mesh are refused with a toast each.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, Body);
	// The mesh alone identifies a running target: asking for a new asset instead of Body does not
	// make this a different job.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, nullptr);
	// Hero is still running here, yet the toast names the foreign bodies, so the fit of the target
	// is checked before the running job is.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, Foreign);
	// A null mesh is ignored without a toast, which leaves three notifications for four calls: one
	// job and two refusals.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(nullptr, Body);
	ASSERT_EQ(SelectionJobsUnderTest().Num(), 1);
	const TArray<TSharedRef<SNotificationItem>> Items = NewNotifications();
	ASSERT_EQ(Items.Num(), 3);
	EXPECT_EQ(Items[1]->GetText().ToString(), TEXT("Collision generation is already running for this asset."));
	EXPECT_EQ(Items[2]->GetText().ToString(),
			  TEXT("Hero: The Physics Asset contains bodies absent from this reference skeleton."));
	// Item 0 belongs to the running job, so the refusals start at 1.
	for (int32 Index = 1; Index < 3; ++Index)
	{
		EXPECT_EQ(Items[Index]->GetCompletionState(), SNotificationItem::CS_Fail);
		EXPECT_EQ(Items[Index]->GetExpireDuration(), 12.0f);
	}

	// Cancel pressed after the task ended, before the tick that settles it.
	ASSERT_TRUE(SelectionJobsUnderTest()[0].Job->Task.IsCompleted());
	ASSERT_TRUE(Items[0]->ClickButton(0));
	TickFrames(1);
	EXPECT_EQ(Items[0]->GetText().ToString(), TEXT("Collision generation cancelled; no collision was applied."));
	EXPECT_EQ(Items[0]->GetCompletionState(), SNotificationItem::CS_Fail);
	EXPECT_TRUE(Body->SkeletalBodySetups.IsEmpty());

	// The named Physics Asset deleted while the job runs; a job into a new asset does not mind.
	USkeletalMesh* Scout = TWSelectionTest::MakeCharacter(TEXT("Scout"));
	// The cancelled job has left the list, so Hero may start again.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, Body);
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Scout, nullptr);
	ASSERT_EQ(SelectionJobsUnderTest().Num(), 2);
	// The notifications are pinned now because both jobs are gone from the array after the tick.
	const TSharedPtr<SNotificationItem> HeroItem = SelectionJobsUnderTest()[0].Notification.Pin();
	const TSharedPtr<SNotificationItem> ScoutItem = SelectionJobsUnderTest()[1].Notification.Pin();
	// The job's pointer to Body now reads as null, just like that of Scout's job, which had no
	// asset from the start. The two must not be confused: Hero's result is discarded, Scout's is
	// applied to a new asset.
	Body->MarkAsGarbage();
	TickFrames(1);
	EXPECT_EQ(HeroItem->GetText().ToString(), TEXT("The generation target was removed; result discarded."));
	EXPECT_EQ(HeroItem->GetCompletionState(), SNotificationItem::CS_Fail);
	EXPECT_EQ(ScoutItem->GetCompletionState(), SNotificationItem::CS_Success) << *ScoutItem->GetText().ToString();
	EXPECT_EQ(Hero->GetPhysicsAsset(), Body) << "the discarded result assigned nothing";
}

// The text depends only on the target and the outcome, so plain objects are enough and no level or
// job is needed.
TEST(FTWEditorSelectionCompletionText, NamesTheTargetAndTheAppliedPhysicsAsset)
{
	UObject* Outer = GetTransientPackage();
	USkeletalMesh* Hero = NewObject<USkeletalMesh>(Outer, TEXT("CompletionHero"));
	UGeometryCollection* Wall = NewObject<UGeometryCollection>(Outer, TEXT("CompletionWall"));
	UPhysicsAsset* Body = NewObject<UPhysicsAsset>(Outer, TEXT("CompletionBody"));
	struct FCase
	{
		const UObject* Target;
		FTWApplyOutcome Outcome;
		const TCHAR* Expected;
	};
	// An outcome holds the applied Physics Asset and whether it was created. A character names its
	// asset, or "a Physics Asset" when that pointer is null, and speaks of assets in the plural
	// because mesh and Physics Asset may both change. A wall changes alone, hence the singular. A
	// null target prints as None and does not crash.
	const FCase Cases[] = {
		{Hero, {Body, false}, TEXT("Generated collision for CompletionHero in CompletionBody. Save the modified assets.")},
		{Hero, {Body, true}, TEXT("Generated collision for CompletionHero in CompletionBody (new). Save the modified assets.")},
		{Hero, {nullptr, false}, TEXT("Generated collision for CompletionHero in a Physics Asset. Save the modified assets.")},
		{Wall, {}, TEXT("Generated collision for CompletionWall. Save the modified asset.")},
		{nullptr, {}, TEXT("Generated collision for None. Save the modified asset.")},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(FTWEditorSelectionActions::MakeCompletionText(Case.Target, Case.Outcome).ToString(), Case.Expected);
}

// A character with its Physics Asset, a wall reached through two actors, a second wall and a Static Mesh, selected in
// the level: the Skeletal and Fracture actions run one job per target, Cancel on one wall leaves it untouched while
// the others are written, and Open Editor then opens the Static Mesh editor before the three context editors.
TEST_F(FTWEditorSelectionWorkerJobsTest, TheLevelSelectionGetsOneJobPerTargetAppliedOrCancelledAndItsEditorsOpened)
{
	UPhysicsAsset* Body = TWSelectionTest::MakePhysicsAsset(TEXT("HeroBody"));
	USkeletalMesh* Hero = TWSelectionTest::MakeCharacter(TEXT("Hero"), Body);
	UGeometryCollection* Wall = TWSelectionTest::MakeWall(TEXT("Wall"));
	UGeometryCollection* Gate = TWSelectionTest::MakeWall(TEXT("Gate"));
	UStaticMesh* Crate = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_SelectionCrate"), {2});
	// Rooted because the mesh is used until the end of the test, across ticks and editor windows;
	// the last line undoes it.
	Crate->AddToRoot();
	PlaceCharacter(Hero);
	PlaceWall(Wall);
	PlaceWall(Wall);
	PlaceWall(Gate);
	AStaticMeshActor* CrateActor = World->SpawnActor<AStaticMeshActor>();
	CrateActor->GetStaticMeshComponent()->SetStaticMesh(Crate);
	GEditor->SelectActor(CrateActor, true, true);

	// Hero has a Physics Asset, so its job starts without a popup. The character action runs
	// first, which puts its job at index 0.
	FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes();
	FTWEditorSelectionActions::GenerateForSelectedCollections();
	EXPECT_FALSE(FTWEditorSelectionActionsTestAccess::OpenTargetMenu().IsValid()) << "the character has its Physics Asset";
	// Four placed targets give three jobs, because both Wall actors lead to the same collection:
	// Hero at 0, Wall at 1, Gate at 2.
	ASSERT_EQ(SelectionJobsUnderTest().Num(), 3);
	const TSharedPtr<SNotificationItem> HeroItem = SelectionJobsUnderTest()[0].Notification.Pin();
	const TSharedPtr<SNotificationItem> WallItem = SelectionJobsUnderTest()[1].Notification.Pin();
	const TSharedPtr<SNotificationItem> GateItem = SelectionJobsUnderTest()[2].Notification.Pin();
	EXPECT_EQ(HeroItem->GetText().ToString(), TEXT("Generating collision for Hero into HeroBody"));
	EXPECT_EQ(WallItem->GetText().ToString(), TEXT("Generating collision for Wall"));
	EXPECT_EQ(GateItem->GetText().ToString(), TEXT("Generating collision for Gate"));
	// The button only asks for the cancel. The notification stays pending until a tick settles the
	// job, whether or not its task has noticed the request yet.
	ASSERT_TRUE(GateItem->ClickButton(0));
	EXPECT_EQ(GateItem->GetCompletionState(), SNotificationItem::CS_Pending) << "the job reports its end itself";

	// Every tick that finds a task running shows its progress; the tick after a task ends settles its job.
	while (!SelectionJobsUnderTest().IsEmpty())
	{
		// The shared pointer keeps the job alive after the tick has removed it from the array.
		// Each round waits for the last job and then settles it, so the list shrinks by at least
		// one per round and the loop ends.
		const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Last = SelectionJobsUnderTest().Last().Job;
		Last->Task.Wait();
		TickFrames(1);
		for (const FTWSelectionJob& Running : SelectionJobsUnderTest())
		{
			EXPECT_NE(Running.Job, Last);
			// A task may end between the tick and this check. One that is still running now was
			// also running during the tick, so its text must show the progress; for the others
			// nothing can be said yet.
			if (!Running.Job->Task.IsCompleted())
			{
				EXPECT_TRUE(Running.Notification.Pin()->GetText().ToString().Contains(TEXT("% \u2014 ")))
					<< *Running.Notification.Pin()->GetText().ToString();
			}
		}
	}
	EXPECT_TRUE(
		HeroItem->GetText().ToString().StartsWith(TEXT("Generated collision for Hero in HeroBody. Save the modified assets.")))
		<< *HeroItem->GetText().ToString();
	EXPECT_FALSE(Body->SkeletalBodySetups.IsEmpty());
	EXPECT_EQ(GateItem->GetText().ToString(), TEXT("Collision generation cancelled; no collision was applied."));
	EXPECT_EQ(GateItem->GetCompletionState(), SNotificationItem::CS_Fail);
	// The cancelled wall must hold no generated collision at all, not merely fewer pieces.
	EXPECT_EQ(CountSelectionJobWallPieces(Gate), 0);
	EXPECT_TRUE(WallItem->GetText().ToString().StartsWith(TEXT("Generated collision for Wall. Save the modified asset.")))
		<< *WallItem->GetText().ToString();
	EXPECT_EQ(WallItem->GetCompletionState(), SNotificationItem::CS_Success);
	EXPECT_EQ(CountSelectionJobWallPieces(Wall), 30);

	UMaterialInterface::InitDefaultMaterials();
	TCommands<FTWContextCommands>::Register();
	FTWEditorSelectionActions::OpenEditorForSelection();
	ASSERT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1);
	EXPECT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors()[0]->GetMesh(), Crate);
	TArray<const UObject*> Edited;
	for (const TSharedRef<FTWContextEditorToolkit>& Editor : FTWContextEditorToolkit::GetOpenEditors())
		Edited.Add(Editor->GetEditedAsset());
	// The order follows the selection. Wall appears once despite its two actors, and Gate is there
	// because a cancelled generation does not keep its editor from opening. The extra parentheses
	// keep the commas of the list from splitting the macro's arguments.
	EXPECT_EQ(Edited, (TArray<const UObject*>{Hero, Wall, Gate}));
	// This fixture does not close editors in its TearDown, so the test has to do it before the
	// level goes away.
	for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
		Editor->CloseWindow();
	for (const TSharedRef<FTWContextEditorToolkit>& Editor : FTWContextEditorToolkit::GetOpenEditors())
		Editor->CloseWindow();
	Crate->RemoveFromRoot();
}

TEST_F(FTWEditorSelectionWorkerJobsTest, ShutDownWithJobsRunningCancelsThemWaitsAndWritesNothing)
{
	USkeletalMesh* Hero = TWSelectionTest::MakeCharacter(TEXT("Hero"));
	UGeometryCollection* Gate = TWSelectionTest::MakeWall(TEXT("Gate"));
	PlaceCharacter(Hero);
	PlaceWall(Gate);
	// Called directly with a null target, this starts a job into a new asset. The selection action
	// would open the target popup for a mesh without a Physics Asset and start nothing yet.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, nullptr);
	FTWEditorSelectionActions::GenerateForSelectedCollections();
	ASSERT_EQ(SelectionJobsUnderTest().Num(), 2);
	// The shut-down empties the job array, so the job pointers and the notifications are copied
	// first to check them afterwards.
	const TArray<TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe>> Running = {SelectionJobsUnderTest()[0].Job,
																					  SelectionJobsUnderTest()[1].Job};
	const TArray<TSharedRef<SNotificationItem>> Items = NewNotifications();

	// The first call cancels the jobs, settles their notifications and drops the ticker. The
	// second waits for the tasks, which may still be running until then.
	FTWEditorSelectionActions::CancelAllOnShutdown();
	TW::ShutdownContextGeneration();
	EXPECT_TRUE(SelectionJobsUnderTest().IsEmpty());
	EXPECT_FALSE(FTWEditorSelectionActionsTestAccess::HasJobTicker());
	for (const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe>& Job : Running)
		EXPECT_TRUE(Job->Task.IsCompleted()) << "the context-generation shut-down waited for every task";
	ASSERT_EQ(Items.Num(), 2);
	for (const TSharedRef<SNotificationItem>& Item : Items)
	{
		EXPECT_EQ(Item->GetText().ToString(), TEXT("Generation cancelled during shutdown."));
		EXPECT_EQ(Item->GetCompletionState(), SNotificationItem::CS_Fail);
	}
	// Further ticks prove that no leftover callback applies a result late.
	TickFrames(2);
	EXPECT_EQ(Hero->GetPhysicsAsset(), nullptr);
	EXPECT_EQ(CountSelectionJobWallPieces(Gate), 0);

	// A start after the shut-down is refused with a toast and adds no job. The fixture's TearDown
	// lifts this state again.
	FTWEditorSelectionActions::GenerateForSkeletalMesh(Hero, nullptr);
	EXPECT_EQ(NewNotifications().Last()->GetText().ToString(), TEXT("Collision generation is shutting down."));
	EXPECT_TRUE(SelectionJobsUnderTest().IsEmpty());
}
