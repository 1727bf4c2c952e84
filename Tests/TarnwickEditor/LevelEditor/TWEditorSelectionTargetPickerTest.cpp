// The Skeletal action and its Physics Asset target picker: which meshes ask, the popup's rows, each answer, the
// queue of one popup at a time, and shut-down with a popup open.
#include "AssetRegistry/AssetData.h"
#include "Framework/MultiBox/MultiBox.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "LevelEditor/TWSelectionTestUtils.h"
#include "PropertyCustomizationHelpers.h"

using TWSelectionTest::TickFrames;

namespace
{
using FTargetPickerAccess = FTWEditorSelectionActionsTestAccess;

// Tasks run inside Launch, so a chosen target's job has finished before the next tick.
class FTWEditorSelectionTargetPickerTest : public TWSelectionTest::FSelectionTestLevel
{
protected:
	void SetUp() override
	{
		FSelectionTestLevel::SetUp();
		FTaskGraphInterface::SetRunInlineForTesting(true);
	}
	// Slate tracks the held modifiers from key events, so the key is pressed by sending one. Each
	// press needs its release, or Alt would still count as held for later actions.
	static void SetAltHeld(bool bHeld)
	{
		const FKeyEvent Alt(EKeys::LeftAlt, FModifierKeysState());
		if (bHeld)
			FSlateApplication::Get().ProcessKeyDownEvent(Alt);
		else
			FSlateApplication::Get().ProcessKeyUpEvent(Alt);
	}
	// Returns an empty list when no popup is open, so the row helpers below work without a check
	// of their own. The cast is unchecked and relies on the popup's content being the menu widget
	// itself.
	static TArray<TSharedRef<const FMultiBlock>> TargetMenuBlocks()
	{
		const TSharedPtr<IMenu> Menu = FTargetPickerAccess::OpenTargetMenu();
		if (!Menu)
			return {};
		return StaticCastSharedPtr<SMultiBoxWidget>(Menu->GetContent())->GetMultiBox()->GetBlocks();
	}
	// The labels of the open popup's rows, top to bottom.
	static TArray<FString> TargetMenuRows()
	{
		TArray<FString> Rows;
		for (const TSharedRef<const FMultiBlock>& Block : TargetMenuBlocks())
			Rows.Add(Block->GetLabel().ToString());
		return Rows;
	}
	// The row, held the way a click holds it, so it outlives the popup that its action dismisses.
	static TSharedPtr<const FMultiBlock> FindTargetMenuRow(const FString& Label)
	{
		// Labels are compared exactly, and the first match wins. The result is null when no popup
		// is open or no row has the label.
		for (const TSharedRef<const FMultiBlock>& Block : TargetMenuBlocks())
			if (Block->GetLabel().ToString() == Label)
				return Block;
		return nullptr;
	}
	// A null Asset stands for clearing the picker: the entry box then receives an empty
	// FAssetData.
	static void PickExistingTarget(const UObject* Asset)
	{
		const TSharedPtr<const FMultiBlock> Row = FindTargetMenuRow(TEXT("Existing Physics Asset"));
		ASSERT_NE(Row, nullptr);
		FAssetData Picked;
		if (Asset)
		{
			// Package name and asset name together form the object path through which the picked
			// asset is found in memory.
			Picked.PackageName = Asset->GetOutermost()->GetFName();
			Picked.AssetName = Asset->GetFName();
			Picked.AssetClassPath = FTopLevelAssetPath(Asset->GetClass());
		}
		StaticCastSharedPtr<SObjectPropertyEntryBox>(Row->Widget)->SelectAsset(Picked);
	}
	// A deleted mesh that is still queued shows up as <gone>, so a comparison reports it where
	// reading its name would crash.
	static TArray<FString> PendingNames()
	{
		TArray<FString> Names;
		for (const TWeakObjectPtr<USkeletalMesh>& Mesh : FTargetPickerAccess::PendingTargetMeshes())
			Names.Add(Mesh.IsValid() ? Mesh->GetName() : FString(TEXT("<gone>")));
		return Names;
	}
};
} // namespace

