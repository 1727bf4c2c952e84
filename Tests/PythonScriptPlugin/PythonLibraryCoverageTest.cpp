/*
 * Checks the Python side of the plug-in against its reflection data. The coverage test collects
 * the classes with script-callable functions, asks Python whether each such function exists under
 * its converted name, and then runs one prepared call per class from a table. The other two tests
 * pin down the name conversion itself and the way structs, enums, objects and out parameters
 * appear in Python. Results are compared as repr() text, so strings carry quotes and booleans read
 * True or False.
 */
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "PyGenUtil.h"
#include "PythonTestEnvironment.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

namespace
{
// The plug-in's reflected classes with BlueprintCallable functions, as the reflection data lists them.
TArray<const UClass*> ScriptableClassesOf(const TCHAR* Package)
{
	TArray<const UClass*> Classes;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		// A class's outer is its package, so this keeps the classes of one module.
		if (It->GetOuter()->GetName() != Package)
			continue;
		// Own functions only: a class that merely inherits callable functions is not listed.
		for (const UFunction* Function : It->GetOwnFunctions())
			if (Function->HasAnyFunctionFlags(FUNC_BlueprintCallable))
			{
				Classes.Add(*It);
				// One callable function is enough; going on would add the class once per function.
				break;
			}
	}
	return Classes;
}
} // namespace

// One valid call per scripting class of the plug-in; a class without an entry fails the test, so a new library is
// covered once it is reflected.
TEST(PythonLibraryCoverage, EveryScriptableClassOfThePlugInIsReachableAndCallable)
{
	FString Error;
	UStaticMesh* Crate = FStaticMeshSourceReader::ImportStaticMesh(TEXT(TW_CONTENT_DIR "/SampleMeshes/Crate.obj"),
																   TEXT("/Game/PythonCoverage/Crate"), Error);
	ASSERT_NE(Crate, nullptr) << *Error;
	const FString Fbx = TEXT(TW_PYTHON_TEST_SCRATCH_DIR "/CoverageCrate.fbx");
	// Script text, unlike a script file, runs in the console scope, so crate stays visible to the
	// expressions evaluated later.
	const FPythonCommandEx Load = RunPython(TEXT("import unreal\ncrate = unreal.load_asset('/Game/PythonCoverage/Crate')"),
											EPythonCommandExecutionMode::ExecuteFile);
	ASSERT_TRUE(Load.CommandResult.IsEmpty()) << *Load.CommandResult;

	struct FCall
	{
		// Must equal the reflected class name, which is how the loop below finds the row.
		const TCHAR* Class;
		FString Expression;
		const TCHAR* Expected; // repr() of the expression
	};
	// Rows run in the order the classes are found, not in table order, so none may rely on
	// another. The export row therefore bakes its own box first: if fit_and_bake gives False, the
	// "and" stops there and the result is False instead of (True, ''). The apply_recipe row is a
	// dry run.
	const FCall Calls[] = {
		{TEXT("TWEditorScriptingLibrary"),
		 TEXT("[(r.success, r.hull_count > 0) for r in unreal.TWEditorScriptingLibrary.apply_recipe([crate], "
			  "unreal.TWEditorScriptingLibrary.create_preset_recipe('Prop'), dry_run=True)]"),
		 TEXT("[(True, True)]")},
		{TEXT("TWUCXLibrary"),
		 FString::Printf(
			 TEXT("unreal.TWEditorScriptingLibrary.fit_and_bake(crate, unreal.TWHullType.BOX, unreal.TWFitSettings(), "
				  "True)[0] and unreal.TWUCXLibrary.export_native_collision(crate, r'%s')"),
			 *Fbx),
		 TEXT("(True, '')")},
		{TEXT("TWSkeletalCollisionLibrary"),
		 TEXT("unreal.TWSkeletalCollisionLibrary.get_physics_asset_joints(unreal.PhysicsAsset())"), TEXT("[]")},
		{TEXT("TWCollectionCollisionLibrary"),
		 TEXT("[type(v).__name__ for v in unreal.TWCollectionCollisionLibrary.generate_collection_collision("
			  "unreal.GeometryCollection(), unreal.TWCollectionCollisionSettings())]"),
		 TEXT("['bool', 'str', 'list']")},
		{TEXT("TWEditorUILibrary"), TEXT("type(unreal.TWEditorUILibrary.can_close_editor_windows()).__name__"), TEXT("'bool'")},
	};
	const TArray<const UClass*> Classes = ScriptableClassesOf(TEXT("/Script/TarnwickEditor"));
	// Without a lower bound an empty list would skip the loop and pass with nothing checked; five
	// is the number of rows above.
	EXPECT_GE(Classes.Num(), 5);
	for (const UClass* Class : Classes)
	{
		for (const UFunction* Function : Class->GetOwnFunctions())
		{
			if (Function->HasAnyFunctionFlags(FUNC_BlueprintCallable))
			{
				// The None default turns a missing function into False, a plain mismatch, instead
				// of an exception. ExportNativeCollision, for example, is looked up as
				// export_native_collision.
				EXPECT_EQ(EvaluatePython(FString::Printf(TEXT("callable(getattr(unreal.%s, '%s', None))"), *Class->GetName(),
														 *PyGenUtil::PythonizeName(Function->GetName()))),
						  TEXT("True"))
					<< *Class->GetName() << "." << *Function->GetName();
			}
		}
		const FCall* Call = nullptr;
		for (const FCall& Candidate : Calls)
			if (Class->GetName() == Candidate.Class)
				Call = &Candidate;
		if (!Call)
		{
			// Does not end the test, so one run names each class that lacks a row.
			ADD_FAILURE() << "No Python call covers " << *Class->GetName();
			continue;
		}
		EXPECT_EQ(EvaluatePython(Call->Expression), Call->Expected) << *Call->Expression;
	}
	// Assets are listed by full object path, and the calls above must have left no further asset
	// in this folder.
	EXPECT_EQ(EvaluatePython(TEXT("unreal.EditorAssetLibrary.list_assets('/Game/PythonCoverage/')")),
			  TEXT("['/Game/PythonCoverage/Crate.Crate']"));
	// The object path must lead to the same object that the shorter package path gave at the
	// start.
	EXPECT_EQ(EvaluatePython(TEXT("unreal.EditorAssetLibrary.load_asset('/Game/PythonCoverage/Crate.Crate') == crate")),
			  TEXT("True"));
	// The console scope outlives this test, so the variable would go on referring to the mesh.
	RunPython(TEXT("del crate"));
}

