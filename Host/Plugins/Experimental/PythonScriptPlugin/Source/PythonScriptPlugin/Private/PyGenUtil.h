// The Python names of reflected things, by the engine's rules: types lose their U/F/A/E prefix (the reflected name
// already has none for classes and structs), functions, parameters and properties become snake_case with a
// boolean's `b` dropped, enumerators become UPPER_SNAKE_CASE.
#pragma once

#include "CoreMinimal.h"

class FProperty;
class UEnum;
class UFunction;

namespace PyGenUtil
{
// "ExportNativeCollision" -> "export_native_collision", "UCXImport" -> "ucx_import". A Python keyword gets a
// trailing underscore ("from_").
FString PythonizeName(const FString& Name);
// PythonizeName, after dropping the `b` of a boolean property ("bDryRun" -> "dry_run").
FString PythonizePropertyName(const FProperty* Property);
// "AutoDecompose" -> "AUTO_DECOMPOSE".
FString PythonizeEnumEntryName(const FString& Name);
// "ETWHullType" -> "TWHullType".
FString GetEnumPythonName(const UEnum* Enum);
// The parameters a Python caller passes, in order: every parameter but the return value and the pure out
// parameters (out parameters with UPARAM(ref) are passed and returned).
TArray<FProperty*> GetInputParams(const UFunction* Function);
// The values returned to Python, in order: the return value, then every out parameter.
TArray<FProperty*> GetOutputParams(const UFunction* Function);
} // namespace PyGenUtil