TEST_F(FTWEditorSelectionTargetPickerTest, EachAnswerOfThePickerStartsItsJobOrReportsTheSkip)
{
	enum class EAnswer : uint8
	{
		CreateNew,
		UseCurrent,
		UseDeletedCurrent,
		Existing,
		Cleared,
		Dismissed,
		NoWindow,
	};
	// The expected target of the started job. None means that no job starts, while New means a job
	// whose Physics Asset pointer is null.
	enum class ETarget : uint8
	{
		None,
		New,
		Current,
		Other,
	};
	struct FCase
	{
		const TCHAR* Name;
		EAnswer Answer;
		ETarget Target;
		// True just for the cleared picker: clearing is no answer, so the popup keeps waiting and
		// no toast appears.
		bool bPopupStaysOpen;
		bool bSkipToast;
	};
	// The window goes away for the last case, so it stays last.
	const FCase Cases[] = {
		{TEXT("Create New"), EAnswer::CreateNew, ETarget::New, false, false},
		{TEXT("Use the assigned asset"), EAnswer::UseCurrent, ETarget::Current, false, false},
		{TEXT("Use an assigned asset deleted meanwhile"), EAnswer::UseDeletedCurrent, ETarget::New, false, false},
		{TEXT("an existing asset"), EAnswer::Existing, ETarget::Other, false, false},
		{TEXT("a cleared picker"), EAnswer::Cleared, ETarget::None, true, false},
		{TEXT("dismissed"), EAnswer::Dismissed, ETarget::None, false, true},
		{TEXT("no window to ask in"), EAnswer::NoWindow, ETarget::Current, false, false},
	};
	int32 Serial = 0;
	for (const FCase& Case : Cases)
	{
		// Each case gets its own number, so its objects do not share names with those of earlier
		// cases. The first case uses Hero1 and expects the row "Use Current1".
		const FString Suffix = FString::FromInt(++Serial);
		UPhysicsAsset* Current = TWSelectionTest::MakePhysicsAsset(*(TEXT("Current") + Suffix));
		UPhysicsAsset* Other = TWSelectionTest::MakePhysicsAsset(*(TEXT("Other") + Suffix));
		USkeletalMesh* Hero = TWSelectionTest::MakeCharacter(*(TEXT("Hero") + Suffix), Current);
		GEditor->SelectNone(false);
		PlaceCharacter(Hero);
		if (Case.Answer == EAnswer::NoWindow)
		{
			// The request is carried out later, so Slate is ticked once to have the window really
			// gone before the action looks for one.
			Window->RequestDestroyWindow();
			FSlateApplication::Get().Tick(0.0f);
		}
		// Notifications add up over the cases, so this count is the baseline for the difference
		// taken at the end.
		const int32 Toasts = NewNotifications().Num();

		// Alt asks for the target of a mesh that has a Physics Asset.
		SetAltHeld(true);
		// The modifier counts at the moment of the action, so Alt can be released before the popup
		// is answered. With no window left the mesh falls back to its assigned asset without
		// asking.
		FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes();
		SetAltHeld(false);
		if (Case.Answer != EAnswer::NoWindow)
		{
			ASSERT_EQ(TargetMenuRows(),
					  (TArray<FString>{TEXT("Physics Asset for Hero") + Suffix, TEXT("Create New Physics Asset"),
									   TEXT("Use Current") + Suffix, TEXT("Existing Physics Asset")}))
				<< Case.Name;
			EXPECT_EQ(FindTargetMenuRow(TEXT("Create New Physics Asset"))->GetToolTip().ToString(),
					  TEXT("Generate into a new Physics Asset next to the mesh."));
			EXPECT_EQ(FindTargetMenuRow(TEXT("Use Current") + Suffix)->GetToolTip().ToString(),
					  TEXT("Update the Physics Asset assigned to the mesh."));
		}
		switch (Case.Answer)
		{
			case EAnswer::CreateNew:
				FindTargetMenuRow(TEXT("Create New Physics Asset"))->Execute();
				break;
			case EAnswer::UseCurrent:
				FindTargetMenuRow(TEXT("Use Current") + Suffix)->Execute();
				break;
			case EAnswer::UseDeletedCurrent:
				// The asset goes away after the popup was built, so the row still names it when it
				// is clicked.
				Current->MarkAsGarbage();
				FindTargetMenuRow(TEXT("Use Current") + Suffix)->Execute();
				break;
			case EAnswer::Existing:
				PickExistingTarget(Other);
				break;
			case EAnswer::Cleared:
				PickExistingTarget(nullptr);
				break;
			case EAnswer::Dismissed:
				// This closes the popup as Escape or a click outside would.
				FSlateApplication::Get().DismissAllMenus();
				break;
			case EAnswer::NoWindow:
				break;
		}

		EXPECT_EQ(FTargetPickerAccess::OpenTargetMenu().IsValid(), Case.bPopupStaysOpen) << Case.Name;
		const TArray<FTWSelectionJob>& Started = FTargetPickerAccess::Jobs();
		if (Case.Target == ETarget::None)
		{
			EXPECT_TRUE(Started.IsEmpty()) << Case.Name;
		}
		else
		{
			ASSERT_EQ(Started.Num(), 1) << Case.Name;
			EXPECT_EQ(Started[0].Target.Get(), Hero) << Case.Name;
			// Both a new asset and no asset come out as null here; the branch above has already
			// dealt with None.
			UPhysicsAsset* Expected = Case.Target == ETarget::Current ? Current : Case.Target == ETarget::Other ? Other : nullptr;
			EXPECT_EQ(Started[0].PhysicsTarget.Get(), Expected) << Case.Name;
			// For the asset deleted meanwhile this must be false. The job then counts as one into
			// a new asset, and its null pointer is not taken for a target removed during the run.
			EXPECT_EQ(Started[0].bHadPhysicsTarget, Expected != nullptr) << Case.Name;
		}
		const TArray<FString> Texts = NewNotificationTexts();
		const bool bSkipped =
			Texts.Contains(TEXT("Collision generation skipped for Hero") + Suffix + TEXT(": no Physics Asset was chosen."));
		EXPECT_EQ(bSkipped, Case.bSkipToast) << Case.Name;
		// A started job adds its one notification, and without a job only the skip toast can
		// appear. Create New gives 1, dismissed gives 1 and the cleared picker gives 0.
		EXPECT_EQ(Texts.Num() - Toasts, Case.Target == ETarget::None ? int32(Case.bSkipToast) : 1) << Case.Name;
		// Drops the job, and the popup that the cleared picker left open, so the next case finds
		// both empty.
		FTargetPickerAccess::Reset();
	}
}

