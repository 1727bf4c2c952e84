// The editor as the tarnwick program has it for Python tests: task workers, the plug-in's editor module and the
// Python module with its unreal module, started once per test executable and shut down at its end.
#pragma once

#include "CoreMinimal.h"
#include "IPythonScriptPlugin.h"

#include <string>

// Runs Command in Mode; the command's result record.
FPythonCommandEx RunPython(const FString& Command,
						   EPythonCommandExecutionMode Mode = EPythonCommandExecutionMode::ExecuteStatement);
// The repr() of one Python expression (a std::string, so that test failures print it); fails the test when it raises.
std::string EvaluatePython(const FString& Expression);
