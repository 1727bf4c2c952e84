// IPythonScriptPlugin: the editor's Python scripting. Commands run on the game thread in the one interpreter of the
// process; the `unreal` module is generated at start-up from the reflection data of every loaded module.
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "PythonScriptTypes.h"

class IPythonScriptPlugin : public IModuleInterface
{
public:
	// The loaded module, or null when it is not loaded.
	static IPythonScriptPlugin* Get() { return FModuleManager::GetModulePtr<IPythonScriptPlugin>(TEXT("PythonScriptPlugin")); }

	// True once the interpreter runs.
	virtual bool IsPythonAvailable() const = 0;

	// Runs a file (with arguments) or a literal script, as the `py` console command does. False when Python is not
	// available, the file is missing or the script raised; the traceback is logged at Error.
	virtual bool ExecPythonCommand(const TCHAR* InPythonCommand) = 0;

	// The same, with the execution mode chosen and the result and the lines written returned. A script that ends
	// through sys.exit() succeeds only with an exit code of 0 (or none).
	virtual bool ExecPythonCommandEx(FPythonCommandEx& InOutPythonCommand) = 0;
};
