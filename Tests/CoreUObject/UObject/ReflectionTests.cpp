/*
 * Checks that types can be inspected and used through names alone: properties, metadata and enums,
 * text export and import, struct copy and comparison, and function calls. A test starts from
 * StaticStruct, StaticClass or StaticEnum, finds a member by its string name and then reads or
 * writes memory through what it found. Parameter buffers are untyped bytes, so they must be
 * initialized before use and destroyed after the last read. FCollectOutput gathers the messages of
 * imports and calls, so that a failure can be checked or shown.
 */
#include "ReflectionTestTypes.h"
#include "Misc/OutputDevice.h"
#include "UObject/Class.h"
#include "UObject/StructOnScope.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Joins whatever is written to it into one string, with no separators. Verbosity and category are
// ignored, so a message of any level makes the text non-empty.
class FCollectOutput : public FOutputDevice
{
public:
	FString Text;
	void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName&) override { Text += V; }
};
} // namespace

TEST(Reflection, MetadataAndFlagsAreQueryable)
{
	UScriptStruct* Struct = FTestFitSettings::StaticStruct();
	EXPECT_EQ(Struct->GetName(), TEXT("TestFitSettings"));
	EXPECT_EQ(Struct->GetPathName(), TEXT("/Script/CoreUObjectTests.TestFitSettings"));
	// The result is null when the name is missing and also when the property has another type, so
	// the assert below covers both.
	FIntProperty* Max = FindFProperty<FIntProperty>(Struct, TEXT("MaxVertices"));
	ASSERT_NE(Max, nullptr);
	EXPECT_TRUE(Max->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	// Metadata is stored as text, even where it describes a number.
	EXPECT_EQ(Max->GetMetaData(TEXT("ClampMin")), TEXT("4"));
	EXPECT_EQ(Max->GetMetaData(TEXT("UIMax")), TEXT("64"));
	EXPECT_EQ(Max->GetMetaData(TEXT("Category")), TEXT("Fit"));
	EXPECT_EQ(Max->GetMetaData(TEXT("ToolTip")), TEXT("Vertex budget of a fitted convex."));
	FProperty* Tolerance = Struct->FindPropertyByName(TEXT("Tolerance"));
	// The condition is kept as written and is not evaluated here.
	EXPECT_EQ(Tolerance->GetMetaData(TEXT("EditCondition")), TEXT("Shape == ETestShape::Convex"));
	EXPECT_TRUE(Tolerance->HasMetaData(TEXT("EditConditionHides")));
	EXPECT_TRUE(CastField<FDoubleProperty>(Tolerance));
	FProperty* UseBox = Struct->FindPropertyByName(TEXT("bUseBox"));
	EXPECT_TRUE(UseBox->HasAnyPropertyFlags(CPF_AdvancedDisplay));
	// The display name drops the b prefix and splits the words.
	EXPECT_EQ(UseBox->GetDisplayNameText().ToString(), TEXT("Use Box"));
	FEnumProperty* Shape = FindFProperty<FEnumProperty>(Struct, TEXT("Shape"));
	ASSERT_NE(Shape, nullptr);
	EXPECT_EQ(Shape->GetEnum(), StaticEnum<ETestShape>());

	FArrayProperty* Hulls = FindFProperty<FArrayProperty>(UTestAsset::StaticClass(), TEXT("Hulls"));
	ASSERT_NE(Hulls, nullptr);
	// The array property describes the container, and Inner describes one element.
	EXPECT_EQ(CastField<FStructProperty>(Hulls->Inner)->Struct, FTestHull::StaticStruct());
	EXPECT_EQ(Hulls->GetMetaData(TEXT("TitleProperty")), TEXT("Name"));
	EXPECT_TRUE(UTestAsset::StaticClass()->FindPropertyByName(TEXT("TransientValue"))->HasAnyPropertyFlags(CPF_Transient));
	EXPECT_TRUE(CastField<FMapProperty>(FTestHull::StaticStruct()->FindPropertyByName(TEXT("Weights"))));
	EXPECT_TRUE(CastField<FWeakObjectProperty>(UTestAsset::StaticClass()->FindPropertyByName(TEXT("Weak"))));
	EXPECT_TRUE(CastField<FSoftObjectProperty>(UTestAsset::StaticClass()->FindPropertyByName(TEXT("Soft"))));
	// A bitfield has no address of its own, so code that touches it must go through the property
	// and not through a bool pointer.
	EXPECT_TRUE(CastField<FBoolProperty>(UTestAsset::StaticClass()->FindPropertyByName(TEXT("bPacked")))->IsBitfield());
	EXPECT_TRUE(UTestSettings::StaticClass()->HasAnyClassFlags(CLASS_Config));
	EXPECT_EQ(UTestSettings::StaticClass()->GetConfigName(), TEXT("TestUserSettings"));
	EXPECT_EQ(UTestAsset::StaticClass()->GetSuperClass(), UObject::StaticClass());
	// The path uses the class name without its U prefix.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.TestAsset")), UTestAsset::StaticClass());
}

TEST(Reflection, EnumNamesFollowTheEngineRules)
{
	UEnum* Enum = StaticEnum<ETestShape>();
	EXPECT_EQ(Enum->NumEnums(), 4); // with the generated _MAX
	// Lookup by index gives the name qualified with its enum, while the string form below drops
	// the qualifier.
	EXPECT_EQ(Enum->GetNameByIndex(1), FName(TEXT("ETestShape::AutoDecompose")));
	EXPECT_EQ(Enum->GetNameStringByValue(1), TEXT("AutoDecompose"));
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(1).ToString(), TEXT("Auto Decompose"));
	// Auto Decompose follows from splitting the name, but Oriented Box cannot be derived from Box
	// and has to be given explicitly. The lookup below still goes by Box, so display text does not
	// replace the name.
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(2).ToString(), TEXT("Oriented Box"));
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Box")), 2);
	EXPECT_EQ(Enum->GetValueByName(TEXT("ETestShape::Convex")), 0);
	// The values run Convex 0, AutoDecompose 1, Box 2, and the generated entry takes 3. That entry
	// is also the hidden one.
	EXPECT_EQ(Enum->GetMaxEnumValue(), 3);
	EXPECT_TRUE(Enum->HasMetaData(TEXT("Hidden"), 3));
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Nope")), INDEX_NONE);
}

