// The hand-written part of the `unreal` module: unreal.log/log_warning/log_error, unreal.load_asset,
// unreal.EditorAssetLibrary (load_asset, save_asset, list_assets), unreal.AssetImportTask with
// unreal.AssetToolsHelpers.get_asset_tools().import_asset_tasks(), and the streams that send print() and sys.stderr
// to the log.
#pragma once

#include "PyWrapperTypes.h"

#include "PythonScriptTypes.h"

namespace PyCore
{
void InitModule(py::module_& Module);
// Sends sys.stdout and sys.stderr to the log; after `import unreal`.
void RedirectStandardStreams();
// Writes Text to LogPython at the verbosity of Type and to the output list of the running command, if any.
void Log(EPythonLogOutputType Type, const FString& Text);
// The list that receives the lines written while a command runs; null when none does.
void SetCommandOutput(TArray<FPythonLogOutputEntry>* Output);
} // namespace PyCore