TEST(PythonNames, FollowTheEnginesPythonNaming)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Python;
	};
	// A run of capitals is one word that ends before the capital starting the next: UCXImport
	// splits into ucx and import. A plural s stays with its run (IDs gives ids), as does a digit
	// (LOD1 gives lod1). An underscore already there is not doubled. From gets a trailing
	// underscore because from is a Python keyword.
	const FCase Cases[] = {
		{TEXT("ExportNativeCollision"), TEXT("export_native_collision")},
		{TEXT("UCXImport"), TEXT("ucx_import")},
		{TEXT("SourceTriangleIDs"), TEXT("source_triangle_ids")},
		{TEXT("LOD"), TEXT("lod")},
		{TEXT("FallbackLOD1"), TEXT("fallback_lod1")},
		{TEXT("HullCount"), TEXT("hull_count")},
		{TEXT("From"), TEXT("from_")},
		{TEXT("Snake_Case"), TEXT("snake_case")},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(PyGenUtil::PythonizeName(Case.Name), Case.Python) << Case.Name;
	// Enum entries break into words the same way but are written in capitals.
	EXPECT_EQ(PyGenUtil::PythonizeEnumEntryName(TEXT("AutoDecompose")), TEXT("AUTO_DECOMPOSE"));
	// A boolean's b is dropped, other names keep their first letter.
	EXPECT_EQ(EvaluatePython(TEXT("sorted(n for n in dir(unreal.TWBatchAssetResult) if n in ('success', 'b_success', "
								  "'hull_count'))")),
			  TEXT("['hull_count', 'success']"));
}

TEST(PythonValues, StructsEnumsAndOutParametersComeBackAsPythonObjects)
{
	// The checks below are expressions, which cannot hold an import statement, so the module is
	// imported first.
	ASSERT_TRUE(RunPython(TEXT("import unreal")).CommandResult.IsEmpty());
	// A function with a return value and an out parameter returns both, in order.
	EXPECT_EQ(EvaluatePython(TEXT("unreal.TWEditorScriptingLibrary.fit_and_bake(None, unreal.TWHullType.BOX, "
								  "unreal.TWFitSettings(), replace_all=False)[0]")),
			  TEXT("False"));
	// None is accepted as a null mesh: the call does not raise but returns False, with a non-empty
	// second item.
	EXPECT_EQ(EvaluatePython(TEXT("len(unreal.TWEditorScriptingLibrary.fit_and_bake(None, unreal.TWHullType.BOX, "
								  "unreal.TWFitSettings(), False)[1]) > 0")),
			  TEXT("True"));
	// Structs copy, compare by value and print their fields; enums are named members.
	EXPECT_EQ(EvaluatePython(TEXT("unreal.TWBatchAssetResult(hull_count=3) == unreal.TWBatchAssetResult(hull_count=3)")),
			  TEXT("True"));
	EXPECT_EQ(EvaluatePython(TEXT("unreal.TWBatchAssetResult(hull_count=3).copy().hull_count")), TEXT("3"));
	// The constructor takes the Python name success, while get_editor_property also accepts the
	// reflected name bSuccess.
	EXPECT_EQ(EvaluatePython(TEXT("unreal.TWBatchAssetResult(asset='A', success=True).get_editor_property('bSuccess')")),
			  TEXT("True"));
	EXPECT_EQ(EvaluatePython(TEXT("unreal.TWHullType.AUTO_DECOMPOSE.name")), TEXT("'AUTO_DECOMPOSE'"));
	// Objects made in Python are real objects with their class's default values and Python type.
	EXPECT_EQ(EvaluatePython(TEXT("isinstance(unreal.TWEditorScriptingLibrary.create_preset_recipe('Walkable'), "
								  "unreal.TWCollisionRecipe)")),
			  TEXT("True"));
	// An unknown preset name gives None and raises nothing.
	EXPECT_EQ(EvaluatePython(TEXT("unreal.TWEditorScriptingLibrary.create_preset_recipe('NoSuchPreset')")), TEXT("None"));
}
