/*
 * Parses an edit condition into a tree of nodes stored in one array, then evaluates it against a
 * container. The parser's methods share the read position At; each consumes its part of the text,
 * appends nodes and returns the index of its subtree's root, or INDEX_NONE on failure. Children
 * are appended before their parent, so the root is the last node and not the first. Property nodes
 * refer to members of Owner, so the container given to Evaluate must be an instance of that
 * struct.
 */
#include "EditConditionExpression.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <cmath>

namespace TW
{
// Recursive descent over the text: Or := And ('||' And)*; And := Unary ('&&' Unary)*; Unary := '!' Unary | Compare;
// Compare := Primary (op Primary)?; Primary := '(' Or ')' | literal | name.
class FEditConditionParser
{
public:
	// Text and Nodes are held by reference, so both must outlive the parser.
	FEditConditionParser(const FString& InText, const UStruct* InOwner, TArray<FEditConditionExpression::FNode>& InNodes)
		: Text(InText), Owner(InOwner), Nodes(InNodes)
	{
	}

	int32 ParseAll()
	{
		const int32 Result = ParseOr();
		SkipSpace();
		// Leftover text is an error: "bA bB" parses bA and then fails with "Unexpected 'bB'".
		if (Result != INDEX_NONE && At < Text.Len())
		{
			return Fail(FString::Printf(TEXT("Unexpected '%s'"), *Text.Mid(At)));
		}
		return Result;
	}

	FString Error;

private:
	using FNode = FEditConditionExpression::FNode;
	using EOp = FNode::EOp;

	int32 Fail(const FString& Message)
	{
		// The first message wins, as it comes from the place where parsing broke.
		if (Error.IsEmpty())
			Error = Message;
		return INDEX_NONE;
	}
	void SkipSpace()
	{
		while (At < Text.Len() && FChar::IsWhitespace(Text[At]))
			++At;
	}
	// Consumes the token only on a match, though leading spaces are skipped either way, so
	// alternatives can be tried one after another.
	bool Match(const TCHAR* Token)
	{
		SkipSpace();
		const int32 Length = FCString::Strlen(Token);
		if (Text.Mid(At, Length) == Token)
		{
			At += Length;
			return true;
		}
		return false;
	}
	int32 Add(FNode Node) { return Nodes.Add(Node); }
	int32 Binary(EOp Op, int32 Left, int32 Right)
	{
		// Passes a failure of either side on without adding a node, so callers can hand in parse
		// results unchecked.
		if (Left == INDEX_NONE || Right == INDEX_NONE)
			return INDEX_NONE;
		FNode Node;
		Node.Op = Op;
		Node.Left = Left;
		Node.Right = Right;
		return Add(Node);
	}

