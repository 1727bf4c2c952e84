/*
 * Exercises the console: registration, priorities between setters, typed input, commands, listings
 * and the fallback to exec handlers. A typed line goes through ProcessUserConsoleInput, which
 * finds a console object by its first word, ignoring case, and then reads it, sets it, runs it or
 * prints its help; other lines are offered to the exec handlers. Replies are collected in an
 * output device and compared whole. The manager is shared by all tests, so names registered inside
 * a test are removed again or belong to objects that remove them when they go out of scope.
 */
#include "HAL/IConsoleManager.h"
#include "Misc/CoreMisc.h"
#include "Misc/OutputDevice.h"
#include "Misc/Parse.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Collects the console's replies.
struct FReplies : FOutputDevice
{
	// One entry per Serialize call, so a help reply with a line break in it is still a single
	// entry. Verbosity and category are dropped.
	TArray<FString> Lines;
	void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName&) override { Lines.Add(V); }
};

const TCHAR* const PaintProfileHelp = TEXT("Record actual asset-preview viewport tick cadence during mouse strokes "
										   "(0=off, 1=on). This is not worker CPU timing or GPU present timing.");

// These variables are registered during static initialisation and live as long as the program, so
// a value set by one test is still there for the next.
TAutoConsoleVariable<int32> CVarTestProfile(TEXT("twtest.PaintProfile"), 0, PaintProfileHelp);
TAutoConsoleVariable<float> CVarTestScale(TEXT("twtest.Scale"), 1.5f, TEXT("A scale."));
TAutoConsoleVariable<FString> CVarTestName(TEXT("twtest.Name"), TEXT("Rock"), TEXT("A name."));
TAutoConsoleVariable<bool> CVarTestLocked(TEXT("twtest.Locked"), true, TEXT("Read only."), ECVF_ReadOnly);

// Passes a null world, which the replying command further down reports as "none".
bool ProcessLine(const TCHAR* Line, FReplies& Replies)
{
	return IConsoleManager::Get().ProcessUserConsoleInput(Line, Replies, nullptr);
}
} // namespace

TEST(IConsoleManager, StaticVariablesRegisterWithTheirDefaultsAndHelp)
{
	EXPECT_EQ(CVarTestProfile.GetValueOnGameThread(), 0);
	EXPECT_EQ(CVarTestScale.GetValueOnAnyThread(), 1.5f);
	EXPECT_EQ(CVarTestName.GetValueOnGameThread(), TEXT("Rock"));
	IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(TEXT("TWTEST.paintprofile"));
	// Comparing pointers shows that the lookup ignores case and returns the very object the static
	// variable registered.
	ASSERT_EQ(Found, CVarTestProfile.AsVariable());
	EXPECT_STREQ(Found->GetHelp(), PaintProfileHelp);
	EXPECT_EQ(Found->GetSetBy(), ECVF_SetByConstructor);
	EXPECT_TRUE(Found->IsVariableInt());
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("twtest.Missing")), nullptr);
}

