/*
 * Drives a UInteractiveToolsContext with made-up mouse and wheel events and checks what reaches
 * the tool, mainly by comparing the shared log of UTestInputTool with an expected sequence. The
 * fixture creates the context, registers one builder under the name "Test" and shuts everything
 * down afterwards. Most tests set flags on the builder, call Start, post events to the input
 * router and compare the log. The flags must be set before Start, because the builder copies them
 * while building the tool.
 */
#include "BaseBehaviors/ClickDragBehavior.h"
#include "BaseBehaviors/SingleClickBehavior.h"
#include "InputToolTestTypes.h"
#include "InteractiveToolsContext.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Names the phase of a mouse event, from which MouseAt works out the state of the left button.
enum class EMouse : uint8
{
	Press,
	Drag,
	Release,
	Move,
};

FInputDeviceState MouseAt(EMouse Kind, double X, double Y, bool bShift = false, bool bAlt = false)
{
	FInputDeviceState Input;
	Input.InputDevice = EInputDevices::Mouse;
	Input.SetModifierKeyStates(bShift, bAlt, false, false);
	Input.Mouse.Position2D = FVector2D(X, Y);
	// The ray points straight down from a height of 100 over the same X and Y as the screen
	// position.
	Input.Mouse.WorldRay = FRay(FVector(X, Y, 100.0), FVector(0.0, 0.0, -1.0));
	// The three states are pressed, down and released. A press sets the first two, a drag only
	// down, a release only released, and a move none.
	Input.Mouse.Left.SetStates(Kind == EMouse::Press, Kind == EMouse::Press || Kind == EMouse::Drag, Kind == EMouse::Release);
	return Input;
}

FInputDeviceState WheelAt(float Delta, double X, bool bCtrl)
{
	FInputDeviceState Input = MouseAt(EMouse::Move, X, 0.0);
	// Set after MouseAt, which fills in the modifier keys with Ctrl off.
	Input.bCtrlKeyDown = bCtrl;
	Input.Mouse.WheelDelta = Delta;
	return Input;
}

class FToolsContextTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The log is static and would still hold the entries of the test before.
		UTestInputTool::Log.Reset();
		Context = NewObject<UInteractiveToolsContext>(GetTransientPackage());
		// The fixture holds the context by a plain pointer, which does not protect it from garbage
		// collection; the root set does until TearDown.
		Context->AddToRoot();
		// One object serves as both the queries and the transactions API. It is a member of the
		// fixture and so outlives the Shutdown call in TearDown.
		Context->Initialize(&APIs, &APIs);
		Builder = NewObject<UTestInputToolBuilder>(Context);
		ASSERT_TRUE(Context->ToolManager->RegisterToolType(TEXT("Test"), Builder));
	}
	void TearDown() override
	{
		Context->Shutdown();
		Context->RemoveFromRoot();
	}
	UTestInputTool* Start()
	{
		EXPECT_TRUE(Context->StartTool(EToolSide::Left, TEXT("Test")));
		// Drops the entries made by starting, such as "Setup", so that a test sees only what
		// follows. Returns null if no tool became active, which the callers assert against.
		UTestInputTool::Log.Reset();
		return Cast<UTestInputTool>(Context->ToolManager->GetActiveTool(EToolSide::Left));
	}

	FTestToolsContextAPIs APIs;
	UInteractiveToolsContext* Context = nullptr;
	UTestInputToolBuilder* Builder = nullptr;
};
} // namespace

TEST_F(FToolsContextTest, DragSequenceReachesTheToolWithModifiersAndEndsAtRelease)
{
	ASSERT_NE(Start(), nullptr);
	UInputRouter* Router = Context->InputRouter;
	EXPECT_TRUE(Router->PostInputEvent(MouseAt(EMouse::Press, 10, 20)));
	EXPECT_TRUE(Router->HasActiveMouseCapture());
	EXPECT_TRUE(Router->PostInputEvent(MouseAt(EMouse::Drag, 12, 20)));
	EXPECT_TRUE(Router->PostInputEvent(MouseAt(EMouse::Drag, 14, 21, /*bShift*/ true)));
	EXPECT_TRUE(Router->PostInputEvent(MouseAt(EMouse::Release, 15, 22, true)));
	EXPECT_FALSE(Router->HasActiveMouseCapture());
	// The modifier state is reported before each press, drag and release, so every position entry
	// has a modifier entry in front of it. Shift goes down with the second drag, and from there on
	// the state is "on".
	const TArray<FString> Expected = {TEXT("Modifier 1 off"), TEXT("Press 10,20"),	 TEXT("Modifier 1 off"),
									  TEXT("Drag 12,20"),	  TEXT("Modifier 1 on"), TEXT("Drag 14,21"),
									  TEXT("Modifier 1 on"),  TEXT("Release 15,22")};
	EXPECT_EQ(UTestInputTool::Log, Expected);
	EXPECT_GT(APIs.Invalidations, 0);
}

