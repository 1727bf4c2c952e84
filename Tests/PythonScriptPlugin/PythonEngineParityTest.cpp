#include "Containers/Ticker.h"
#include "Engine/StaticMesh.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Import/StaticMeshSourceReader.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"
#include "PythonTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
bool ParityOutputHas(const FPythonCommandEx& Command, EPythonLogOutputType Type, const FString& Text)
{
	return Command.LogOutput.ContainsByPredicate([&](const FPythonLogOutputEntry& Entry)
												 { return Entry.Type == Type && Entry.Output.Contains(Text); });
}

FString WriteParityScript(const FString& RelativeName, const FString& Text)
{
	const FString File = FPaths::Combine(TEXT(TW_PYTHON_TEST_SCRATCH_DIR), RelativeName);
	EXPECT_TRUE(FFileHelper::SaveStringToFile(Text, *File));
	return File;
}
} // namespace

// What scripts written for the engine's Python rely on, one expression each, with the value the engine gives.
TEST(PythonEngineParity, TheEditorScriptingApiAnswersAsTheEnginesDoes)
{
	FString Error;
	ASSERT_NE(FStaticMeshSourceReader::ImportStaticMesh(TEXT(TW_CONTENT_DIR "/SampleMeshes/Crate.obj"),
														TEXT("/Game/PythonParity/Crate"), Error),
			  nullptr)
		<< *Error;
	ASSERT_TRUE(RunPython(TEXT("import unreal")).CommandResult.IsEmpty());
	struct FCase
	{
		const TCHAR* Expression;
		const char* Expected; // repr()
	};
	const FCase Cases[] = {
		// A missing asset is None, not an exception.
		{TEXT("unreal.load_asset('/Game/NoSuchFolder/NoSuchMesh') is None"), "True"},
		{TEXT("unreal.EditorAssetLibrary.load_asset('/Game/NoSuchFolder/NoSuchMesh') is None"), "True"},
		{TEXT("unreal.load_asset('not a path') is None"), "True"},
		{TEXT("unreal.EditorAssetLibrary.does_asset_exist('/Game/PythonParity/Crate')"), "True"},
		{TEXT("unreal.EditorAssetLibrary.does_asset_exist('/Game/PythonParity/Crate.Crate')"), "True"},
		{TEXT("unreal.EditorAssetLibrary.does_asset_exist('/Game/NoSuchFolder/NoSuchMesh')"), "False"},
		{TEXT("unreal.EditorAssetLibrary.does_asset_exist('not a path')"), "False"},
		// Classes of objects and of types.
		{TEXT("unreal.load_asset('/Game/PythonParity/Crate').get_class() == unreal.StaticMesh.static_class()"), "True"},
		{TEXT("unreal.StaticMesh.static_class().get_name()"), "'StaticMesh'"},
		{TEXT("unreal.load_asset('/Game/PythonParity/Crate').get_class() == unreal.TWCollisionRecipe.static_class()"),
		 "False"},
		// Enum values print by name.
		{TEXT("str(unreal.TWHullType.BOX)"), "'TWHullType.BOX'"},
		{TEXT("'%s' % unreal.TWHullType.BOX"), "'TWHullType.BOX'"},
		{TEXT("f'{unreal.TWHullType.CONVEX}'"), "'TWHullType.CONVEX'"},
		{TEXT("unreal.TWHullType.BOX == 1"), "True"},
		// The project's folders.
		{TEXT("unreal.Paths.project_saved_dir() == unreal.Paths.project_dir() + 'Saved/'"), "True"},
		{TEXT("unreal.Paths.project_content_dir() == unreal.Paths.project_dir() + 'Content/'"), "True"},
		// The subsystems the editor has.
		{TEXT("type(unreal.get_editor_subsystem(unreal.AssetEditorSubsystem)).__name__"), "'AssetEditorSubsystem'"},
		{TEXT("unreal.get_editor_subsystem(unreal.AssetEditorSubsystem) == "
			  "unreal.get_editor_subsystem(unreal.AssetEditorSubsystem)"),
		 "True"},
		{TEXT("unreal.get_editor_subsystem(unreal.StaticMesh) is None"), "True"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(EvaluatePython(Case.Expression), Case.Expected) << Case.Expression;
	}
	// The engine's warning goes with the None.
	const FPythonCommandEx Missing = RunPython(TEXT("unreal.load_asset('/Game/NoSuchFolder/NoSuchMesh')"));
	EXPECT_TRUE(ParityOutputHas(Missing, EPythonLogOutputType::Warning,
						  TEXT("Failed to find object 'Object /Game/NoSuchFolder/NoSuchMesh.NoSuchMesh'")));
}

// A slow task in a with block: its frames advance, it can make its dialog and it ends with the block.
TEST(PythonEngineParity, AScopedSlowTaskRunsItsFramesInsideAWithBlock)
{
	const FPythonCommandEx Result = RunPython(TEXT("import unreal\n"
												   "done = 0\n"
												   "with unreal.ScopedSlowTask(3, 'Working') as task:\n"
												   "    task.make_dialog(True)\n"
												   "    for step in range(3):\n"
												   "        if task.should_cancel():\n"
												   "            break\n"
												   "        task.enter_progress_frame(1, 'step %d' % step)\n"
												   "        done += 1\n"
												   "print('done', done)\n"),
											  EPythonCommandExecutionMode::ExecuteFile);
	EXPECT_TRUE(Result.CommandResult.IsEmpty()) << *Result.CommandResult;
	EXPECT_TRUE(ParityOutputHas(Result, EPythonLogOutputType::Info, TEXT("done 3")));
}

// A tick callback runs once a frame with the frame's time until it unregisters itself; one that raises is logged and
// keeps ticking; unregistering an unknown handle does nothing.
TEST(PythonEngineParity, TickCallbacksRunEachFrameUntilTheyUnregister)
{
	const FPythonCommandEx Register =
		RunPython(TEXT("import unreal\n"
					   "ticks = []\n"
					   "def on_tick(delta):\n"
					   "    ticks.append(delta)\n"
					   "    if len(ticks) == 3:\n"
					   "        unreal.unregister_slate_post_tick_callback(handle)\n"
					   "handle = unreal.register_slate_post_tick_callback(on_tick)\n"
					   "failures = []\n"
					   "def broken(delta):\n"
					   "    failures.append(delta)\n"
					   "    raise RuntimeError('tick failed on purpose')\n"
					   "broken_handle = unreal.register_slate_post_tick_callback(broken)\n"
					   "unreal.unregister_slate_post_tick_callback(123456)\n"),
				  EPythonCommandExecutionMode::ExecuteFile);
	ASSERT_TRUE(Register.CommandResult.IsEmpty()) << *Register.CommandResult;
	EXPECT_EQ(EvaluatePython(TEXT("ticks")), "[]") << "nothing runs before a frame";
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		FTSTicker::GetCoreTicker().Tick(0.25f);
	}
	EXPECT_EQ(EvaluatePython(TEXT("ticks")), "[0.25, 0.25, 0.25]");
	EXPECT_EQ(EvaluatePython(TEXT("len(failures)")), "5") << "a callback that raises keeps ticking";
	RunPython(TEXT("unreal.unregister_slate_post_tick_callback(broken_handle)"));
	FTSTicker::GetCoreTicker().Tick(0.25f);
	EXPECT_EQ(EvaluatePython(TEXT("len(failures)")), "5");
	EXPECT_EQ(EvaluatePython(TEXT("type(handle).__name__")), "'int'");
	const FPythonCommandEx NotCallable = RunPython(TEXT("unreal.register_slate_post_tick_callback(5)"));
	EXPECT_TRUE(NotCallable.CommandResult.Contains(TEXT("must be callable"))) << *NotCallable.CommandResult;
}