TEST(IConsoleVariable, LowerPrioritySetsAreIgnoredAndOnlyAppliedSetsNotify)
{
	IConsoleVariable* Variable = IConsoleManager::Get().RegisterConsoleVariable(TEXT("twtest.Priority"), 0, TEXT("p"));
	ASSERT_NE(Variable, nullptr);
	TArray<int32> Seen;
	int32 CallbackCalls = 0;
	// The single callback and the multicast delegate are separate routes, and both have to fire
	// for each applied set.
	Variable->SetOnChangedCallback(FConsoleVariableDelegate::CreateLambda([&](IConsoleVariable*) { ++CallbackCalls; }));
	Variable->OnChangedDelegate().AddLambda([&](IConsoleVariable* Changed) { Seen.Add(Changed->GetInt()); });

	// The capture starts before the steps run, so the warnings about ignored sets land in it.
	FOutputDeviceCapture Log;
	struct FStep
	{
		const TCHAR* Value;
		EConsoleVariableFlags SetBy;
		int32 Expected;
		EConsoleVariableFlags ExpectedSetBy;
	};
	// The steps run in order on one variable, so each expected value depends on the rows above it.
	const FStep Steps[] = {
		{TEXT("3"), ECVF_SetByCode, 3, ECVF_SetByCode},
		{TEXT("4"), ECVF_SetBySystemSettingsIni, 3, ECVF_SetByCode}, // lower: ignored
		{TEXT("5"), ECVF_SetByCode, 5, ECVF_SetByCode},				 // equal: applied
		{TEXT("6"), ECVF_SetByConsole, 6, ECVF_SetByConsole},
		{TEXT("7"), ECVF_SetByCode, 6, ECVF_SetByConsole},	  // code cannot override the console
		{TEXT("6"), ECVF_SetByConsole, 6, ECVF_SetByConsole}, // same value: still notifies
	};
	for (const FStep& Step : Steps)
	{
		Variable->Set(Step.Value, Step.SetBy);
		EXPECT_EQ(Variable->GetInt(), Step.Expected) << Step.Value;
		EXPECT_EQ(Variable->GetSetBy(), Step.ExpectedSetBy) << Step.Value;
	}
	// Sets 3, 5, 6 and 6 were applied and notified; 4 and 7 came from a lower priority and left no
	// entry.
	EXPECT_EQ(Seen, (TArray<int32>{3, 5, 6, 6}));
	EXPECT_EQ(CallbackCalls, 4);
	// This warning comes from the step with 7: it names the rejected setter, the setter in force
	// and the value that stays.
	EXPECT_TRUE(Log.HasLine(TEXT("LogConsoleManager: Warning: Setting the console variable 'twtest.Priority' with "
								 "'SetByCode' was ignored as it is lower priority than the previous 'SetByConsole'. "
								 "Value remains '6'")));

	// The integer overload stores a value that also reads back as text.
	Variable->Set(12, ECVF_SetByConsole);
	EXPECT_EQ(Variable->GetString(), TEXT("12"));
	Variable->Set(TEXT("2.9"), ECVF_SetByConsole);
	EXPECT_EQ(Variable->GetInt(), 2); // integers read as atoi
	// The false drops the variable's state instead of keeping it for a later registration of the
	// same name.
	IConsoleManager::Get().UnregisterConsoleObject(Variable, false);
}

TEST(IConsoleManager, ProcessUserConsoleInputReadsSetsAndAnswers)
{
	struct FCase
	{
		const TCHAR* Input;
		bool bHandled;
		const TCHAR* Reply;
	};
	// The rows share state and run in order: the second sets 0.25 and the third reads it back with
	// Console as the last setter. A read shows the value and who set it, while a set answers with
	// the new value alone. Quotes around a value are removed, and unquoted words are kept together
	// as one value.
	const FCase Cases[] = {
		{TEXT("twtest.Scale"), true, TEXT("twtest.Scale = \"1.5\"      LastSetBy: Constructor")},
		{TEXT("  TWTEST.SCALE   0.25 "), true, TEXT("twtest.Scale = \"0.25\"")},
		{TEXT("twtest.Scale"), true, TEXT("twtest.Scale = \"0.25\"      LastSetBy: Console")},
		{TEXT("twtest.Name \"Big Rock\""), true, TEXT("twtest.Name = \"Big Rock\"")},
		{TEXT("twtest.Name Two words"), true, TEXT("twtest.Name = \"Two words\"")},
		{TEXT("twtest.Scale ?"), true, TEXT("HELP for 'twtest.Scale':\nA scale.")},
		{TEXT("twtest.Locked 0"), true, TEXT("Error: twtest.Locked is read only!")},
		{TEXT("twtest.Locked"), true, TEXT("twtest.Locked = \"true\"      LastSetBy: Constructor")},
		{TEXT("tw.NoSuchThing 1 2"), false, TEXT("Command not recognized: tw.NoSuchThing 1 2")},
		{TEXT("   "), false, TEXT("Command not recognized: ")},
	};
	for (const FCase& Case : Cases)
	{
		FReplies Replies;
		EXPECT_EQ(ProcessLine(Case.Input, Replies), Case.bHandled) << Case.Input;
		// The whole array is compared, so each line has to produce exactly one reply.
		EXPECT_EQ(Replies.Lines, TArray<FString>{Case.Reply}) << Case.Input;
	}
	EXPECT_TRUE(CVarTestLocked.GetValueOnGameThread());
	EXPECT_EQ(CVarTestName.GetValueOnGameThread(), TEXT("Two words"));
	// Puts the default back for other tests. The table set this variable with console priority, so
	// a lower one would be ignored here.
	CVarTestScale->Set(TEXT("1.5"), ECVF_SetByConsole);
}

