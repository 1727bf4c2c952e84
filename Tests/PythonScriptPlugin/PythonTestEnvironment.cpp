/*
 * Starts the task graph and modules once for the whole test executable and gives the tests two
 * helpers that run Python through the plug-in.
 */
#include "PythonTestEnvironment.h"

#include "Async/TaskGraphInterfaces.h"
#include "Modules/ModuleManager.h"
#include "PythonLeakSuppression.h"

#include <gtest/gtest.h>

namespace
{
class FPythonTestEnvironment : public testing::Environment
{
public:
	void SetUp() override
	{
		FTaskGraphInterface::Startup(2, 1);
		// The task graph is up before the modules load and goes down after they are unloaded.
		FModuleManager::Get().LoadModule(TEXT("TarnwickEditor"));
		FModuleManager::Get().LoadModule(TEXT("PythonScriptPlugin"));
		ASSERT_NE(IPythonScriptPlugin::Get(), nullptr);
		ASSERT_TRUE(IPythonScriptPlugin::Get()->IsPythonAvailable());
	}
	void TearDown() override
	{
		FModuleManager::Get().UnloadModulesAtShutdown();
		FTaskGraphInterface::Shutdown();
	}
};

// Registered during static initialization, before the tests run; GoogleTest owns the environment
// and deletes it.
const testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new FPythonTestEnvironment());
} // namespace

FPythonCommandEx RunPython(const FString& Command, EPythonCommandExecutionMode Mode)
{
	FPythonCommandEx Python;
	Python.Command = Command;
	Python.ExecutionMode = Mode;
	// The returned flag is dropped: callers tell failure from a non-empty CommandResult.
	IPythonScriptPlugin::Get()->ExecPythonCommandEx(Python);
	return Python;
}

std::string EvaluatePython(const FString& Expression)
{
	FPythonCommandEx Python;
	Python.Command = Expression;
	Python.ExecutionMode = EPythonCommandExecutionMode::EvaluateStatement;
	// A failure is recorded but does not stop the test; the returned text is then the error.
	EXPECT_TRUE(IPythonScriptPlugin::Get()->ExecPythonCommandEx(Python)) << *Expression << "\n" << *Python.CommandResult;
	return std::string(*Python.CommandResult);
}
