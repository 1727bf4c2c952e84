/*
 * Covers how Python commands report their outcome: the returned success flag, the result text and
 * the log entries by type. Commands go to the one interpreter of the test executable, so variables
 * set in the console scope outlast the command that set them. The tests use this to look at the
 * state afterwards with EvaluatePython, which gives the repr() of a value as text. Script files
 * are written to a scratch folder first.
 */
#include "HAL/IConsoleManager.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"
#include "PythonTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// Returns the path even when saving fails; the failure is recorded and the test goes on.
FString WriteScript(const FString& Name, const FString& Text)
{
	const FString File = FPaths::Combine(TEXT(TW_PYTHON_TEST_SCRATCH_DIR), Name);
	EXPECT_TRUE(FFileHelper::SaveStringToFile(Text, *File));
	return File;
}

// Type and text must match in the same entry, so the right text logged under another type does not
// count.
bool OutputContains(const FPythonCommandEx& Command, EPythonLogOutputType Type, const FString& Text)
{
	return Command.LogOutput.ContainsByPredicate([&](const FPythonLogOutputEntry& Entry)
												 { return Entry.Type == Type && Entry.Output.Contains(Text); });
}
} // namespace

TEST(PythonInterpreter, IsIsolatedFromTheUsersEnvironmentAndRunsTheSystemPython)
{
	EXPECT_EQ(EvaluatePython(TEXT("__import__('sys').flags.isolated")), TEXT("1"));
	// A string's repr() includes its quotes, hence the single quotes around the expected path.
	EXPECT_EQ(EvaluatePython(TEXT("__import__('sys').prefix")), TEXT("'" TW_PYTHON_HOME "'"));
	EXPECT_EQ(EvaluatePython(TEXT("any('pyenv' in p or 'site-packages' in p for p in __import__('sys').path)")), TEXT("False"));
	EXPECT_EQ(EvaluatePython(TEXT("__import__('sys').flags.utf8_mode")), TEXT("1"));
}

TEST(PythonCommand, SuccessFollowsTheScriptsExceptionsAndExitCodes)
{
	struct FCase
	{
		const TCHAR* Command;
		bool bSuccess;
		const TCHAR* ResultText; // in CommandResult
	};
	// ExecuteFile takes script text as well as a file name with arguments, so the last row is
	// looked up as a file while the others run as code. sys.exit() without a code counts as
	// success, like code 0.
	const FCase Cases[] = {
		{TEXT("x = 1\ny = x + 1"), true, TEXT("")},
		{TEXT("import sys\nsys.exit(0)"), true, TEXT("")},
		{TEXT("import sys\nsys.exit()"), true, TEXT("")},
		{TEXT("import sys\nsys.exit(3)"), false, TEXT("The script exited with code 3.")},
		{TEXT("raise ValueError('broken on purpose')"), false, TEXT("ValueError: broken on purpose")},
		{TEXT("def f(:\n  pass"), false, TEXT("SyntaxError")},
		{TEXT("NoSuchFile.py --flag"), false, TEXT("Could not find the Python file 'NoSuchFile.py'.")},
	};
	for (const FCase& Case : Cases)
	{
		const FPythonCommandEx Result = RunPython(Case.Command, EPythonCommandExecutionMode::ExecuteFile);
		// RunPython drops the returned flag, so the command runs a second time, in the record's
		// default mode, to get it. Rows must therefore give the same outcome when repeated.
		FPythonCommandEx Again;
		Again.Command = Case.Command;
		EXPECT_EQ(IPythonScriptPlugin::Get()->ExecPythonCommandEx(Again), Case.bSuccess) << Case.Command;
		// Success rows have an empty text and skip this check.
		if (*Case.ResultText)
		{
			EXPECT_TRUE(Result.CommandResult.Contains(Case.ResultText)) << Case.Command << " gave " << *Result.CommandResult;
		}
	}
	// The interpreter goes on after every failure.
	EXPECT_EQ(EvaluatePython(TEXT("6 * 7")), TEXT("42"));
}

TEST(PythonCommand, AFileRunsInItsOwnScopeWithItsArgumentsAndItsOutputIsCaptured)
{
	// A single-escaped \n ends a line of the script; the doubled one reaches Python as an escape
	// inside its string.
	const FString File = WriteScript(TEXT("TWPythonArgs.py"), TEXT("import sys, unreal\n"
																   "print('args', sys.argv[1:])\n"
																   "unreal.log_warning('careful')\n"
																   "sys.stderr.write('to stderr\\n')\n"
																   "file_local = 1\n"));
	// Quotes group words: the tail gives two arguments, 'one' and 'two words'.
	const FPythonCommandEx Result = RunPython(File + TEXT(" one \"two words\""), EPythonCommandExecutionMode::ExecuteFile);
	EXPECT_TRUE(OutputContains(Result, EPythonLogOutputType::Info, TEXT("args ['one', 'two words']")));
	EXPECT_TRUE(OutputContains(Result, EPythonLogOutputType::Warning, TEXT("careful")));
	EXPECT_TRUE(OutputContains(Result, EPythonLogOutputType::Error, TEXT("to stderr")));
	// The expression is evaluated in the console scope, where a variable of the file must not show
	// up.
	EXPECT_EQ(EvaluatePython(TEXT("'file_local' in globals()")), TEXT("False"));
}

TEST(PythonCommand, ThePyConsoleCommandRunsStatementsInTheConsoleScope)
{
	FOutputDeviceCapture Output;
	ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("py answer = 6 * 7"), Output, nullptr));
	// The variable set by the console line is still there for a separate command, with 6 * 7 = 42.
	EXPECT_EQ(EvaluatePython(TEXT("answer")), TEXT("42"));
}
