#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

#include <clocale>

#include <gtest/gtest.h>

int main(int Argc, char** Argv)
{
	// Number parsing and printing never depend on the locale.
	std::setlocale(LC_ALL, "C");
	// The host's engine folder (its built-in content) is the source tree's, not one under the working directory.
	FPaths::SetEngineDir(TEXT(TW_SOURCE_ROOT "/Host"));
	testing::InitGoogleTest(&Argc, Argv);
	const int Result = RUN_ALL_TESTS();
	// Modules the tests loaded shut down as they do when the engine exits.
	FModuleManager::Get().UnloadModulesAtShutdown();
	return Result;
}