TEST_F(FToolsContextTest, PressesTheBehavioursRefuseAreNotCaptured)
{
	struct FCase
	{
		const TCHAR* Name;
		FInputDeviceState Input;
	};
	// X = 2000 lies beyond the tool's default limit of 1000, and Alt is refused by the check that
	// Setup gives the drag behaviour. The last two inputs lack the press that a capture has to
	// begin with.
	const FCase Cases[] = {
		{TEXT("the target is not hit"), MouseAt(EMouse::Press, 2000, 0)},
		{TEXT("the modifier check refuses (Alt)"), MouseAt(EMouse::Press, 10, 0, false, true)},
		{TEXT("a move is no press"), MouseAt(EMouse::Move, 10, 0)},
		{TEXT("a drag without a press"), MouseAt(EMouse::Drag, 10, 0)},
	};
	ASSERT_NE(Start(), nullptr);
	for (const FCase& Case : Cases)
	{
		EXPECT_FALSE(Context->InputRouter->PostInputEvent(Case.Input)) << Case.Name;
		EXPECT_FALSE(Context->InputRouter->HasActiveMouseCapture()) << Case.Name;
	}
	EXPECT_EQ(UTestInputTool::Log, TArray<FString>());
}

TEST_F(FToolsContextTest, CaptureGoesToTheHighestPriorityThenToTheNearestHit)
{
	// Two tools' worth of behaviours in one router: a click-drag on each of two targets.
	struct FCase
	{
		// A lower number means a higher priority: 50 wins over 100, and 40 over 50.
		int PriorityA, PriorityB;
		double HitLimitA, HitLimitB; // both hit at X = 10; depth is X, so equal unless the priority decides
		const TCHAR* Winner;
	};
	const FCase Cases[] = {
		{100, 100, 1000, 1000, TEXT("A")}, // equal priority and depth: the first registered
		{100, 50, 1000, 1000, TEXT("B")},
		{40, 50, 1000, 1000, TEXT("A")},
		{100, 100, 5, 1000, TEXT("B")}, // A is not hit
	};
	for (const FCase& Case : Cases)
	{
		// A router of its own for each case, apart from the one in the context. The tools are
		// created directly and not started, so Setup does not run and the drag added below is
		// their only behaviour.
		UInputRouter* Router = NewObject<UInputRouter>(GetTransientPackage());
		UTestInputTool* A = NewObject<UTestInputTool>(Router);
		UTestInputTool* B = NewObject<UTestInputTool>(Router);
		A->Label = FString(TEXT("A"));
		B->Label = FString(TEXT("B"));
		A->HitLimitX = Case.HitLimitA;
		B->HitLimitX = Case.HitLimitB;
		// A is registered first, which is what decides the case of equal priority and equal depth.
		for (UTestInputTool* Tool : {A, B})
		{
			UClickDragInputBehavior* Drag = NewObject<UClickDragInputBehavior>(Tool);
			Drag->Initialize(Tool);
			Drag->SetDefaultPriority(FInputCapturePriority(Tool == A ? Case.PriorityA : Case.PriorityB));
			Tool->AddInputBehavior(Drag);
			Router->RegisterSource(Tool);
		}
		UTestInputTool::Log.Reset();
		Router->PostInputEvent(MouseAt(EMouse::Press, 10, 0));
		Router->PostInputEvent(MouseAt(EMouse::Release, 10, 0));
		const FString Winner = Case.Winner;
		// Press and release must both come from the winner, with nothing from the other tool.
		// There are no modifier entries, because these drag behaviours have no modifier
		// registered.
		EXPECT_EQ(UTestInputTool::Log, TArray<FString>({Winner + TEXT("Press 10,0"),
														Winner + TEXT("Release 10,0")}))
			<< Case.PriorityA << " " << Case.PriorityB;
		Router->Shutdown();
	}
}