TEST(Reflection, ExportAndImportTextRoundTrip)
{
	FTestFitSettings Fit;
	FString Text;
	// No defaults are passed for comparison, so fields that still have their initial value are
	// written too, such as bUseBox=False.
	FTestFitSettings::StaticStruct()->ExportText(Text, &Fit, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Text, TEXT("(MaxVertices=64,Tolerance=0.1,bUseBox=False,BackendName=\"CoACD\",Shape=Convex)"));

	FTestHull Hull;
	Hull.Id = FGuid(1, 2, 3, 4);
	Hull.Name = TEXT("Wheel_3");
	Hull.Triangles = {5, 1, 9};
	Hull.Weights.Add(5, 0.25f);
	Hull.Weights.Add(9, 1.0f);
	// Six fixed decimals would turn this into zero, so the export has to write small numbers in a
	// form that keeps them.
	Hull.Fit.Tolerance = 1e-7;
	Hull.Fit.Shape = ETestShape::Box;
	// Quotes, a comma and a closing parenthesis are the format's own delimiters. Without quoting
	// and escaping, the import would end the value too early.
	Hull.Fit.BackendName = TEXT("Has \"quotes\", commas)");
	Hull.Note = TEXT("line one\nline two");
	Hull.Points = {FVector(1, 2, 3), FVector(-0.5, 1e10, 0.1)};
	Hull.Transform.SetTranslation(FVector(10, 20, 30));
	FString HullText;
	FTestHull::StaticStruct()->ExportText(HullText, &Hull, nullptr, nullptr, PPF_None, nullptr);

	FTestHull Back;
	FCollectOutput Errors;
	// ImportText returns the position after the text it consumed, or null on failure. The check
	// for a terminating zero therefore shows that nothing was left unread.
	const TCHAR* End = FTestHull::StaticStruct()->ImportText(*HullText, &Back, nullptr, PPF_None, &Errors, TEXT("TestHull"));
	ASSERT_NE(End, nullptr) << *Errors.Text << "\n" << *HullText;
	EXPECT_EQ(*End, 0);
	EXPECT_TRUE(FTestHull::StaticStruct()->CompareScriptStruct(&Hull, &Back)) << *HullText;
	EXPECT_EQ(Back.Id, Hull.Id);
	EXPECT_EQ(Back.Fit.BackendName, Hull.Fit.BackendName);

	// Malformed text fails and names the problem; fields not named keep their values.
	struct FCase
	{
		const TCHAR* Text;
		bool bOk;
	};
	// The failures are a word for a number, a name that is not in the enum, a missing closing
	// parenthesis and missing parentheses altogether. An unknown field is skipped, and reading
	// goes on: the last case still sets 12.
	const FCase Cases[] = {
		{TEXT("(MaxVertices=12)"), true}, {TEXT("(MaxVertices=twelve)"), false}, {TEXT("(Shape=Sphere)"), false},
		{TEXT("(MaxVertices=12"), false}, {TEXT("MaxVertices=12"), false},		 {TEXT("(Unknown=3,MaxVertices=12)"), true},
	};
	for (const FCase& Case : Cases)
	{
		FTestFitSettings Value;
		// Differs from the default 0.1, so an import that reset the struct before reading would be
		// noticed.
		Value.Tolerance = 0.5;
		FCollectOutput Out;
		const bool bOk =
			FTestFitSettings::StaticStruct()->ImportText(Case.Text, &Value, nullptr, PPF_None, &Out, TEXT("Fit")) != nullptr;
		EXPECT_EQ(bOk, Case.bOk) << Case.Text;
		EXPECT_EQ(Value.Tolerance, 0.5) << Case.Text;
		if (Case.bOk)
			EXPECT_EQ(Value.MaxVertices, 12) << Case.Text;
		else
			EXPECT_FALSE(Out.Text.IsEmpty()) << Case.Text;
	}
}

