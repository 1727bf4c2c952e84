/*
 * Checks the path from a registered command set to an action that runs. FTestCommands declares two
 * commands with key chords, a command list maps commands to lambdas, and key events or direct
 * calls are then sent to the list. Command sets are global to the process, so a test has to
 * unregister what it registered. FRegisteredCommands does that for the tests that need both sets.
 */
#include "Framework/Commands/Commands.h"
#include "Framework/Commands/GenericCommands.h"
#include "Framework/Commands/UICommandList.h"
#include "Styling/AppStyle.h"

#include <gtest/gtest.h>

// UI_COMMAND takes the text namespace of its labels and descriptions from this macro, so it must
// be defined before the class.
#define LOCTEXT_NAMESPACE "TestCommands"

namespace
{
class FTestCommands : public TCommands<FTestCommands>
{
public:
	// The arguments are the context's name, its description, its parent context and the style set
	// for icons. The first and last together give the icon name TestContext.Paint in TestStyle
	// that a test checks below.
	FTestCommands()
		: TCommands<FTestCommands>(TEXT("TestContext"), NSLOCTEXT("Test", "Ctx", "Test"), TEXT("GenericCommands"),
								   TEXT("TestStyle"))
	{
	}
	virtual void RegisterCommands() override
	{
		// Shows whether a second Register builds the commands again.
		++RegisterCount;
		UI_COMMAND(Paint, "Paint", "Paint hulls", EUserInterfaceActionType::ToggleButton, FInputChord(EKeys::P));
		// Two chords: Ctrl+Shift+S is the primary one and F5 the alternate.
		UI_COMMAND(Save, "Save", "Save it", EUserInterfaceActionType::Button,
				   FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::S), FInputChord(EKeys::F5));
	}
	TSharedPtr<FUICommandInfo> Paint;
	TSharedPtr<FUICommandInfo> Save;
	// Static, so it keeps counting across tests. A test that reads it has to set it to 0 first.
	static inline int32 RegisterCount = 0;
};

// Modifier state with the left Ctrl key down and, if asked, the left Shift key too.
FModifierKeysState Ctrl(bool bShift = false)
{
	return FModifierKeysState(bShift, false, true, false, false, false, false, false, false);
}

// Registers both command sets for one test and removes them afterwards.
struct FRegisteredCommands
{
	// The generic set goes first because FTestCommands names its context as parent, and the
	// destructor removes them in reverse order. Declare this object before any command list in a
	// test, so that the lists are gone before the commands.
	FRegisteredCommands()
	{
		FGenericCommands::Register();
		FTestCommands::Register();
	}
	~FRegisteredCommands()
	{
		FTestCommands::Unregister();
		FGenericCommands::Unregister();
	}
};
} // namespace

TEST(TCommands, RegisterMakesOneInstanceAndUnregisterRemovesItsCommands)
{
	FTestCommands::RegisterCount = 0;
	EXPECT_FALSE(FTestCommands::IsRegistered());
	FTestCommands::Register();
	FTestCommands::Register();
	EXPECT_EQ(FTestCommands::RegisterCount, 1);
	ASSERT_TRUE(FTestCommands::IsRegistered());

	// A plain reference into the registered set: it keeps nothing alive and must not be used after
	// Unregister below.
	const FUICommandInfo& Paint = *FTestCommands::Get().Paint;
	EXPECT_EQ(Paint.GetCommandName(), FName(TEXT("Paint")));
	EXPECT_EQ(Paint.GetBindingContext(), FName(TEXT("TestContext")));
	EXPECT_EQ(Paint.GetLabel().ToString(), FString(TEXT("Paint")));
	EXPECT_EQ(Paint.GetDescription().ToString(), FString(TEXT("Paint hulls")));
	EXPECT_EQ(Paint.GetIcon().GetStyleSetName(), FName(TEXT("TestStyle")));
	EXPECT_EQ(Paint.GetIcon().GetStyleName(), FName(TEXT("TestContext.Paint")));
	EXPECT_EQ(Paint.GetUserInterfaceType(), EUserInterfaceActionType::ToggleButton);
	// The text shows the primary chord only, without F5.
	EXPECT_EQ(FTestCommands::Get().Save->GetInputText().ToString(), FString(TEXT("Ctrl+Shift+S")));
	EXPECT_EQ(FInputBindingManager::Get().FindCommandInContext(TEXT("TestContext"), TEXT("Save")), FTestCommands::Get().Save);

	FTestCommands::Unregister();
	EXPECT_FALSE(FTestCommands::IsRegistered());
	// The context goes along with its commands, so no empty entry is left behind.
	EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(TEXT("TestContext")).IsValid());
	FTestCommands::Unregister(); // a second call does nothing
}

