/*
 * Runs a table of faulty calls and compares the end of each traceback with the expected exception.
 * The calls go through RunPython in its default statement mode, and a non-empty CommandResult is
 * the sign that one raised. The rows share one interpreter, so a call that damaged it would show
 * in the rows after it or in the valid call at the end.
 */
#include "PythonTestEnvironment.h"

#include <gtest/gtest.h>

// Every wrong call ends in a Python exception that names the function, the argument and what was wrong, and the
// host goes on.
TEST(PythonWrongCalls, RaisePythonExceptionsWithClearMessages)
{
	// Rows are independent: each is one line of Python that needs nothing but the imported unreal
	// module.
	struct FCase
	{
		const TCHAR* Call;
		// Compared as a prefix, so a row may give only the start of the message. The setattr row
		// stops after "AttributeError: " and leaves the wording open.
		const TCHAR* Exception; // the last line of the traceback
	};
	// Messages use the Python names of functions and arguments. List elements are counted from 0,
	// so 'assets'[0] is the first one, while missing arguments are counted from 1, so mesh is pos
	// 1 and recipe is pos 2. 2**40 is 1099511627776, beyond the int32 maximum of 2147483647, and
	// must be refused, not cut down to 32 bits. Calling __new__ directly skips __init__ and so
	// yields a wrapper with no struct value or object behind it.
	const FCase Cases[] = {
		// Wrong argument types.
		{TEXT("unreal.TWEditorScriptingLibrary.create_preset_recipe(5)"),
		 TEXT("TypeError: TWEditorScriptingLibrary.create_preset_recipe(): argument 'preset': expected str, got int")},
		{TEXT("unreal.TWUCXLibrary.export_native_collision(unreal.TWEditorScriptingLibrary.create_preset_recipe('Prop'), "
			  "'out.fbx')"),
		 TEXT("TypeError: TWUCXLibrary.export_native_collision(): argument 'mesh': expected StaticMesh, got TWCollisionRecipe")},
		{TEXT("unreal.TWEditorScriptingLibrary.apply_recipe(['/Game/Rock'], None)"),
		 TEXT("TypeError: TWEditorScriptingLibrary.apply_recipe(): argument 'assets'[0]: expected StaticMesh, got str")},
		{TEXT("unreal.TWEditorScriptingLibrary.apply_recipe('/Game/Rock', None)"),
		 TEXT("TypeError: TWEditorScriptingLibrary.apply_recipe(): argument 'assets': expected list[StaticMesh], got str")},
		{TEXT("unreal.TWEditorScriptingLibrary.fit_and_bake(None, 'Box', unreal.TWFitSettings(), False)"),
		 TEXT("TypeError: TWEditorScriptingLibrary.fit_and_bake(): argument 'type': expected TWHullType, got str")},
		{TEXT("unreal.TWEditorScriptingLibrary.fit_and_bake(None, 99, unreal.TWFitSettings(), False)"),
		 TEXT("ValueError: TWEditorScriptingLibrary.fit_and_bake(): argument 'type': 99 is not a value of TWHullType")},
		{TEXT("unreal.TWEditorScriptingLibrary.fit_and_bake(None, unreal.TWHullType.BOX, unreal.TWBatchAssetResult(), False)"),
		 TEXT("TypeError: TWEditorScriptingLibrary.fit_and_bake(): argument 'settings': expected TWFitSettings, got "
			  "TWBatchAssetResult")},
		{TEXT("unreal.TWBatchAssetResult(hull_count=2**40)"),
		 TEXT("ValueError: TWBatchAssetResult.hull_count: 1099511627776 is out of range for int32")},
		{TEXT("unreal.TWBatchAssetResult(no_such_field=1)"),
		 TEXT("TypeError: TWBatchAssetResult() has no field 'no_such_field'")},
		// Missing objects (loading one gives None, as the engine's load_asset does; see PythonEngineParity).
		{TEXT("unreal.EditorAssetLibrary.save_asset('/Game/NoSuchFolder/NoSuchMesh')"),
		 TEXT("ValueError: No asset at '/Game/NoSuchFolder/NoSuchMesh'.")},
		{TEXT("unreal.load_asset('/Game/NoSuchFolder/NoSuchMesh').get_name()"),
		 TEXT("AttributeError: 'NoneType' object has no attribute 'get_name'")},
		// Unknown functions and types.
		{TEXT("unreal.TWEditorScriptingLibrary.no_such_function()"),
		 TEXT("AttributeError: type object 'TWEditorScriptingLibrary' has no attribute 'no_such_function'")},
		{TEXT("unreal.NoSuchLibrary"), TEXT("AttributeError: module 'unreal' has no attribute 'NoSuchLibrary'")},
		// Too few, too many and unknown arguments.
		{TEXT("unreal.TWEditorScriptingLibrary.fit_and_bake()"),
		 TEXT("TypeError: TWEditorScriptingLibrary.fit_and_bake() missing required argument 'mesh' (pos 1)")},
		{TEXT("unreal.TWEditorScriptingLibrary.apply_recipe([])"),
		 TEXT("TypeError: TWEditorScriptingLibrary.apply_recipe() missing required argument 'recipe' (pos 2)")},
		{TEXT("unreal.TWEditorScriptingLibrary.create_preset_recipe('Prop', 'Extra')"),
		 TEXT("TypeError: TWEditorScriptingLibrary.create_preset_recipe() takes at most 1 arguments (2 given)")},
		{TEXT("unreal.TWEditorScriptingLibrary.create_preset_recipe(prest='Prop')"),
		 TEXT("TypeError: TWEditorScriptingLibrary.create_preset_recipe() got an unexpected keyword argument 'prest'")},
		{TEXT("unreal.TWEditorScriptingLibrary.create_preset_recipe('Prop', preset='Prop')"),
		 TEXT("TypeError: TWEditorScriptingLibrary.create_preset_recipe() got multiple values for argument 'preset'")},
		// Wrappers that were never initialized and types that scripts cannot create.
		{TEXT("repr(unreal.TWBatchAssetResult.__new__(unreal.TWBatchAssetResult))"),
		 TEXT("TypeError: TWBatchAssetResult has no struct value: it was not initialized")},
		{TEXT("unreal.TWUCXLibrary.export_native_collision(unreal.StaticMesh.__new__(unreal.StaticMesh), 'out.fbx')"),
		 TEXT("RuntimeError: TWUCXLibrary.export_native_collision(): argument 'mesh': the object is no longer valid")},
		{TEXT("unreal.StructBase()"), TEXT("TypeError: StructBase is not a reflected struct type")},
		{TEXT("unreal.Class()"), TEXT("TypeError: objects of the class Class cannot be created")},
		{TEXT("unreal.Package()"), TEXT("TypeError: objects of the class Package cannot be created")},
		// Read-only fields.
		{TEXT("setattr(unreal.TWBatchAssetResult(), 'hull_count', 3)"), TEXT("AttributeError: ")},
		{TEXT("unreal.TWBatchAssetResult().set_editor_property('no_such', 3)"),
		 TEXT("AttributeError: TWBatchAssetResult.no_such: no such property")},
	};
	// If the import failed, the rows would raise NameError for unreal instead of the exceptions
	// under test, so the test stops here.
	ASSERT_TRUE(RunPython(TEXT("import unreal")).CommandResult.IsEmpty());
	for (const FCase& Case : Cases)
	{
		// A fresh record per row, so an earlier row's error cannot be taken for this one's.
		const FPythonCommandEx Result = RunPython(Case.Call);
		// Does not stop the test by itself; it adds a plain message for a call that went through.
		EXPECT_FALSE(Result.CommandResult.IsEmpty()) << Case.Call << " did not raise";
		TArray<FString> Lines;
		// Blank lines are left out, so a line break at the end of the traceback does not become
		// the last line.
		Result.CommandResult.ParseIntoArrayLines(Lines);
		// Last() needs at least one line, so an empty result ends the test here and the remaining
		// rows do not run.
		ASSERT_FALSE(Lines.IsEmpty()) << Case.Call;
		// Python puts the exception's type and message at the end of a traceback; the lines before
		// it tell where it was raised and are not compared.
		EXPECT_TRUE(Lines.Last().StartsWith(Case.Exception, ESearchCase::CaseSensitive))
			<< Case.Call << "\n  gave: " << *Lines.Last() << "\n  want: " << Case.Exception;
	}
	// The function that refused the number 5 in the first row must still work with a proper
	// argument after all the failures.
	EXPECT_EQ(EvaluatePython(TEXT("unreal.TWEditorScriptingLibrary.create_preset_recipe('Prop').get_name() != ''")),
			  TEXT("True"));
}
