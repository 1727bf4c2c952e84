// The request and result records of a Python command run through IPythonScriptPlugin::ExecPythonCommandEx.
#pragma once

#include "CoreMinimal.h"

// How the command text is run.
enum class EPythonCommandExecutionMode : uint8
{
	// A file, with optional arguments that become sys.argv ("Script.py -v 3"), or else a literal script of any
	// number of lines.
	ExecuteFile,
	// One statement, as typed at the interactive prompt: the value of an expression is printed.
	ExecuteStatement,
	// One expression, whose repr() becomes the command's result.
	EvaluateStatement,
};

enum class EPythonLogOutputType : uint8
{
	Info,
	Warning,
	Error,
};

// One line the command wrote: print() and unreal.log give Info, unreal.log_warning Warning, unreal.log_error,
// sys.stderr and tracebacks Error.
struct FPythonLogOutputEntry
{
	EPythonLogOutputType Type = EPythonLogOutputType::Info;
	FString Output;
};

struct FPythonCommandEx
{
	EPythonCommandExecutionMode ExecutionMode = EPythonCommandExecutionMode::ExecuteFile;
	FString Command;
	// EvaluateStatement: repr() of the value; on failure: the exception with its traceback.
	FString CommandResult;
	TArray<FPythonLogOutputEntry> LogOutput;
};
