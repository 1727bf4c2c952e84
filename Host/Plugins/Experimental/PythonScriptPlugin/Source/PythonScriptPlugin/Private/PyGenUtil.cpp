/*
 * Turns reflected names into Python names and sorts a function's parameters into what a caller
 * passes and what it gets back. The property, enumerator and function names all pass through
 * PythonizeName, so word splitting and the keyword rule are the same for each. A parameter passed
 * by non-const reference appears in both the input and the output list.
 */
#include "PyGenUtil.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <cctype>

namespace PyGenUtil
{
namespace
{
const TCHAR* const PythonKeywords[] = {
	TEXT("False"),	TEXT("None"),	TEXT("True"),	 TEXT("and"),	   TEXT("as"),		 TEXT("assert"), TEXT("async"),
	TEXT("await"),	TEXT("break"),	TEXT("class"),	 TEXT("continue"), TEXT("def"),		 TEXT("del"),	 TEXT("elif"),
	TEXT("else"),	TEXT("except"), TEXT("finally"), TEXT("for"),	   TEXT("from"),	 TEXT("global"), TEXT("if"),
	TEXT("import"), TEXT("in"),		TEXT("is"),		 TEXT("lambda"),   TEXT("nonlocal"), TEXT("not"),	 TEXT("or"),
	TEXT("pass"),	TEXT("raise"),	TEXT("return"),	 TEXT("try"),	   TEXT("while"),	 TEXT("with"),	 TEXT("yield"),
};

bool IsUpper(TCHAR C)
{
	return std::isupper(static_cast<unsigned char>(C)) != 0;
}
bool IsLowerOrDigit(TCHAR C)
{
	return std::islower(static_cast<unsigned char>(C)) != 0 || std::isdigit(static_cast<unsigned char>(C)) != 0;
}

bool IsPurePythonOut(const FProperty* Param)
{
	// An out parameter that is also a reference is read by the function, so the caller must pass
	// it; a const one is input only. Neither counts as pure output.
	return Param->HasAnyPropertyFlags(CPF_OutParm) && !Param->HasAnyPropertyFlags(CPF_ReferenceParm | CPF_ConstParm);
}
} // namespace

FString PythonizeName(const FString& Name)
{
	FString Out;
	const int32 Len = Name.Len();
	for (int32 Index = 0; Index < Len; ++Index)
	{
		const TCHAR C = Name[Index];
		// Leading underscores are dropped and runs collapse to one: "__A__B" becomes "a_b".
		if (C == TEXT('_'))
		{
			if (!Out.IsEmpty() && !Out.EndsWith(TEXT("_")))
				Out.AppendChar(C);
			continue;
		}
		// A word starts at an upper-case letter after a lower-case letter or digit, and at the last capital of a run
		// that a lower-case letter follows ("UCXImport" -> "ucx" + "import"), unless that letter is the plural `s`
		// of the run ("TriangleIDs" -> "triangle" + "ids").
		const bool bPluralS =
			Index + 1 < Len && Name[Index + 1] == TEXT('s') && (Index + 2 == Len || !IsLowerOrDigit(Name[Index + 2]));
		// A digit counts like a lower-case letter, so a capital after it starts a word: "Box2D"
		// becomes "box2_d". An underscore already at the end of Out is not doubled.
		if (IsUpper(C) && Index > 0 && !Out.IsEmpty() && !Out.EndsWith(TEXT("_")) &&
			(IsLowerOrDigit(Name[Index - 1]) || (IsUpper(Name[Index - 1]) && Index + 1 < Len &&
												 std::islower(static_cast<unsigned char>(Name[Index + 1])) && !bPluralS)))
			Out.AppendChar(TEXT('_'));
		Out.AppendChar(TCHAR(std::tolower(static_cast<unsigned char>(C))));
	}
	for (const TCHAR* Keyword : PythonKeywords)
		if (Out == Keyword)
			return Out + TEXT("_");
	return Out;
}

FString PythonizePropertyName(const FProperty* Property)
{
	FString Name = Property->GetName();
	// The capital after the `b` is required, so a boolean named "blocked" keeps its first letter.
	if (CastField<FBoolProperty>(Property) && Name.Len() > 1 && Name[0] == TEXT('b') && IsUpper(Name[1]))
		Name.RightChopInline(1);
	return PythonizeName(Name);
}

FString PythonizeEnumEntryName(const FString& Name)
{
	// The keyword check runs before the upper-casing, so an enumerator "Pass" becomes "PASS_".
	return PythonizeName(Name).ToUpper();
}

FString GetEnumPythonName(const UEnum* Enum)
{
	const FString Name = Enum->GetName();
	// Needs a capital after the E, so "Extent" is not cut to "xtent".
	return Name.Len() > 1 && Name[0] == TEXT('E') && IsUpper(Name[1]) ? Name.RightChop(1) : Name;
}

TArray<FProperty*> GetInputParams(const UFunction* Function)
{
	TArray<FProperty*> Params;
	for (FProperty* Param : Function->GetOwnProperties())
		if (!Param->HasAnyPropertyFlags(CPF_ReturnParm) && !IsPurePythonOut(Param))
			Params.Add(Param);
	return Params;
}

TArray<FProperty*> GetOutputParams(const UFunction* Function)
{
	TArray<FProperty*> Params;
	if (FProperty* Return = Function->GetReturnProperty())
		Params.Add(Return);
	// The return value was added first and is skipped here, or it would be returned twice.
	for (FProperty* Param : Function->GetOwnProperties())
		if (!Param->HasAnyPropertyFlags(CPF_ReturnParm) && Param->HasAnyPropertyFlags(CPF_OutParm) &&
			!Param->HasAnyPropertyFlags(CPF_ConstParm))
			Params.Add(Param);
	return Params;
}
} // namespace PyGenUtil
