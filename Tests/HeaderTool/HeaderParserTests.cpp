/*
 * Runs small header texts through ParseHeader and checks either the FHeader model it fills or the
 * FError it reports, then passes parsed headers to GenerateModule and searches the generated text.
 * GoodHeader serves both the parsing test and the first generator test, so a change to it can
 * affect both. Positions within the texts matter, because errors and the names of generated body
 * macros carry the line they belong to. Generated output is compared by fragments, so the text
 * around them may change freely.
 */
#include "CodeGenerator.h"
#include "HeaderParser.h"

#include <gtest/gtest.h>

using namespace HeaderTool;

namespace
{
const char* GoodHeader = R"(#pragma once
#include "CoreMinimal.h"
#include "Sample.generated.h"

UENUM(BlueprintType)
enum class ESampleKind : uint8
{
	/** Plain. */
	First = 0,
	AutoDecompose UMETA(DisplayName = "Automatic"),
	Hidden UMETA(Hidden),
};

UENUM()
namespace ESampleLegacy
{
	enum Type : int
	{
		A,
		B = 4,
	};
}

USTRUCT(BlueprintType)
struct FSampleBase
{
	GENERATED_BODY()
};

/** A record. */
USTRUCT(BlueprintType)
struct FSampleRecord : public FSampleBase
{
	GENERATED_BODY()