TEST_F(FToolsContextTest, ClickFiresOnReleaseOverTheTargetOnly)
{
	struct FCase
	{
		double ReleaseX;
		bool bHitTestOnRelease;
		const TCHAR* Expected; // empty: no click
	};
	const FCase Cases[] = {
		{15, true, TEXT("Click 15,0")},
		{2000, true, TEXT("")},
		{2000, false, TEXT("Click 2000,0")},
	};
	Builder->bClick = true;
	UTestInputTool* Tool = Start();
	ASSERT_NE(Tool, nullptr);
	// Setup adds the click first and the drag after it, and hover and wheel are off, so the last
	// behaviour is the drag.
	Tool->RemoveInputBehavior(Tool->GetInputBehaviors()->GetBehaviors().Last().Behavior); // keep the click only
	// Registers the tool anew after the removal, so that the router works with the reduced set of
	// behaviours.
	Context->InputRouter->DeregisterSource(Tool);
	Context->InputRouter->RegisterSource(Tool);
	USingleClickInputBehavior* Click = Cast<USingleClickInputBehavior>(Tool->GetInputBehaviors()->GetBehaviors()[0].Behavior);
	ASSERT_NE(Click, nullptr);
	for (const FCase& Case : Cases)
	{
		// With the test on, a release at X = 2000 misses the limit of 1000 and gives no click.
		// With it off, the same release clicks.
		Click->HitTestOnRelease = Case.bHitTestOnRelease;
		UTestInputTool::Log.Reset();
		EXPECT_TRUE(Context->InputRouter->PostInputEvent(MouseAt(EMouse::Press, 10, 0)));
		// The release counts as handled even when no click results, because the behaviour captured
		// the press.
		EXPECT_TRUE(Context->InputRouter->PostInputEvent(MouseAt(EMouse::Release, Case.ReleaseX, 0)));
		// An empty Expected has to become an empty array, not an array that holds one empty
		// string.
		const TArray<FString> Expected = FString(Case.Expected).IsEmpty() ? TArray<FString>() : TArray<FString>({Case.Expected});
		EXPECT_EQ(UTestInputTool::Log, Expected) << Case.ReleaseX;
	}
}

TEST_F(FToolsContextTest, HoverBeginsUpdatesAndEndsWhenTheTargetIsLeftOrAButtonIsPressed)
{
	Builder->bHover = true;
	UTestInputTool* Tool = Start();
	ASSERT_NE(Tool, nullptr);
	UInputRouter* Router = Context->InputRouter;
	Router->PostHoverInputEvent(MouseAt(EMouse::Move, 5, 1));
	Router->PostHoverInputEvent(MouseAt(EMouse::Move, 6, 1));
	Router->PostHoverInputEvent(MouseAt(EMouse::Move, 3000, 1)); // off the target: the update ends the hover
	Router->PostHoverInputEvent(MouseAt(EMouse::Move, 7, 1));
	Router->PostInputEvent(MouseAt(EMouse::Press, 8, 1)); // a press ends the hover, then starts the drag
	Router->PostHoverInputEvent(MouseAt(EMouse::Move, 9, 1)); // ignored while the drag holds the mouse
	// The event that begins a hover gives no update of its own, so "Hover 5,1" is missing. At X =
	// 3000 the update is still logged, then returns false, and the hover ends. After the press at
	// 8,1 nothing more may appear, although the mouse moves again.
	const TArray<FString> Expected = {TEXT("HoverBegin 5,1"), TEXT("Hover 6,1"),	  TEXT("Hover 3000,1"),
									  TEXT("HoverEnd"),		  TEXT("HoverBegin 7,1"), TEXT("HoverEnd"),
									  TEXT("Modifier 1 off"), TEXT("Press 8,1")};
	EXPECT_EQ(UTestInputTool::Log, Expected);
}

TEST_F(FToolsContextTest, WheelStepsByTheSignOfTheDeltaAndNeverKeepsTheCapture)
{
	Builder->bWheel = true;
	ASSERT_NE(Start(), nullptr);
	UInputRouter* Router = Context->InputRouter;
	// The wheel event is handled, but unlike a press it leaves no capture behind.
	EXPECT_TRUE(Router->PostInputEvent(WheelAt(1.0f, 4, true)));
	EXPECT_FALSE(Router->HasActiveMouseCapture());
	// A delta of -2 gives a single "WheelDown": only the sign counts, not the size.
	EXPECT_TRUE(Router->PostInputEvent(WheelAt(-2.0f, 4, true)));
	EXPECT_FALSE(Router->PostInputEvent(WheelAt(1.0f, 4, false))); // Ctrl is required
	// A delta of zero has no direction and is refused even with Ctrl held.
	EXPECT_FALSE(Router->PostInputEvent(WheelAt(0.0f, 4, true)));
	EXPECT_EQ(UTestInputTool::Log, TArray<FString>({TEXT("WheelUp 4,0"), TEXT("WheelDown 4,0")}));
}