TEST(Reflection, StructsCopyAndCompareThroughReflection)
{
	// The scope owns raw memory of the struct's size, constructs the struct in it and destroys it
	// at the end. The name check below shows that the constructor ran and the bytes were not
	// merely zeroed.
	FStructOnScope A(FTestHull::StaticStruct());
	FTestHull* Hull = reinterpret_cast<FTestHull*>(A.GetStructMemory());
	EXPECT_EQ(Hull->Name, FName(TEXT("Hull")));
	Hull->Weights.Add(3, 0.5f);
	// B starts with A's values in memory of its own. The next steps change B and expect A to stay
	// as it was.
	FStructOnScope B(FTestHull::StaticStruct(), A.GetStructMemory());
	EXPECT_TRUE(FTestHull::StaticStruct()->CompareScriptStruct(A.GetStructMemory(), B.GetStructMemory()));
	reinterpret_cast<FTestHull*>(B.GetStructMemory())->Weights.Add(3, 0.75f);
	EXPECT_FALSE(FTestHull::StaticStruct()->CompareScriptStruct(A.GetStructMemory(), B.GetStructMemory()));
	// Adding an existing key replaces its value, which makes the maps equal again. Color is then
	// the one difference left for the last comparison.
	reinterpret_cast<FTestHull*>(B.GetStructMemory())->Weights.Add(3, 0.5f);
	reinterpret_cast<FTestHull*>(B.GetStructMemory())->Color.B = 0.0f;
	EXPECT_FALSE(FTestHull::StaticStruct()->CompareScriptStruct(A.GetStructMemory(), B.GetStructMemory()));
}

TEST(Reflection, FunctionsAreCalledByName)
{
	UTestAsset* Asset = NewObject<UTestAsset>();
	UFunction* Add = Asset->FindFunction(TEXT("AddNumbers"));
	ASSERT_NE(Add, nullptr);
	EXPECT_TRUE(Add->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_Const));
	// The return value counts as a parameter: A, B and the result.
	ASSERT_EQ(Add->NumParms(), 3);
	TArray<uint8> Parms;
	Parms.SetNumZeroed(Add->ParmsSize());
	// Constructs the parameters inside the zeroed bytes. The byte array frees its memory without
	// running their destructors, so DestroyParms has to follow once the result has been read.
	Add->InitializeParms(Parms.GetData());
	*Add->FindPropertyByName(TEXT("A"))->ContainerPtrToValuePtr<int32>(Parms.GetData()) = 4;
	*Add->FindPropertyByName(TEXT("B"))->ContainerPtrToValuePtr<int32>(Parms.GetData()) = 5;
	Asset->ProcessEvent(Add, Parms.GetData());
	EXPECT_EQ(*Add->GetReturnProperty()->ContainerPtrToValuePtr<int32>(Parms.GetData()), 12); // 4 + 5 + SchemaVersion 3
	Add->DestroyParms(Parms.GetData());

	FCollectOutput Out;
	// The first word is the function's name, and the others fill its parameters in order: 7 goes
	// to the version and VHACD to the backend.
	EXPECT_TRUE(Asset->CallFunctionByNameWithArguments(TEXT("SetSchema 7 VHACD"), Out, nullptr));
	EXPECT_EQ(Asset->SchemaVersion, 7);
	EXPECT_EQ(Asset->LastBackend, FName(TEXT("VHACD")));
	// A word where a number is expected makes the call fail.
	EXPECT_FALSE(Asset->CallFunctionByNameWithArguments(TEXT("SetSchema seven"), Out, nullptr));
	EXPECT_FALSE(Asset->CallFunctionByNameWithArguments(TEXT("AddNumbers 1 2"), Out, nullptr)) << "not Exec";
	// The final true allows functions that are not marked Exec. It does not help with a name that
	// does not exist, as the next line shows.
	EXPECT_TRUE(Asset->CallFunctionByNameWithArguments(TEXT("AddNumbers 1 2"), Out, nullptr, true));
	EXPECT_FALSE(Asset->CallFunctionByNameWithArguments(TEXT("NoSuchFunction"), Out, nullptr, true));

	UFunction* Options = UTestAsset::StaticClass()->FindFunctionByName(TEXT("GetOptions"));
	ASSERT_NE(Options, nullptr);
	EXPECT_TRUE(Options->HasAnyFunctionFlags(FUNC_Static));
	TArray<uint8> OptionParms;
	OptionParms.SetNumZeroed(Options->ParmsSize());
	Options->InitializeParms(OptionParms.GetData());
	// A static function needs no object, so null is passed.
	Options->Invoke(nullptr, OptionParms.GetData());
	// This is a reference into the parameter buffer, so Names must not be used after DestroyParms.
	const TArray<FName>& Names = *Options->GetReturnProperty()->ContainerPtrToValuePtr<TArray<FName>>(OptionParms.GetData());
	ASSERT_EQ(Names.Num(), 2);
	EXPECT_EQ(Names[1], FName(TEXT("VHACD")));
	Options->DestroyParms(OptionParms.GetData());
}