TEST(FUICommandList, KeyEventsRunTheMappedCommandOfTheChord)
{
	FRegisteredCommands Registered;
	TSharedRef<FUICommandList> List = MakeShared<FUICommandList>();
	int32 Saves = 0;
	int32 Renames = 0;
	// Captured by reference, so the test can switch the command off later without mapping it
	// again.
	bool bCanSave = true;
	List->MapAction(FTestCommands::Get().Save, FExecuteAction::CreateLambda([&] { ++Saves; }),
					FCanExecuteAction::CreateLambda([&] { return bCanSave; }));
	List->MapAction(FGenericCommands::Get().Rename, FExecuteAction::CreateLambda([&] { ++Renames; }));

	// Saves and Renames are running totals after the event, not changes, so the rows depend on
	// their order. F5, for example, expects 2 because Ctrl+Shift+S has already saved once.
	struct FCase
	{
		FKeyEvent Event;
		bool bHandled;
		int32 Saves;
		int32 Renames;
	};
	const FCase Cases[] = {
		{FKeyEvent(EKeys::S, Ctrl(true)), true, 1, 0},
		{FKeyEvent(EKeys::S, Ctrl()), false, 1, 0},							// modifiers must match exactly
		{FKeyEvent(EKeys::F5, FModifierKeysState()), true, 2, 0},			// alternate chord
		{FKeyEvent(EKeys::F2, FModifierKeysState()), true, 2, 1},			// generic command
		{FKeyEvent(EKeys::F2, FModifierKeysState(), 0, true), false, 2, 1}, // repeats are off by default
		{FKeyEvent(EKeys::P, FModifierKeysState()), false, 2, 1},			// command not mapped in this list
		{FKeyEvent(EKeys::LeftControl, Ctrl()), false, 2, 1},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(List->ProcessCommandBindings(Case.Event), Case.bHandled) << *Case.Event.GetKey().ToString();
		EXPECT_EQ(Saves, Case.Saves);
		EXPECT_EQ(Renames, Case.Renames);
	}
	// The chord still matches, but an action that may not run leaves the event unhandled and the
	// count at 2.
	bCanSave = false;
	EXPECT_FALSE(List->ProcessCommandBindings(FKeyEvent(EKeys::F5, FModifierKeysState())));
	EXPECT_EQ(Saves, 2);
}

TEST(FUICommandList, AppendedListsAnswerAfterTheOwnAndAreHeldWeakly)
{
	FRegisteredCommands Registered;
	TSharedRef<FUICommandList> Editor = MakeShared<FUICommandList>();
	TSharedPtr<FUICommandList> Tool = MakeShared<FUICommandList>();
	bool bChecked = true;
	int32 Paints = 0;
	// The unbound FCanExecuteAction sets no condition, so the action may run.
	Tool->MapAction(FTestCommands::Get().Paint, FExecuteAction::CreateLambda([&] { ++Paints; }), FCanExecuteAction(),
					FIsActionChecked::CreateLambda([&] { return bChecked; }));
	// Appended twice on purpose: the count below must still rise by one for each call, so
	// TryExecuteAction and the P key together give 2.
	Editor->Append(Tool.ToSharedRef());
	Editor->Append(Tool.ToSharedRef());
	Tool->Append(Editor); // would make a cycle: refused

	const TSharedRef<const FUICommandInfo> Paint = FTestCommands::Get().Paint.ToSharedRef();
	EXPECT_TRUE(Editor->IsActionMapped(Paint));
	EXPECT_TRUE(Editor->IsChecked(Paint));
	EXPECT_TRUE(Editor->TryExecuteAction(Paint));
	EXPECT_TRUE(Editor->ProcessCommandBindings(EKeys::P, FModifierKeysState(), false));
	EXPECT_EQ(Paints, 2);

	// The editor's own mapping wins over the appended one.
	int32 EditorPaints = 0;
	Editor->MapAction(FTestCommands::Get().Paint, FExecuteAction::CreateLambda([&] { ++EditorPaints; }));
	EXPECT_TRUE(Editor->ExecuteAction(Paint));
	EXPECT_EQ(EditorPaints, 1);
	// Without this the editor's own mapping would go on answering, and the checks after Tool.Reset
	// would prove nothing.
	Editor->UnmapAction(FTestCommands::Get().Paint);

	// Drops the last strong reference to the tool's list. The editor holds it weakly, so the
	// command is no longer mapped there.
	Tool.Reset();
	EXPECT_FALSE(Editor->IsActionMapped(Paint));
	EXPECT_FALSE(Editor->CanExecuteAction(Paint));
	EXPECT_FALSE(Editor->ExecuteAction(Paint));
}

TEST(FGenericCommands, UseTheApplicationStyleAndTheUsualShortcuts)
{
	FRegisteredCommands Registered;
	EXPECT_EQ(FGenericCommands::Get().GetStyleSetName(), FAppStyle::GetAppStyleSetName());
	EXPECT_EQ(FGenericCommands::Get().Rename->GetActiveChord(EMultipleKeyBindingIndex::Primary), FInputChord(EKeys::F2));
	EXPECT_EQ(FGenericCommands::Get().Delete->GetActiveChord(EMultipleKeyBindingIndex::Primary), FInputChord(EKeys::Delete));
	EXPECT_EQ(FGenericCommands::Get().Undo->GetActiveChord(EMultipleKeyBindingIndex::Primary),
			  FInputChord(EModifierKey::Control, EKeys::Z));
}

#undef LOCTEXT_NAMESPACE