	/** Vertex budget. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fit", meta = (ClampMin = "4", ClampMax = 255, EditCondition = "Kind == ESampleKind::First", EditConditionHides))
	int32 MaxVertices = 64;

	UPROPERTY()
	TMap<int32, float> Weights;

	UPROPERTY(VisibleAnywhere, AdvancedDisplay)
	TArray<TObjectPtr<class USampleObject>> Objects;

	UPROPERTY()
	uint8 bPacked : 1;
};

UCLASS(config = EditorPerProjectUserSettings, BlueprintType, Abstract)
class SAMPLE_API USampleObject : public UObject, public ISampleInterface
{
	GENERATED_BODY()

public:
	USampleObject(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, Config, Category = "Settings")
	FName Backend = TEXT("CoACD");

	UPROPERTY(Transient)
	TSubclassOf<UObject> ClassRef;

	UPROPERTY()
	UObject* Raw = nullptr;

	UFUNCTION(BlueprintCallable, CallInEditor)
	int32 Add(int32 A, const FString& B, TArray<FName>& OutNames) const;

	UFUNCTION()
	static TArray<FName> GetOptions() { return {}; }

private:
	void NotReflected(int32 X) { if (X) { } }
};
)";

// Returns the first property with exactly this name, or null if there is none. The pointer leads
// into the caller's vector, so it holds only as long as that vector lives unchanged.
const FProperty* FindProp(const std::vector<FProperty>& Props, const std::string& Name)
{
	for (const FProperty& P : Props)
		if (P.Name == Name)
			return &P;
	return nullptr;
}

// Compares text, not addresses, because the left side is a std::string. The position of a flag in
// the list does not matter.
bool HasFlag(const std::vector<std::string>& Flags, const char* Flag)
{
	for (const std::string& F : Flags)
		if (F == Flag)
			return true;
	return false;
}
} // namespace

TEST(HeaderParser, ReadsTypesSpecifiersAndMetadata)
{
	FHeader Header;
	FError Error;
	ASSERT_TRUE(ParseHeader("/src/Sample.h", GoodHeader, Header, Error)) << Error.ToString();

	ASSERT_EQ(Header.Enums.size(), 2u);
	const FEnum& Kind = Header.Enums[0];
	EXPECT_EQ(Kind.Name, "ESampleKind");
	EXPECT_EQ(Kind.CppForm, FEnum::ECppForm::EnumClass);
	EXPECT_EQ(Kind.UnderlyingType, "uint8");
	ASSERT_EQ(Kind.Enumerators.size(), 3u);
	// The doc comment above an enumerator becomes its ToolTip, without the comment marks and the
	// surrounding blanks.
	EXPECT_EQ(*Kind.Enumerators[0].Meta.Find("ToolTip"), "Plain.");
	EXPECT_EQ(*Kind.Enumerators[1].Meta.Find("DisplayName"), "Automatic");
	// A bare key inside UMETA is stored with an empty value, whereas the bare BlueprintType
	// specifier of the enum itself is stored as "true".
	EXPECT_EQ(*Kind.Enumerators[2].Meta.Find("Hidden"), "");
	EXPECT_EQ(*Kind.Meta.Find("BlueprintType"), "true");
	EXPECT_EQ(Header.Enums[1].CppForm, FEnum::ECppForm::Namespaced);
	// A namespaced enum takes its name from the namespace, not from the inner enum, which is
	// called Type.
	EXPECT_EQ(Header.Enums[1].Name, "ESampleLegacy");

	ASSERT_EQ(Header.Structs.size(), 2u);
	// Structs keep the order of declaration: FSampleBase is at index 0 and FSampleRecord at index
	// 1.
	const FStruct& Record = Header.Structs[1];
	EXPECT_EQ(Record.SuperName, "FSampleBase");
	EXPECT_EQ(*Record.Meta.Find("ToolTip"), "A record.");
	const FProperty* Max = FindProp(Record.Properties, "MaxVertices");
	ASSERT_NE(Max, nullptr);
	EXPECT_EQ(Max->Type.Kind, FType::EKind::Leaf);
	EXPECT_EQ(Max->Type.CppText, "int32");
	// EditAnywhere leads to CPF_Edit and BlueprintReadWrite to CPF_BlueprintVisible.
	EXPECT_TRUE(HasFlag(Max->Flags, "CPF_Edit"));
	EXPECT_TRUE(HasFlag(Max->Flags, "CPF_BlueprintVisible"));
	EXPECT_EQ(*Max->Meta.Find("Category"), "Fit");
	EXPECT_EQ(*Max->Meta.Find("ClampMin"), "4");
	// ClampMin is written as a quoted "4" and ClampMax as a plain 255; both must arrive as text
	// without quotes.
	EXPECT_EQ(*Max->Meta.Find("ClampMax"), "255");
	// The quoted value holds "==" itself, so the parser may not split the entry at any '=' inside
	// the quotes.
	EXPECT_EQ(*Max->Meta.Find("EditCondition"), "Kind == ESampleKind::First");
	EXPECT_EQ(*Max->Meta.Find("EditConditionHides"), "");
	EXPECT_EQ(*Max->Meta.Find("ToolTip"), "Vertex budget.");
	const FProperty* Weights = FindProp(Record.Properties, "Weights");
	ASSERT_EQ(Weights->Type.Kind, FType::EKind::Map);
	// For a map, Inners holds the key type first and the value type second.
	EXPECT_EQ(Weights->Type.Inners[0].CppText, "int32");
	EXPECT_EQ(Weights->Type.Inners[1].CppText, "float");
	const FProperty* Objects = FindProp(Record.Properties, "Objects");
	ASSERT_EQ(Objects->Type.Kind, FType::EKind::Array);
	// The element is written TObjectPtr<class USampleObject>. The wrapper turns into the kind
	// Object, and the class keyword is not part of the name.
	EXPECT_EQ(Objects->Type.Inners[0].Kind, FType::EKind::Object);
	EXPECT_EQ(Objects->Type.Inners[0].ClassName, "USampleObject");
	// VisibleAnywhere shows the property but forbids editing, which is recorded as CPF_EditConst.
	EXPECT_TRUE(HasFlag(Objects->Flags, "CPF_EditConst"));
	EXPECT_TRUE(HasFlag(Objects->Flags, "CPF_AdvancedDisplay"));
	EXPECT_TRUE(FindProp(Record.Properties, "bPacked")->bBitfield);

	ASSERT_EQ(Header.Classes.size(), 1u);
	const FClass& Class = Header.Classes[0];
	// The first base of a class is its super class; the bases after it are listed as interfaces.
	EXPECT_EQ(Class.SuperName, "UObject");
	EXPECT_EQ(Class.Interfaces, std::vector<std::string>{"ISampleInterface"});
	EXPECT_EQ(Class.ConfigName, "EditorPerProjectUserSettings");
	EXPECT_TRUE(HasFlag(Class.Flags, "CLASS_Config"));
	EXPECT_TRUE(HasFlag(Class.Flags, "CLASS_Abstract"));
	// Set because USampleObject declares a constructor that takes an FObjectInitializer. The
	// generator test looks for the matching constructor call in the output.
	EXPECT_TRUE(Class.bObjectInitializerConstructor);
	EXPECT_TRUE(HasFlag(FindProp(Class.Properties, "Backend")->Flags, "CPF_Config"));
	EXPECT_EQ(FindProp(Class.Properties, "ClassRef")->Type.Kind, FType::EKind::Class);
	// A plain UObject* is given the same kind as a TObjectPtr, while TSubclassOf gets a kind of
	// its own.
	EXPECT_EQ(FindProp(Class.Properties, "Raw")->Type.Kind, FType::EKind::Object);
	EXPECT_EQ(FindProp(Class.Properties, "Raw")->Type.ClassName, "UObject");

	// Only Add and GetOptions carry UFUNCTION. The constructor and NotReflected must be passed
	// over, including the nested braces in the body of NotReflected.
	ASSERT_EQ(Class.Functions.size(), 2u);
	const FFunction& Add = Class.Functions[0];
	EXPECT_EQ(Add.Name, "Add");
	EXPECT_TRUE(Add.bConst);
	EXPECT_TRUE(Add.bHasReturn);
	ASSERT_EQ(Add.Params.size(), 3u);
	// B is a const reference and so an input, while OutNames is a non-const reference and so an
	// output. The type text of B is reduced to FString, without const and '&'.
	EXPECT_FALSE(Add.Params[1].bOut);
	EXPECT_EQ(Add.Params[1].Type.CppText, "FString");
	EXPECT_TRUE(Add.Params[2].bOut);
	EXPECT_EQ(*Add.Meta.Find("CallInEditor"), "true");
	EXPECT_TRUE(HasFlag(Add.Flags, "FUNC_BlueprintCallable"));
	// Follows from OutNames: one out parameter is enough to mark the whole function.
	EXPECT_TRUE(HasFlag(Add.Flags, "FUNC_HasOutParms"));
	EXPECT_TRUE(Class.Functions[1].bStatic);
	EXPECT_EQ(Class.Functions[1].ReturnType.Kind, FType::EKind::Array);
}

TEST(HeaderParser, RejectsMalformedMacroUseWithFileAndLine)
{
	struct FCase
	{
		const char* Text;
		// Counted from 1 within Text alone, before the include line is put in front.
		int Line;
		const char* Message; // a part of the expected message
	};
	const std::string Inc = "#include \"Bad.generated.h\"\n";
	const FCase Cases[] = {
		{"UCLASS()\nclass UBad : public UObject\n{\n\tUPROPERTY()\n\tint32 X;\n};\n", 4, "GENERATED_BODY"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditAnywehre)\n\tint32 X;\n};\n", 5,
		 "unknown variable specifier 'EditAnywehre'"},
		{"USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY(\n\tint32 X;\n};\n", 5, "unmatched '('"},
		{"UCLASS()\nclass UBad\n{\n\tGENERATED_BODY()\n};\n", 2, "must derive from UObject"},
		{"UCLASS()\nstruct UBad : public UObject {};\n", 2, "must be followed by a class declaration"},
		{"USTRUCT()\nstruct Bad\n{\n\tGENERATED_BODY()\n};\n", 2, "invalid prefix"},
		{"UPROPERTY()\nint32 Loose;\n", 1, "must be inside a class or struct"},
		{"USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid F();\n};\n", 5,
		 "structs cannot contain UFUNCTIONs"},
		{"USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 A, B;\n};\n", 6, "one variable per UPROPERTY"},
		{"USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 A[4];\n};\n", 6, "static arrays"},
		{"USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTOptional<int32> A;\n};\n", 6,
		 "unsupported template type"},
		{"USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY(Category)\n\tint32 A;\n};\n", 5, "needs a value"},
		{"UENUM()\nenum class EBad : uint8\n{\n\tA UMETA(DisplayName = \"x\"\n};\n", 4, "expected UMETA(...)"},
		{"UENUM()\nenum class EBad : uint8\n{\n\tA B,\n};\n", 4, "expected '=', UMETA or ','"},
		{"UENUM()\nenum class EBad : uint8;\n", 2, "not a forward declaration"},
		{"USTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tGENERATED_BODY()\n};\n", 5, "appears twice"},
		{"namespace N {\nUSTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n};\n}\n", 2, "global namespace"},
		{"USTRUCT(meta = (ClampMin))\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY(meta = (ClampMin = ))\n\tint32 A;\n};\n", 5,
		 "expected '=' and a value"},
		{"/* never closed\nUSTRUCT()\n", 1, "unterminated comment"},
	};
	for (const FCase& Case : Cases)
	{
		// Fresh objects for each case, so that no result of an earlier parse can satisfy the
		// checks.
		FHeader Header;
		FError Error;
		EXPECT_FALSE(ParseHeader("/src/Bad.h", Inc + Case.Text, Header, Error)) << Case.Text;
		EXPECT_EQ(Error.File, "/src/Bad.h");
		EXPECT_EQ(Error.Line, Case.Line + 1) << Case.Text << "\n-> " << Error.ToString();
		// Looks for a part of the message only, so its wording may change around that part.
		EXPECT_NE(Error.Message.find(Case.Message), std::string::npos) << Case.Text << "\n-> " << Error.ToString();
	}
}

TEST(HeaderParser, RequiresTheGeneratedIncludeLast)
{
	FHeader Header;
	FError Error;
	EXPECT_FALSE(
		ParseHeader("/src/Late.h",
					"#include \"Late.generated.h\"\n#include \"Other.h\"\nUSTRUCT()\nstruct FLate\n{\n\tGENERATED_BODY()\n};\n",
					Header, Error));
	// rfind with position 0 can match only at the very start, which makes this a test that the
	// error text begins with the given words. The rest of the message is left open.
	EXPECT_EQ(Error.ToString().rfind("/src/Late.h:2: error: #include found after Late.generated.h", 0), 0u) << Error.ToString();
	EXPECT_FALSE(ParseHeader("/src/Missing.h", "\n\nUSTRUCT()\nstruct FMissing\n{\n\tGENERATED_BODY()\n};\n", Header, Error));
	EXPECT_EQ(Error.Line, 3);
	EXPECT_NE(Error.Message.find("Missing.generated.h"), std::string::npos);
	// A header without reflected types needs no generated include.
	EXPECT_TRUE(ParseHeader("/src/Plain.h", "struct FPlain { int X; };\n", Header, Error));
}

TEST(CodeGenerator, WritesOneBodyMacroPerGeneratedBodyLine)
{
	FHeader Header;
	FError Error;
	ASSERT_TRUE(ParseHeader("/src/Sample.h", GoodHeader, Header, Error)) << Error.ToString();
	// One header gives two files: the generated header at index 0 and the source file for the
	// module at index 1.
	const std::vector<FGeneratedFile> Files = GenerateModule("Sample", {Header});
	ASSERT_EQ(Files.size(), 2u);
	EXPECT_EQ(Files[0].Name, "Sample.generated.h");
	EXPECT_EQ(Files[1].Name, "Sample.gen.cpp");
	const std::string& H = Files[0].Text;
	// The identifier joins the module name and the header's file name, with the dot turned into an
	// underscore. Both are Sample here, hence the repetition.
	EXPECT_NE(H.find("#define CURRENT_FILE_ID FID_Sample_Sample_h"), std::string::npos);
	EXPECT_NE(H.find("#define FID_Sample_Sample_h_27_GENERATED_BODY"), std::string::npos) << H; // FSampleBase
	EXPECT_NE(H.find("#define FID_Sample_Sample_h_53_GENERATED_BODY"), std::string::npos) << H; // USampleObject
	EXPECT_NE(H.find("enum class ESampleKind : uint8;"), std::string::npos);
	// The forward declaration has to stand inside the namespace again, with the same underlying
	// type, to name the same enum.
	EXPECT_NE(H.find("namespace ESampleLegacy { enum Type : int; }"), std::string::npos);
	const std::string& Cpp = Files[1].Text;
	// The source file includes the header by the very path that was given to ParseHeader.
	EXPECT_NE(Cpp.find("#include \"/src/Sample.h\""), std::string::npos);
	// The generated call casts the context object to its class, takes the arguments from the
	// parameter struct P and stores the result there too. OutNames is passed straight from P, so
	// what the function writes to it stays in P.
	EXPECT_NE(Cpp.find("P.ReturnValue = static_cast<USampleObject*>(Context)->Add(P.A, P.B, P.OutNames);"), std::string::npos)
		<< Cpp;
	EXPECT_NE(Cpp.find("\"ESampleKind::AutoDecompose\", int64(ESampleKind::AutoDecompose)"), std::string::npos);
	EXPECT_NE(Cpp.find("USampleObject(ObjectInitializer)"), std::string::npos);
}

// Default arguments become CPP_Default_<Param> metadata in the text that reflected properties import, and only
// UPARAM(ref) makes an out parameter a reference parameter too, as the engine's header tool marks them.
TEST(CodeGenerator, RecordsDefaultArgumentsAndMarksOutParametersAsTheEngineDoes)
{
	const char* Text = R"(#pragma once
#include "CoreMinimal.h"
#include "Defaults.generated.h"

UCLASS()
class SAMPLE_API UDefaults : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	static bool Run(UObject* Mesh, FString& OutError, UPARAM(ref) TArray<int32>& Kept, const FString& Name = TEXT("Hull A"),
					bool bDryRun = false, float Scale = 0.5f, ESampleKind Kind = ESampleKind::First,
					FSampleRecord Settings = FSampleRecord(), UObject* Outer = nullptr, FName Tag = NAME_None, int32 Count = -1);
};
)";
	FHeader Header;
	FError Error;
	ASSERT_TRUE(ParseHeader("/src/Defaults.h", Text, Header, Error)) << Error.ToString();
	ASSERT_EQ(Header.Classes.size(), 1u);
	ASSERT_EQ(Header.Classes[0].Functions.size(), 1u);
	const FMetaData& Meta = Header.Classes[0].Functions[0].Meta;
	// The expected text is not the C++ spelling: TEXT() and its quotes go, 0.5f loses its suffix,
	// ESampleKind::First loses its scope, and both nullptr and NAME_None become None. A
	// default-constructed struct gives an empty value.
	const std::pair<const char*, const char*> Defaults[] = {
		{"CPP_Default_Name", "Hull A"}, {"CPP_Default_bDryRun", "false"}, {"CPP_Default_Scale", "0.5"},
		{"CPP_Default_Kind", "First"},	{"CPP_Default_Settings", ""},	  {"CPP_Default_Outer", "None"},
		{"CPP_Default_Tag", "None"},	{"CPP_Default_Count", "-1"},
	};
	for (const auto& [Key, Value] : Defaults)
	{
		const std::string* Found = Meta.Find(Key);
		ASSERT_NE(Found, nullptr) << Key;
		EXPECT_EQ(*Found, Value) << Key;
	}
	// Parameters without a default must have no entry at all, which differs from the empty entry
	// that Settings gets.
	EXPECT_EQ(Meta.Find("CPP_Default_Mesh"), nullptr);
	EXPECT_EQ(Meta.Find("CPP_Default_OutError"), nullptr);

	// Copies the text out, because the vector returned by GenerateModule is gone at the end of
	// this statement.
	const std::string Cpp = GenerateModule("Sample", {Header})[1].Text;
	// The closing parenthesis is part of the search, so the match fails if any flag follows
	// CPF_OutParm. That is how the test shows that a plain out parameter is not marked as a
	// reference parameter.
	EXPECT_NE(Cpp.find("\"OutError\", int32(offsetof(Parms_Run, OutError)), uint64(CPF_Parm) | uint64(CPF_OutParm))"),
			  std::string::npos)
		<< Cpp;
	// This flag combination is expected from Kept, the one parameter marked UPARAM(ref).
	EXPECT_NE(Cpp.find("uint64(CPF_Parm) | uint64(CPF_OutParm) | uint64(CPF_ReferenceParm))"), std::string::npos) << Cpp;
	// A const reference is a reference and const parameter, but not an out parameter.
	EXPECT_NE(Cpp.find("\"Name\", int32(offsetof(Parms_Run, Name)), uint64(CPF_Parm) | uint64(CPF_ReferenceParm) | "
					   "uint64(CPF_ConstParm))"),
			  std::string::npos)
		<< Cpp;
}
