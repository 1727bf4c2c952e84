// FEditConditionExpression: an EditCondition written in a property's metadata, evaluated against the container
// that holds the property. The grammar: bool properties, numeric and enum properties compared with literals
// ("Kind == ETWJointKind::Hinge", "Count > 2", "Scale != 0.5"), object properties compared with nullptr, true and
// false, ! && || and parentheses. Names resolve to properties of Owner (the struct or class of the container).
#pragma once

#include "CoreMinimal.h"
#include "UObject/UnrealType.h"

namespace TW
{
class PROPERTYEDITOR_API FEditConditionExpression
{
public:
	// Parses Text; false with OutError ("Unknown property 'bFoo'", "Expected ')'", ...) when it is not an expression of
	// the grammar. The expression then stays empty.
	bool Parse(const FString& Text, const UStruct* Owner, FString& OutError);
	bool IsValid() const { return Nodes.Num() > 0; }
	// The condition for one container; true for an empty expression.
	bool Evaluate(const void* Container) const;

private:
	struct FValue
	{
		enum class EKind : uint8
		{
			Bool,
			Number,
			Object,
		} Kind = EKind::Bool;
		bool bValue = false;
		double Number = 0.0;
		const void* Object = nullptr;
	};
	struct FNode
	{
		enum class EOp : uint8
		{
			Literal,
			Property,
			Not,
			And,
			Or,
			Equal,
			NotEqual,
			Less,
			LessEqual,
			Greater,
			GreaterEqual,
		} Op = EOp::Literal;
		FValue Literal;
		const FProperty* Property = nullptr;
		int32 Left = INDEX_NONE;
		int32 Right = INDEX_NONE;
	};
	FValue EvaluateNode(int32 Index, const void* Container) const;

	friend class FEditConditionParser;
	TArray<FNode> Nodes;
	int32 Root = INDEX_NONE;
};
} // namespace TW