TEST_F(FTWEditorSelectionTargetPickerTest, MeshesWithoutAPhysicsAssetAskOneAtATimeInTheOrderTheyWereQueued)
{
	USkeletalMesh* Ann = TWSelectionTest::MakeCharacter(TEXT("Ann"));
	USkeletalMesh* Ben = TWSelectionTest::MakeCharacter(TEXT("Ben"));
	USkeletalMesh* Cal = TWSelectionTest::MakeCharacter(TEXT("Cal"));
	UPhysicsAsset* DanBody = TWSelectionTest::MakePhysicsAsset(TEXT("DanBody"));
	USkeletalMesh* Dan = TWSelectionTest::MakeCharacter(TEXT("Dan"), DanBody);
	// The selection order is Ann, Dan, Ann, Ben, with Ann's second actor leading to the same mesh.
	PlaceCharacter(Ann);
	PlaceCharacter(Dan);
	PlaceCharacter(Ann);
	PlaceCharacter(Ben);

	// Dan has a Physics Asset: its job starts at once. Ann, reached twice, asks once.
	FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes();
	ASSERT_EQ(FTargetPickerAccess::Jobs().Num(), 1);
	EXPECT_EQ(FTargetPickerAccess::Jobs()[0].PhysicsTarget.Get(), DanBody);
	EXPECT_EQ(TargetMenuRows(),
			  (TArray<FString>{TEXT("Physics Asset for Ann"), TEXT("Create New Physics Asset"), TEXT("Existing Physics Asset")}));
	// The mesh whose popup is open has already left the queue, so only Ben is waiting.
	EXPECT_EQ(PendingNames(), TArray<FString>{TEXT("Ben")});

	// Pressed again while Ann's popup is open: Ben stays queued once, Ann (no longer queued) and Cal join behind him.
	PlaceCharacter(Cal);
	FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes();
	// The queue rejects a mesh that is already waiting but does not look at the open popup. Ann
	// can therefore be queued again while she is being asked.
	EXPECT_EQ(PendingNames(), (TArray<FString>{TEXT("Ben"), TEXT("Ann"), TEXT("Cal")}));
	EXPECT_EQ(FTargetPickerAccess::Jobs().Num(), 1) << "Dan's running job refuses the second start";
	EXPECT_TRUE(NewNotificationTexts().Contains(TEXT("Collision generation is already running for this asset.")));

	// Escape or a click outside: the skip toast, and the next popup only on a later tick.
	FSlateApplication::Get().DismissAllMenus();
	EXPECT_TRUE(NewNotificationTexts().Contains(TEXT("Collision generation skipped for Ann: no Physics Asset was chosen.")));
	// The next popup waits for the ticker because this code still runs inside the dismissal of the
	// previous one.
	EXPECT_FALSE(FTargetPickerAccess::OpenTargetMenu().IsValid());
	EXPECT_TRUE(FTargetPickerAccess::HasPromptTicker());
	// A frame of zero length is enough, since the popup waits for a tick and not for time to pass.
	TickFrames(1, 0.0f);
	EXPECT_FALSE(FTargetPickerAccess::HasPromptTicker());
	ASSERT_FALSE(TargetMenuRows().IsEmpty());
	EXPECT_EQ(TargetMenuRows()[0], TEXT("Physics Asset for Ben"));

	// A choice closes the popup through the same dismissal, without a toast, and the next one follows.
	FindTargetMenuRow(TEXT("Create New Physics Asset"))->Execute();
	// The dismissal that follows a choice has to be told apart from one without an answer, or each
	// chosen target would also report a skip.
	EXPECT_FALSE(NewNotificationTexts().Contains(TEXT("Collision generation skipped for Ben: no Physics Asset was chosen.")));
	TickFrames(1, 0.0f);
	ASSERT_FALSE(TargetMenuRows().IsEmpty());
	EXPECT_EQ(TargetMenuRows()[0], TEXT("Physics Asset for Ann"));
	// Ann's second request came up from the queue, which leaves Cal alone in it.
	EXPECT_EQ(PendingNames(), TArray<FString>{TEXT("Cal")});

	// A queued mesh that is deleted before its turn is dropped without a word.
	Cal->MarkAsGarbage();
	// Closing Ann's popup makes the queue move on to Cal, whose weak pointer is stale by now. The
	// tick drops the entry and finds nothing more to ask.
	FSlateApplication::Get().DismissAllMenus();
	TickFrames(1, 0.0f);
	EXPECT_FALSE(FTargetPickerAccess::OpenTargetMenu().IsValid());
	EXPECT_TRUE(PendingNames().IsEmpty());
}