TEST_F(FToolsContextTest, EndingTheToolMidDragTerminatesTheDragBeforeShutdownAndRoutesNothingAfter)
{
	ASSERT_NE(Start(), nullptr);
	Context->InputRouter->PostInputEvent(MouseAt(EMouse::Press, 1, 1));
	Context->EndTool(EToolSide::Left, EToolShutdownType::Cancel);
	EXPECT_FALSE(Context->InputRouter->HasActiveMouseCapture());
	// The same press that was captured before now finds no behaviour, since the tool's behaviours
	// left the router with it.
	EXPECT_FALSE(Context->InputRouter->PostInputEvent(MouseAt(EMouse::Press, 1, 1)));
	// The drag ends with "Terminate" and not with a release, and does so before the shutdown,
	// while the tool can still react.
	EXPECT_EQ(UTestInputTool::Log, TArray<FString>({TEXT("Modifier 1 off"), TEXT("Press 1,1"), TEXT("Terminate"),
													TEXT("Shutdown Cancel")}));
}

TEST_F(FToolsContextTest, ShutdownTypesFollowTheToolsAcceptStep)
{
	struct FCase
	{
		bool bHasAccept, bCanAccept;
		bool bEndByStartingAnother; // else EndTool with Requested
		EToolShutdownType Requested;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{true, true, false, EToolShutdownType::Accept, TEXT("Shutdown Accept")},
		{true, true, false, EToolShutdownType::Cancel, TEXT("Shutdown Cancel")},
		{false, false, false, EToolShutdownType::Completed, TEXT("Shutdown Completed")},
		{true, true, true, EToolShutdownType::Accept, TEXT("Shutdown Accept")},	 // switching accepts when it can
		{true, false, true, EToolShutdownType::Accept, TEXT("Shutdown Cancel")}, // and cancels when it cannot
		{false, true, true, EToolShutdownType::Accept, TEXT("Shutdown Cancel")}, // no accept step: cancel
	};
	for (const FCase& Case : Cases)
	{
		// Must come before Start, as the tool receives its flags when it is built.
		Builder->bHasAccept = Case.bHasAccept;
		Builder->bCanAccept = Case.bCanAccept;
		UTestInputTool* Tool = Start();
		ASSERT_NE(Tool, nullptr);
		// Accepting needs both an accept step and the tool's consent, whereas completing is open
		// only to tools without an accept step.
		EXPECT_EQ(Context->CanAcceptActiveTool(EToolSide::Left), Case.bHasAccept && Case.bCanAccept);
		EXPECT_EQ(Context->CanCompleteActiveTool(EToolSide::Left), !Case.bHasAccept);
		// Starting the same type again replaces the running tool. Its shutdown is logged first and
		// the "Setup" of the new tool after it, which is why only the first entry is compared
		// below.
		if (Case.bEndByStartingAnother)
			EXPECT_TRUE(Context->StartTool(EToolSide::Left, TEXT("Test")));
		else
			Context->EndTool(EToolSide::Left, Case.Requested);
		ASSERT_GE(UTestInputTool::Log.Num(), 1);
		EXPECT_EQ(UTestInputTool::Log[0], Case.Expected);
		// After a switch the second tool is still running. Ending it lets the next case start with
		// no active tool.
		Context->EndTool(EToolSide::Left, EToolShutdownType::Cancel);
	}
}

TEST_F(FToolsContextTest, ToolStartsOnlyThroughARegisteredTypeWhoseBuilderAgrees)
{
	UInteractiveToolManager* Manager = Context->ToolManager;
	int32 Started = 0, Ended = 0;
	// The lambdas hold the counters by reference, so the tool has to end while this function still
	// runs. UnregisterToolType sees to that below.
	Manager->OnToolStarted.AddLambda([&](UInteractiveToolManager*, UInteractiveTool*) { ++Started; });
	Manager->OnToolEnded.AddLambda([&](UInteractiveToolManager*, UInteractiveTool*) { ++Ended; });

	// A name can be registered once. The first builder stays in place, as the later starts still
	// follow its bAllowBuild.
	EXPECT_FALSE(Manager->RegisterToolType(TEXT("Test"), NewObject<UTestInputToolBuilder>(Context)));
	EXPECT_FALSE(Context->StartTool(EToolSide::Left, TEXT("Unknown")));
	Builder->bAllowBuild = false;
	EXPECT_FALSE(Context->CanStartTool(EToolSide::Left, TEXT("Test")));
	EXPECT_FALSE(Context->StartTool(EToolSide::Left, TEXT("Test")));
	Builder->bAllowBuild = true;
	EXPECT_TRUE(Context->CanStartTool(EToolSide::Left, TEXT("Test")));
	EXPECT_TRUE(Context->StartTool(EToolSide::Left, TEXT("Test")));
	EXPECT_TRUE(Context->IsToolActive(EToolSide::Left, TEXT("Test")));
	UInteractiveTool* Tool = Manager->GetActiveTool(EToolSide::Left);
	ASSERT_NE(Tool, nullptr);
	EXPECT_EQ(Tool->GetToolManager(), Manager);
	Manager->Tick(0.5f);
	// Removing a type ends its running tool by Cancel, even though this tool would have been able
	// to accept.
	Manager->UnregisterToolType(TEXT("Test"));
	EXPECT_FALSE(Context->HasActiveTool(EToolSide::Left));
	EXPECT_EQ(Context->GetActiveToolName(EToolSide::Left), FString());
	EXPECT_EQ(Started, 1);
	EXPECT_EQ(Ended, 1);
	// Start is not used here, so "Setup" is still in the log. It appears once, which shows that
	// the refused starts set up no tool.
	EXPECT_EQ(UTestInputTool::Log, TArray<FString>({TEXT("Setup"), TEXT("Tick 0.50"), TEXT("Shutdown Cancel")}));
}