// The py console line runs as typed: blanks and tabs inside it are the statement's; sys.argv belongs to the file that
// got it; a file whose path holds blanks runs from a quoted path or, unquoted, from the first ".py" that names a file.
TEST(PythonEngineParity, ThePyLineAndFileCommandsKeepWhatWasTyped)
{
	struct FCase
	{
		const TCHAR* Line;
		const char* Text; // repr() of the variable the line sets
	};
	const FCase Cases[] = {
		{TEXT("py typed = 'a   b'"), "'a   b'"},
		{TEXT("py typed = 'tab\there'"), "'tab\\there'"},
		{TEXT("py    typed  =  'x  =  %d' % (6 * 7)"), "'x  =  42'"},
	};
	for (const FCase& Case : Cases)
	{
		FOutputDeviceCapture Output;
		EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(Case.Line, Output, nullptr)) << Case.Line;
		EXPECT_EQ(EvaluatePython(TEXT("typed")), Case.Text) << Case.Line;
	}
	IFileManager::Get().MakeDirectory(TEXT(TW_PYTHON_TEST_SCRATCH_DIR "/py client"), true);
	const FString File = WriteParityScript(TEXT("py client/args.py"), TEXT("import sys\nprint('argv', sys.argv[1:])\n"));
	const FString Quoted = FString::Printf(TEXT("\"%s\" one \"two words\""), *File);
	const FString Unquoted = FString::Printf(TEXT("%s one two"), *File);
	const FString Missing = FString(TEXT(TW_PYTHON_TEST_SCRATCH_DIR "/py client/missing.py")) + TEXT(" one");
	struct FFileCase
	{
		FString Command;
		bool bSuccess;
		FString Expected; // printed, or the command's result on failure
	};
	const FFileCase FileCases[] = {
		{Quoted, true, TEXT("argv ['one', 'two words']")},
		{Unquoted, true, TEXT("argv ['one', 'two']")},
		{Missing, false, FString::Printf(TEXT("Could not find the Python file '%s'."),
										 TEXT(TW_PYTHON_TEST_SCRATCH_DIR "/py client/missing.py"))},
	};
	for (const FFileCase& Case : FileCases)
	{
		const FPythonCommandEx Result = RunPython(Case.Command, EPythonCommandExecutionMode::ExecuteFile);
		EXPECT_EQ(Result.CommandResult.IsEmpty(), Case.bSuccess) << *Case.Command << ": " << *Result.CommandResult;
		if (Case.bSuccess)
		{
			EXPECT_TRUE(ParityOutputHas(Result, EPythonLogOutputType::Info, Case.Expected)) << *Case.Command;
		}
		else
		{
			EXPECT_EQ(Result.CommandResult, Case.Expected) << *Case.Command;
		}
		EXPECT_EQ(EvaluatePython(TEXT("__import__('sys').argv[1:]")), "[]") << "after " << *Case.Command;
	}
}