TEST_F(FTWEditorSelectionTargetPickerTest, ShutDownWithAPopupOpenClosesItQuietlyAndAsksNoMore)
{
	// Ann's popup opens and Ben waits behind it, so the shut-down has both an open popup and a
	// queue to clear.
	PlaceCharacter(TWSelectionTest::MakeCharacter(TEXT("Ann")));
	PlaceCharacter(TWSelectionTest::MakeCharacter(TEXT("Ben")));
	FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes();
	ASSERT_TRUE(FTargetPickerAccess::OpenTargetMenu().IsValid());
	const int32 Toasts = NewNotifications().Num();

	FTWEditorSelectionActions::CancelAllOnShutdown();
	EXPECT_FALSE(FTargetPickerAccess::OpenTargetMenu().IsValid());
	// Slate is asked as well, because a cleared pointer alone would not show that the popup has
	// left the screen.
	EXPECT_FALSE(FSlateApplication::Get().AnyMenusVisible());
	EXPECT_EQ(NewNotifications().Num(), Toasts) << "no skip toast for a popup that shut-down closed";
	EXPECT_TRUE(PendingNames().IsEmpty());
	EXPECT_FALSE(FTargetPickerAccess::HasPromptTicker());
	// A prompt ticker that had survived would open Ben's popup in these frames.
	TickFrames(2, 0.0f);
	EXPECT_FALSE(FTargetPickerAccess::OpenTargetMenu().IsValid());
	// Both ways to a popup are tried: the queue's own step, and the action on the two characters,
	// which are still selected and have no Physics Asset.
	FTWEditorSelectionActions::ShowNextTargetPrompt();
	FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes();
	EXPECT_FALSE(FTargetPickerAccess::OpenTargetMenu().IsValid()) << "no popup opens after shut-down";
}