TEST_F(FToolsContextTest, PanelEditsOfAPropertySetReachTheToolAndDisabledSetsAreHidden)
{
	UTestInputTool* Tool = Start();
	ASSERT_NE(Tool, nullptr);
	UTestToolProperties* Extra = NewObject<UTestToolProperties>(Tool);
	int32 SetsChanged = 0;
	// Bound after Start, so the set that the tool adds in its own Setup is not counted.
	Tool->OnPropertySetsModified.AddLambda([&] { ++SetsChanged; });
	Tool->AddToolPropertySource(Extra);
	// Adding the same set twice has no effect: the list below holds it once, after the set from
	// Setup.
	Tool->AddToolPropertySource(Extra);
	EXPECT_EQ(Tool->GetToolProperties(), TArray<UObject*>({Tool->Properties.Get(), Extra}));

	FProperty* Strength = FindFProperty<FProperty>(UTestToolProperties::StaticClass(), TEXT("Strength"));
	ASSERT_NE(Strength, nullptr);
	FPropertyChangedEvent Event(Strength);
	// Sends the notice that a panel would send after an edit. The value itself does not change, so
	// the log entry comes from the notice alone.
	Tool->Properties->PostEditChangeProperty(Event);
	EXPECT_EQ(UTestInputTool::Log, TArray<FString>({FString(TEXT("Modified ")) + Tool->Properties->GetName() + TEXT(" Strength")}));

	EXPECT_TRUE(Tool->SetToolPropertySourceEnabled(Extra, false));
	EXPECT_EQ(Tool->GetToolProperties(), TArray<UObject*>({Tool->Properties.Get()}));
	// Passing false also lists the disabled sets, so Extra is hidden but still attached.
	EXPECT_EQ(Tool->GetToolProperties(false).Num(), 2);
	EXPECT_TRUE(Tool->RemoveToolPropertySource(Extra));
	EXPECT_FALSE(Tool->RemoveToolPropertySource(Extra));
	// Counts the first add, the disabling and the first removal. The repeated add and the repeated
	// removal change nothing and are not announced.
	EXPECT_EQ(SetsChanged, 3);

	// A removed set no longer reaches the tool.
	UTestInputTool::Log.Reset();
	Extra->PostEditChangeProperty(Event);
	EXPECT_EQ(UTestInputTool::Log, TArray<FString>());
}

TEST_F(FToolsContextTest, ToolServicesReachTheTransactionsAPI)
{
	UInteractiveToolManager* Manager = Context->ToolManager;
	Manager->DisplayMessage(FText::FromString(TEXT("Hello")), EToolMessageLevel::UserWarning);
	Manager->BeginUndoTransaction(FText::FromString(TEXT("Edit")));
	// The change is handed over with its ownership. The test API keeps only the description, which
	// is what gets compared.
	Manager->EmitObjectChange(Manager, MakeUnique<FTestToolChange>(), FText::FromString(TEXT("Change")));
	Manager->EndUndoTransaction();
	EXPECT_EQ(APIs.Messages, TArray<FString>({TEXT("Hello")}));
	EXPECT_EQ(APIs.Changes, TArray<FString>({TEXT("Change")}));
	// Each begin adds one and each end takes one away, so zero means that the pair was passed on
	// in balance.
	EXPECT_EQ(APIs.OpenTransactions, 0);
}
