// Evaluates a property's EditCondition metadata against reflected data, the way a details panel decides whether the
// property is editable (or shown, with EditConditionHides). Understands what the plug-in's conditions use: bool
// properties, enum properties compared with == or != to a qualified enumerator (ETWHullType::AutoDecompose), !, &&,
// || and parentheses. A malformed condition or an unknown name fails the running test.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace TWTest
{
// A recursive descent parser that computes the result while it reads. Each Parse method starts at
// Pos in Text and leaves Pos behind what it consumed; ParseOr calls ParseAnd, which calls
// ParseUnary, so && binds tighter than ||. Owner and Container are borrowed: both must outlive the
// evaluator, and Container must point to an instance of Owner.
class FEditConditionEvaluator
{
public:
	FEditConditionEvaluator(const UStruct* InOwner, const void* InContainer) : Owner(InOwner), Container(InContainer) {}

	// True when the property has no condition.
	bool IsEditable(FName PropertyName)
	{
		const FProperty* Property = FindFProperty<FProperty>(Owner, PropertyName);
		if (!Property)
		{
			ADD_FAILURE() << "no property " << *PropertyName.ToString();
			return false;
		}
		const FString& Condition = Property->GetMetaData(TEXT("EditCondition"));
		if (Condition.IsEmpty())
			return true;
		Text = std::string(*Condition);
		Pos = 0;
		const bool bResult = ParseOr();
		SkipSpace();
		// ParseOr stops at the first token it cannot use, so a condition such as "bA bB" would
		// otherwise pass as plain bA.
		if (Pos != Text.size())
			ADD_FAILURE() << "trailing text in edit condition '" << Text << "'";
		return bResult;
	}

private:
	void SkipSpace()
	{
		while (Pos < Text.size() && std::isspace(static_cast<unsigned char>(Text[Pos])))
			++Pos;
	}
	bool Accept(const char* Token)
	{
		// Leading spaces are consumed even when the token does not match. That changes nothing for
		// the next attempt, which skips spaces as well.
		SkipSpace();
		const size_t Length = std::char_traits<char>::length(Token);
		if (Text.compare(Pos, Length, Token) != 0)
			return false;
		Pos += Length;
		return true;
	}
	std::string ReadName()
	{
		SkipSpace();
		const size_t Start = Pos;
		// The colon counts as part of a name so that ETWHullType::AutoDecompose is read in one
		// piece.
		while (Pos < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[Pos])) || Text[Pos] == '_' || Text[Pos] == ':'))
			++Pos;
		if (Start == Pos)
			ADD_FAILURE() << "expected a name at " << Start << " in '" << Text << "'";
		return Text.substr(Start, Pos - Start);
	}
	bool ParseOr()
	{
		bool bValue = ParseAnd();
		// The new operand is parsed on the left of ||. With bValue first, a true value would
		// short-circuit the call, leave the operand unread and end in a trailing text failure.
		// ParseAnd keeps the same order for &&.
		while (Accept("||"))
			bValue = ParseAnd() || bValue;
		return bValue;
	}
	bool ParseAnd()
	{
		bool bValue = ParseUnary();
		while (Accept("&&"))
			bValue = ParseUnary() && bValue;
		return bValue;
	}
	bool ParseUnary()
	{
		if (Accept("!"))
			return !ParseUnary();
		if (Accept("("))
		{
			const bool bValue = ParseOr();
			if (!Accept(")"))
				ADD_FAILURE() << "missing ')' in '" << Text << "'";
			return bValue;
		}
		return ParseComparison();
	}
	bool ParseComparison()
	{
		const std::string Name = ReadName();
		const FProperty* Property = FindFProperty<FProperty>(Owner, FName(Name.c_str()));
		if (!Property)
		{
			ADD_FAILURE() << "edit condition '" << Text << "' names no property " << Name;
			return false;
		}
		// A name followed by neither operator is a condition by itself and must be a bool.
		const bool bEqual = Accept("==");
		if (!bEqual && !Accept("!="))
		{
			if (const FBoolProperty* Bool = CastField<FBoolProperty>(const_cast<FProperty*>(Property)))
				return Bool->GetPropertyValue_InContainer(Container);
			ADD_FAILURE() << Name << " is not a bool in '" << Text << "'";
			return false;
		}
		const std::string Enumerator = ReadName();
		const FEnumProperty* EnumProperty = CastField<FEnumProperty>(const_cast<FProperty*>(Property));
		if (!EnumProperty)
		{
			ADD_FAILURE() << Name << " is not an enum in '" << Text << "'";
			return false;
		}
		const UEnum* Enum = EnumProperty->GetEnum();
		const int64 Wanted = Enum->GetValueByName(FName(Enumerator.c_str()));
		// rfind with position 0 tests for a prefix: the enumerator must start with the enum's own
		// name and "::", so a bare AutoDecompose is rejected.
		if (Wanted == INDEX_NONE || Enumerator.rfind(std::string(*Enum->GetName()) + "::", 0) != 0)
		{
			ADD_FAILURE() << Enumerator << " is no qualified enumerator of " << *Enum->GetName() << " in '" << Text << "'";
			return false;
		}
		const int64 Value = EnumProperty->GetUnderlyingProperty()->GetSignedIntPropertyValue(
			EnumProperty->ContainerPtrToValuePtr<void>(Container));
		// Covers both operators. For != with differing values, bEqual is false and the comparison
		// is false, so the result is true.
		return bEqual == (Value == Wanted);
	}

	const UStruct* Owner;
	const void* Container;
	std::string Text;
	size_t Pos = 0;
};

// Structs are recognised by their StaticStruct; other types are taken as objects and use GetClass,
// the class of the actual instance.
template <typename T> bool IsEditable(const T& Value, FName PropertyName)
{
	if constexpr (requires { T::StaticStruct(); })
		return FEditConditionEvaluator(T::StaticStruct(), &Value).IsEditable(PropertyName);
	else
		return FEditConditionEvaluator(Value.GetClass(), &Value).IsEditable(PropertyName);
}
} // namespace TWTest