TEST(IConsoleManager, CommandsReceiveTheWordsSplitAtBlanks)
{
	TArray<TArray<FString>> Calls;
	int32 PlainCalls = 0;
	{
		// The commands are registered only while these objects live, and the check after the block
		// relies on that. Their lambdas capture locals by reference, so the registrations must not
		// outlast those locals.
		FAutoConsoleCommand WithArgs(
			TEXT("twtest.Words"), TEXT("Splits words."),
			FConsoleCommandWithArgsDelegate::CreateLambda([&](const TArray<FString>& Args) { Calls.Add(Args); }));
		FAutoConsoleCommand Plain(TEXT("twtest.Plain"), TEXT("No arguments."),
								  FConsoleCommandDelegate::CreateLambda([&] { ++PlainCalls; }));
		FAutoConsoleCommand Replying(TEXT("twtest.Reply"), TEXT("Answers."),
									 FConsoleCommandWithWorldArgsAndOutputDeviceDelegate::CreateLambda(
										 [](const TArray<FString>& Args, UWorld* World, FOutputDevice& Ar) {
											 Ar.Logf(TEXT("%d words, world %s"), Args.Num(), World ? TEXT("set") : TEXT("none"));
										 }));

		FReplies Replies;
		// Two blanks in a row and a tab separate words just as one blank does, so three words
		// arrive and none is empty.
		EXPECT_TRUE(ProcessLine(TEXT("twtest.Words /Game/Rock.Rock  frames=3\ttab"), Replies));
		EXPECT_TRUE(ProcessLine(TEXT("twtest.words \"My Shot.png\""), Replies));
		EXPECT_TRUE(ProcessLine(TEXT("twtest.Words"), Replies));
		// A delegate without parameters still runs when words follow the name; they are dropped.
		EXPECT_TRUE(ProcessLine(TEXT("twtest.Plain ignored words"), Replies));
		EXPECT_TRUE(ProcessLine(TEXT("twtest.Reply a b"), Replies));
		// A lone question mark prints the help and does not run the command, so Calls stays at
		// three entries.
		EXPECT_TRUE(ProcessLine(TEXT("twtest.Words ?"), Replies));
		EXPECT_EQ(Replies.Lines, (TArray<FString>{TEXT("2 words, world none"), TEXT("HELP for 'twtest.Words':\nSplits words.")}));
	}
	ASSERT_EQ(Calls.Num(), 3);
	EXPECT_EQ(Calls[0], (TArray<FString>{TEXT("/Game/Rock.Rock"), TEXT("frames=3"), TEXT("tab")}));
	EXPECT_EQ(Calls[1], (TArray<FString>{TEXT("\"My"), TEXT("Shot.png\"")})); // quotes are not special
	EXPECT_EQ(Calls[2], TArray<FString>{});
	EXPECT_EQ(PlainCalls, 1);

	FReplies AfterScope;
	EXPECT_FALSE(ProcessLine(TEXT("twtest.Words a"), AfterScope)); // unregistered with its owner
	EXPECT_EQ(AfterScope.Lines, TArray<FString>{TEXT("Command not recognized: twtest.Words a")});
}

TEST(IConsoleManager, UnregisteredVariablesKeepTheirValueForTheNextRegistration)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	int32 Notified = 0;
	{
		// Held by pointer in its own block, so the first owner is destroyed before the name is
		// registered again.
		auto Variable = std::make_unique<TAutoConsoleVariable<int32>>(
			TEXT("twtest.Kept"), 0, TEXT("First help."),
			FConsoleVariableDelegate::CreateLambda([&Notified](IConsoleVariable*) { ++Notified; }));
		(*Variable)->Set(9, ECVF_SetByConsole);
	}
	EXPECT_EQ(Manager.FindConsoleObject(TEXT("twtest.Kept")), nullptr);
	TAutoConsoleVariable<int32> Again(TEXT("twtest.Kept"), 0, TEXT("Second help."));
	// The kept 9 wins over the new default 0, while the help text comes from the new registration.
	EXPECT_EQ(Again.GetValueOnGameThread(), 9);
	EXPECT_STREQ(Again->GetHelp(), TEXT("Second help."));
	Again->Set(10, ECVF_SetByConsole);
	EXPECT_EQ(Notified, 1) << "the first owner's callback went away with it";

	FOutputDeviceCapture Log;
	// The name differs only in case from a live integer variable, so registering it as text
	// returns null and logs why.
	EXPECT_EQ(Manager.RegisterConsoleVariable(TEXT("twtest.kept"), TEXT("text"), TEXT("other type")), nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("Console object named 'twtest.kept' already exists as another kind")));
}