	int32 ParseOr()
	{
		int32 Left = ParseAnd();
		// Chains fold to the left, so "A || B || C" becomes (A || B) || C. Each operand is a whole
		// And, which makes "A || B && C" read as A || (B && C).
		while (Left != INDEX_NONE && Match(TEXT("||")))
			Left = Binary(EOp::Or, Left, ParseAnd());
		return Left;
	}
	int32 ParseAnd()
	{
		int32 Left = ParseUnary();
		while (Left != INDEX_NONE && Match(TEXT("&&")))
			Left = Binary(EOp::And, Left, ParseUnary());
		return Left;
	}
	int32 ParseUnary()
	{
		SkipSpace();
		// A '!' followed by '=' is not a negation. The operand of a real one may be a whole
		// comparison: "!A == B" reads as !(A == B).
		if (At < Text.Len() && Text[At] == '!' && !(At + 1 < Text.Len() && Text[At + 1] == '='))
		{
			++At;
			const int32 Operand = ParseUnary();
			// Binary rejects a missing side, so the single operand is passed twice; EvaluateNode
			// reads only Left for Not.
			return Operand == INDEX_NONE ? INDEX_NONE : Binary(EOp::Not, Operand, Operand);
		}
		return ParseCompare();
	}
	int32 ParseCompare()
	{
		// There is no enum context on this side, so an enum literal is accepted only to the right
		// of the operator.
		const int32 Left = ParsePrimary(nullptr);
		if (Left == INDEX_NONE)
			return INDEX_NONE;
		// The two-character operators must come first: if "<" were tried before "<=", "A <= 3"
		// would leave "= 3" and fail.
		static const struct
		{
			const TCHAR* Token;
			EOp Op;
		} Ops[] = {{TEXT("=="), EOp::Equal},		{TEXT("!="), EOp::NotEqual}, {TEXT("<="), EOp::LessEqual},
				   {TEXT(">="), EOp::GreaterEqual}, {TEXT("<"), EOp::Less},		 {TEXT(">"), EOp::Greater}};
		for (const auto& Candidate : Ops)
		{
			if (Match(Candidate.Token))
			{
				// An enum literal on the right resolves through the enum of the property on the left.
				const FProperty* LeftProperty = Nodes[Left].Op == EOp::Property ? Nodes[Left].Property : nullptr;
				return Binary(Candidate.Op, Left, ParsePrimary(LeftProperty));
			}
		}
		// At most one operator is taken, so in "1 < 2 < 3" the rest "< 3" is left over and
		// ParseAll rejects it.
		return Left;
	}
	int32 ParsePrimary(const FProperty* EnumContext)
	{
		SkipSpace();
		if (Match(TEXT("(")))
		{
			const int32 Inner = ParseOr();
			if (Inner != INDEX_NONE && !Match(TEXT(")")))
				return Fail(TEXT("Expected ')'"));
			return Inner;
		}
		const int32 Start = At;
		// Colons and dots belong to the token, so "EMode::Fast" and "0.5" are each read whole. A
		// minus counts only as the first character: "-5" is a number, while "A-5" stops after A.
		while (At < Text.Len() && (FChar::IsAlnum(Text[At]) || Text[At] == '_' || Text[At] == ':' || Text[At] == '.' ||
								   (At == Start && Text[At] == '-')))
			++At;
		const FString Token = Text.Mid(Start, At - Start);
		if (Token.IsEmpty())
			return Fail(At < Text.Len() ? FString::Printf(TEXT("Unexpected '%s'"), *Text.Mid(At))
										: FString(TEXT("Expected a value")));
		FNode Node;
		if (Token == TEXT("true") || Token == TEXT("false"))
		{
			// Only the value is set here, which relies on a fresh FNode being a literal of kind
			// Bool.
			Node.Literal.bValue = Token == TEXT("true");
			return Add(Node);
		}
		if (Token == TEXT("nullptr") || Token == TEXT("NULL"))
		{
			Node.Literal.Kind = FEditConditionExpression::FValue::EKind::Object;
			return Add(Node);
		}
		double Number = 0.0;
		// Infinity and NaN are not accepted as numbers; such a token goes on to the checks below,
		// down to the property lookup.
		if (LexTryParseString(Number, *Token) && std::isfinite(Number))
		{
			Node.Literal.Kind = FEditConditionExpression::FValue::EKind::Number;
			Node.Literal.Number = Number;
			return Add(Node);
		}
		if (Token.Contains(TEXT("::")))
		{
			const UEnum* Enum = GetEnum(EnumContext);
			const int32 Separator = Token.Find(TEXT("::"));
			const FString EnumName = Token.Left(Separator);
			const FString Value = Token.Mid(Separator + 2);
			// The name before "::" must be that of the compared property's own enum, so a value of
			// another enum is an error and not a silent number comparison.
			if (!Enum || (Enum->GetName() != EnumName))
				return Fail(FString::Printf(TEXT("'%s' is not a value of the compared property's enum"), *Token));
			const int32 EnumIndex = Enum->GetIndexByName(FName(*Value));
			if (EnumIndex == INDEX_NONE)
				return Fail(FString::Printf(TEXT("Unknown enum value '%s'"), *Token));
			Node.Literal.Kind = FEditConditionExpression::FValue::EKind::Number;
			// Stored as a number to compare with what EvaluateNode reads from the property. The
			// value is needed and not the index, as the two can differ.
			Node.Literal.Number = double(Enum->GetValueByIndex(EnumIndex));
			return Add(Node);
		}
		const FProperty* Property = Owner ? FindFProperty<FProperty>(Owner, FName(*Token)) : nullptr;
		// Limited to the kinds EvaluateNode can read; a string or struct member is reported as
		// unknown.
		if (!Property || !(CastField<FBoolProperty>(Property) || CastField<FNumericProperty>(Property) ||
						   CastField<FEnumProperty>(Property) || CastField<FObjectPropertyBase>(Property)))
			return Fail(FString::Printf(TEXT("Unknown property '%s'"), *Token));
		Node.Op = EOp::Property;
		Node.Property = Property;
		return Add(Node);
	}
	// Covers both enum properties and numeric properties that carry an enum; otherwise null, which
	// makes an enum literal fail.
	static const UEnum* GetEnum(const FProperty* Property)
	{
		if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
			return Enum->GetEnum();
		if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
			return Numeric->GetIntPropertyEnum();
		return nullptr;
	}

