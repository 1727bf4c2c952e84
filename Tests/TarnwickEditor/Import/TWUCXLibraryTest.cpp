/*
 * Checks through Unreal's reflection data how two functions of UTWUCXLibrary appear to Blueprint
 * and scripts: flags, category, tooltip, and the names, order and direction of their parameters.
 * Neither function is called, so renaming or reordering a parameter in the C++ declaration is
 * enough to fail the test.
 */
#include "Import/TWUCXLibrary.h"

#include "UObject/Class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TWUCXLibrary, FunctionsAreStaticBlueprintCallableWithTheirScriptParameters)
{
	struct FCase
	{
		const char* Function;
		std::vector<std::string> Parameters; // in order, the return value last
		const char* OutParameter;
		const char* ToolTip;
	};
	const FCase Cases[] = {
		{"ImportCollision",
		 {"Mesh", "Filename", "bReplaceHulls", "Error", "ReturnValue"},
		 "Error",
		 "Imports collision definitions for editing. Bake explicitly to change native collision."},
		{"ExportNativeCollision",
		 {"Mesh", "Filename", "Error", "ReturnValue"},
		 "Error",
		 "Writes render geometry and native simple collision with UE FBX naming conventions."},
	};
	for (const FCase& Case : Cases)
	{
		const UFunction* Function = UTWUCXLibrary::StaticClass()->FindFunctionByName(FName(Case.Function));
		// Stops the test here, since the lines below dereference the pointer.
		ASSERT_NE(Function, nullptr) << Case.Function;
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_Static)) << Case.Function;
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << Case.Function;
		EXPECT_EQ(Function->GetMetaData(TEXT("Category")), TEXT("Tarnwick|Import Export")) << Case.Function;
		EXPECT_EQ(Function->GetMetaData(TEXT("ToolTip")), Case.ToolTip) << Case.Function;
		std::vector<std::string> Names;
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			Names.push_back(std::string(*It->GetName()));
			const bool bOut = Names.back() == Case.OutParameter;
			// The return value carries the out flag as well, so it is expected next to the named
			// out parameter; inputs must not have it.
			EXPECT_EQ(It->HasAnyPropertyFlags(CPF_OutParm), bOut || Names.back() == "ReturnValue")
				<< Case.Function << " " << Names.back();
		}
		EXPECT_EQ(Names, Case.Parameters) << Case.Function;
	}
}
