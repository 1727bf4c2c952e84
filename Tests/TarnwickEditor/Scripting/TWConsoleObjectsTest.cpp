/*
 * Checks the registered tw.* console variables and commands against a table: each must exist, be
 * of the stated kind and carry exactly the given help text, and each variable must read zero. The
 * objects are looked up in the global console manager, so the code that registers them must have
 * run before this test, and nothing may have changed a variable's value by then.
 */
#include "HAL/IConsoleManager.h"

#include <gtest/gtest.h>

TEST(TWConsoleObjects, VariablesStartAtZeroAndEveryObjectCarriesItsHelpWordForWord)
{
	struct FCase
	{
		const TCHAR* Name;
		// True for a variable, which holds a value; false for a command, which only runs.
		bool bIsVariable;
		const TCHAR* Help;
	};
	// A help text is split over several literals that the compiler joins with nothing in between,
	// so each piece but the last carries its own trailing space. A change to a registered help
	// text, even of one space, has to be repeated here.
	const FCase Cases[] = {
		{TEXT("tw.PaintProfile"), true,
		 TEXT("Record actual asset-preview viewport tick cadence during mouse strokes (0=off, 1=on). This is not worker CPU "
			  "timing or GPU present timing.")},
		{TEXT("tw.CoACD.MaxThreads"), true,
		 TEXT("Threads one CoACD collision solve may use, its own included. 0: automatic (up to 8 on desktop, never more than "
			  "the task workers that may run its extra threads; 2 on Android and iOS). 1: every solve on its own thread. Results "
			  "are the same for every value.")},
		{TEXT("tw.CoACD.HelperBudget"), true,
		 TEXT("Extra threads all CoACD solves running at once may borrow together. 0: one fewer than tw.CoACD.MaxThreads allows. "
			  "A solve that finds none free runs on its own thread, with the same result.")},
		{TEXT("tw.CoACD.BackgroundHelpers"), true,
		 TEXT("Windows, macOS and Linux. 0 (default): a solve's extra threads run as normal-priority tasks, which every task "
			  "worker may take. 1: they run as background-priority tasks, which only the background workers take, so the "
			  "foreground workers stay free for frame work; the automatic tw.CoACD.MaxThreads then counts only the background "
			  "workers. Android and iOS always use background priority. Results are the same for every value.")},
		{TEXT("tw.PaintReplay"), false,
		 TEXT("Developer diagnostic: synthetic real-time brush stroke in the most recently opened static asset viewport. Args: "
			  "normalized x0 y0 x1 y1 durationSeconds(1..30). Enable Paint first; Escape cancels. Uses the normal brush "
			  "transaction/input path. Enable tw.PaintProfile to record viewport tick cadence.")},
		{TEXT("tw.OpenEditor"), false,
		 TEXT("Opens the Tarnwick editor for a Static Mesh, Skeletal Mesh or Geometry Collection. Usage: tw.OpenEditor "
			  "/Game/Path/Asset[.Asset]")},
		{TEXT("tw.CloseEditor"), false,
		 TEXT("Closes a Tarnwick editor. Usage: tw.CloseEditor [ObjectPath] (default: the most recently opened one)")},
		{TEXT("tw.Editor"), false,
		 TEXT("Drives an open Tarnwick editor. Usage: tw.Editor [ObjectPath] <verb> [args]. Without a path the most recently "
			  "opened editor is used. Run tw.Editor help for the verbs.")},
		{TEXT("tw.Mode"), false, TEXT("Activates or deactivates the Tarnwick mode in the level editor. Usage: tw.Mode <on|off>")},
		{TEXT("tw.Tool"), false,
		 TEXT("Starts a Tarnwick mode tool on the selected actor. Usage: tw.Tool <Paint|Select|Fit|Auto|Bake|QA>")},
		{TEXT("tw.Screenshot"), false,
		 TEXT("Writes a PNG of a Tarnwick editor's window after a few frames. Usage: tw.Screenshot <File.png> [ObjectPath] "
			  "[frames=N (default 2)] [tab] (tab: the editor's own tab content only)")},
	};
	for (const FCase& Case : Cases)
	{
		// FindConsoleObject finds variables and commands alike, so the existence and help checks
		// are the same for both kinds.
		IConsoleObject* Object = IConsoleManager::Get().FindConsoleObject(Case.Name);
		ASSERT_NE(Object, nullptr) << Case.Name;
		// EXPECT_STREQ compares the characters; EXPECT_EQ on two pointers would compare only their
		// addresses.
		EXPECT_STREQ(Object->GetHelp(), Case.Help) << Case.Name;
		if (Case.bIsVariable)
		{
			IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Case.Name);
			ASSERT_NE(Variable, nullptr) << Case.Name;
			// Zero is the documented starting state of each variable: profiling off for
			// tw.PaintProfile, an automatic limit for tw.CoACD.MaxThreads.
			EXPECT_EQ(Variable->GetInt(), 0) << Case.Name;
		}
		else
		{
			// FindConsoleVariable returns null for a name registered as a command, which tells the
			// two kinds apart. The name itself is known to exist from the check above, so null
			// here cannot mean that it is missing.
			EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(Case.Name), nullptr) << Case.Name;
		}
	}
}