	const FString& Text;
	const UStruct* Owner;
	TArray<FNode>& Nodes;
	int32 At = 0;
};

// Replaces any earlier expression. OutError is written only on failure.
bool FEditConditionExpression::Parse(const FString& Text, const UStruct* Owner, FString& OutError)
{
	Nodes.Reset();
	FEditConditionParser Parser(Text, Owner, Nodes);
	Root = Parser.ParseAll();
	if (Root == INDEX_NONE)
	{
		OutError = Parser.Error.IsEmpty() ? FString(TEXT("Expected a value")) : Parser.Error;
		// Drops what was added before the error: "bA &&" has already stored the node for bA when
		// the missing operand is found.
		Nodes.Reset();
		return false;
	}
	return true;
}

// Without a parsed expression or a container the condition counts as met. A bare number is true
// when it is not zero, a bare object when it is not null.
bool FEditConditionExpression::Evaluate(const void* Container) const
{
	if (!IsValid() || !Container)
	{
		return true;
	}
	const FValue Value = EvaluateNode(Root, Container);
	switch (Value.Kind)
	{
		case FValue::EKind::Bool:
			return Value.bValue;
		case FValue::EKind::Number:
			return Value.Number != 0.0;
		case FValue::EKind::Object:
			return Value.Object != nullptr;
	}
	return true;
}

FEditConditionExpression::FValue FEditConditionExpression::EvaluateNode(int32 Index, const void* Container) const
{
	const FNode& Node = Nodes[Index];
	FValue Result;
	auto Truth = [](const FValue& Value)
	{
		return Value.Kind == FValue::EKind::Bool	 ? Value.bValue
			   : Value.Kind == FValue::EKind::Number ? Value.Number != 0.0
													 : Value.Object != nullptr;
	};
	switch (Node.Op)
	{
		case FNode::EOp::Literal:
			return Node.Literal;
		case FNode::EOp::Property:
			if (const FBoolProperty* Bool = CastField<FBoolProperty>(Node.Property))
			{
				Result.bValue = Bool->GetPropertyValue_InContainer(Container);
			}
			else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Node.Property))
			{
				Result.Kind = FValue::EKind::Object;
				Result.Object = Object->GetObjectPropertyValue_InContainer(Container);
			}
			else
			{
				const FNumericProperty* Numeric = CastField<FNumericProperty>(Node.Property);
				// An enum property is not itself numeric, so the cast above gives null and the
				// value is read through the underlying integer property.
				if (const FEnumProperty* Enum = CastField<FEnumProperty>(Node.Property))
					Numeric = Enum->GetUnderlyingProperty();
				const void* Address = Node.Property->ContainerPtrToValuePtr(Container);
				Result.Kind = FValue::EKind::Number;
				// Integers become doubles, which are exact for magnitudes up to 2^53; larger
				// neighbouring values can compare as equal.
				Result.Number = Numeric->IsFloatingPoint() ? Numeric->GetFloatingPointPropertyValue(Address)
								: Numeric->IsSigned()	   ? double(Numeric->GetSignedIntPropertyValue(Address))
														   : double(Numeric->GetUnsignedIntPropertyValue(Address));
			}
			return Result;
		case FNode::EOp::Not:
			Result.bValue = !Truth(EvaluateNode(Node.Left, Container));
			return Result;
		case FNode::EOp::And:
			Result.bValue = Truth(EvaluateNode(Node.Left, Container)) && Truth(EvaluateNode(Node.Right, Container));
			return Result;
		case FNode::EOp::Or:
			Result.bValue = Truth(EvaluateNode(Node.Left, Container)) || Truth(EvaluateNode(Node.Right, Container));
			return Result;
		default:
			break;
	}
	// The literal, property and logical cases have returned, so only the six comparisons get here.
	const FValue Left = EvaluateNode(Node.Left, Container);
	const FValue Right = EvaluateNode(Node.Right, Container);
	auto AsNumber = [](const FValue& Value)
	{
		return Value.Kind == FValue::EKind::Number ? Value.Number
			   : Value.Kind == FValue::EKind::Bool ? (Value.bValue ? 1.0 : 0.0)
												   : (Value.Object ? 1.0 : 0.0);
	};
	// One object side is enough to compare pointers for == and !=. The other side's Object is null
	// unless it is an object too, so "Target != 0" acts like "Target != nullptr".
	const bool bObjects = Left.Kind == FValue::EKind::Object || Right.Kind == FValue::EKind::Object;
	// For mixed kinds a true bool or a non-null object counts as 1, so "bFlag == 1" holds when
	// bFlag is set.
	const double A = AsNumber(Left);
	const double B = AsNumber(Right);
	switch (Node.Op)
	{
		case FNode::EOp::Equal:
			Result.bValue = bObjects ? Left.Object == Right.Object : A == B;
			break;
		case FNode::EOp::NotEqual:
			Result.bValue = bObjects ? Left.Object != Right.Object : A != B;
			break;
		case FNode::EOp::Less:
			Result.bValue = A < B;
			break;
		case FNode::EOp::LessEqual:
			Result.bValue = A <= B;
			break;
		case FNode::EOp::Greater:
			Result.bValue = A > B;
			break;
		case FNode::EOp::GreaterEqual:
			Result.bValue = A >= B;
			break;
		default:
			break;
	}
	return Result;
}
} // namespace TW