TEST(IConsoleManager, ListsObjectsByPrefixWithTheirHelp)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	// Registered in neither alphabetical order nor its reverse, so the two orders checked below
	// can be told apart.
	IConsoleCommand* Zed =
		Manager.RegisterConsoleCommand(TEXT("twlist.Zed"), TEXT("Zed help."), FConsoleCommandDelegate::CreateLambda([] {}));
	IConsoleVariable* Alpha = Manager.RegisterConsoleVariable(TEXT("twlist.alpha"), 1, TEXT("Alpha help."));
	IConsoleVariable* Beta = Manager.RegisterConsoleVariable(TEXT("twlist.Beta"), 2, TEXT("Beta help."));
	const TArray<FConsoleObjectListing> Listing = Manager.ListConsoleObjects(TEXT("TWLIST."));
	ASSERT_EQ(Listing.Num(), 3);
	// The listing is sorted without regard to case: alpha, Beta, Zed. A case-sensitive sort would
	// put alpha last.
	EXPECT_EQ(Listing[0].Name, TEXT("twlist.alpha"));
	EXPECT_EQ(Listing[0].Help, TEXT("Alpha help."));
	EXPECT_FALSE(Listing[0].bIsCommand);
	EXPECT_EQ(Listing[1].Name, TEXT("twlist.Beta"));
	EXPECT_EQ(Listing[2].Name, TEXT("twlist.Zed"));
	EXPECT_TRUE(Listing[2].bIsCommand);

	TArray<FString> Visited;
	Manager.ForEachConsoleObjectThatStartsWith(
		FConsoleObjectVisitor::CreateLambda([&](const TCHAR* Name, IConsoleObject*) { Visited.Add(Name); }), TEXT("twlist."));
	// The visitor sees the objects in the order they were registered here, not in the sorted order
	// of the listing.
	EXPECT_EQ(Visited, (TArray<FString>{TEXT("twlist.Zed"), TEXT("twlist.alpha"), TEXT("twlist.Beta")}));

	Manager.UnregisterConsoleObject(Zed);
	Manager.UnregisterConsoleObject(Alpha, false);
	// Removal by name ignores case as well: this finds twlist.Beta.
	Manager.UnregisterConsoleObject(TEXT("twlist.beta"), false);
	(void)Beta;
	EXPECT_EQ(Manager.ListConsoleObjects(TEXT("twlist.")).Num(), 0);
}

namespace
{
// An exec handler that takes the lines starting with its word and keeps the rest of each as typed.
struct FWordExec : FSelfRegisteringExec
{
	TArray<FString> Taken;
	bool Exec_Runtime(UWorld*, const TCHAR* Cmd, FOutputDevice&) override
	{
		// On a match, FParse::Command moves Cmd past the word and the blanks after it, so what
		// remains is the text to keep. It matches whole words, so twtest.rawer is not taken.
		if (!FParse::Command(&Cmd, TEXT("twtest.raw")))
		{
			// Declining lets the console go on and report the line as not recognized.
			return false;
		}
		Taken.Add(Cmd);
		return true;
	}
};
} // namespace

// A line whose first word is no console object goes to the exec handlers as typed, blanks and tabs kept; a console
// object of the same name comes first; without a handler that takes it the line is not recognized.
TEST(IConsoleManager, LinesOfNoConsoleObjectGoToTheExecHandlersAsTyped)
{
	FReplies Replies;
	{
		// The base class registers the handler on construction and removes it on destruction, so
		// it takes lines only inside this block.
		FWordExec Handler;
		EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("twtest.raw print('a   b')\t# kept"), Replies, nullptr));
		EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("TWTEST.RAW"), Replies, nullptr));
		EXPECT_FALSE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("twtest.rawer x"), Replies, nullptr));
		EXPECT_EQ(Handler.Taken, (TArray<FString>{TEXT("print('a   b')\t# kept"), TEXT("")}));
	}
	EXPECT_FALSE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("twtest.raw x"), Replies, nullptr));
	// Only the two refused lines are answered by the console; the handler writes no reply for
	// those it takes.
	EXPECT_EQ(Replies.Lines, (TArray<FString>{TEXT("Command not recognized: twtest.rawer x"),
											  TEXT("Command not recognized: twtest.raw x")}));
}
