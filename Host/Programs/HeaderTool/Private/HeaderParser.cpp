/*
 * Turns the text of one header into an FHeader listing its reflected classes, structs, enums and
 * native interfaces. ParseHeader tokenizes the text and hands the tokens to FParser, which moves a
 * shared cursor, Pos, forward through them. Run recognises the reflection macros at file scope,
 * and the Parse methods it calls consume whole declarations and append finished records to the
 * output. Specifiers are checked against the rule tables while a macro's arguments are read, and
 * ApplyRules later turns them into flags and metadata. The first error throws FParseFailure, which
 * ParseHeader converts into an FError and a false result.
 */
#include "HeaderParser.h"

#include "HeaderTokenizer.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace HeaderTool
{
// Keys are unique and compared with case. Because a later Set replaces an earlier one, the order
// of calls decides which source of metadata wins; ApplyRules and ParseFunction depend on that.
void FMetaData::Set(const std::string& Key, const std::string& Value)
{
	for (auto& Entry : Entries)
		if (Entry.first == Key)
		{
			// Replacing in place keeps the entry at its first position, so entries stay in the
			// order in which their keys first appeared.
			Entry.second = Value;
			return;
		}
	Entries.emplace_back(Key, Value);
}

// The result points at the stored value, not at a copy, and is null when the key is absent. A key
// stored with an empty value is still found, so test the pointer and not the text.
const std::string* FMetaData::Find(const std::string& Key) const
{
	for (const auto& Entry : Entries)
		if (Entry.first == Key)
			return &Entry.second;
	return nullptr;
}

namespace
{
// Thrown inside the parser and turned into the FError of ParseHeader; never leaves this file.
struct FParseFailure : std::runtime_error
{
	// Line of the offending token or include; the message itself travels in the runtime_error
	// base.
	int Line;
	FParseFailure(int InLine, const std::string& Message) : std::runtime_error(Message), Line(InLine) {}
};

// Used for specifier names and for `meta`, so `editanywhere` matches `EditAnywhere`.
bool EqualsNoCase(const std::string& A, const char* B)
{
	size_t I = 0;
	// The cast to unsigned char is needed because tolower is undefined for negative char values,
	// which non-ASCII bytes can produce.
	for (; I < A.size() && B[I]; ++I)
		if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
			return false;
	// Both strings must end together; otherwise `Edit` would match `EditAnywhere` as a prefix.
	return I == A.size() && !B[I];
}

// Drops the surrounding quotes and resolves simple escapes: \n and \t become control characters,
// and any other escaped character stands for itself, so \" gives a plain quote. Text that does not
// start with a quote is returned unchanged.
std::string Unquote(const std::string& Literal)
{
	if (Literal.size() < 2 || Literal.front() != '"')
		return Literal;
	std::string Out;
	for (size_t I = 1; I + 1 < Literal.size(); ++I)
	{
		char C = Literal[I];
		// The bound makes sure that the character after the backslash lies before the closing
		// quote, so the quote is never taken as an escaped character.
		if (C == '\\' && I + 2 < Literal.size())
		{
			const char E = Literal[++I];
			C = E == 'n' ? '\n' : E == 't' ? '\t' : E;
		}
		Out += C;
	}
	return Out;
}

// Two tokens need a space only when both are words, numbers or strings and would otherwise merge,
// as in `const FString`. Punctuation on either side separates them already.
bool NeedsSpace(const FToken& A, const FToken& B)
{
	auto Wordy = [](const FToken& T)
	{ return T.Kind == FToken::EKind::Identifier || T.Kind == FToken::EKind::Number || T.Kind == FToken::EKind::String; };
	return Wordy(A) && Wordy(B);
}

// Rebuilds source text from the tokens [Begin, End) with normalized spacing. `TMap<FName,int32>`
// becomes `TMap<FName, int32>`, and `const FString& Name` becomes `const FString&Name`, which is
// still valid C++.
std::string JoinTokens(const std::vector<FToken>& Tokens, size_t Begin, size_t End)
{
	std::string Out;
	for (size_t I = Begin; I < End; ++I)
	{
		if (I > Begin && (NeedsSpace(Tokens[I - 1], Tokens[I]) || Tokens[I - 1].Is(",")))
			Out += ' ';
		Out += Tokens[I].Text;
	}
	return Out;
}

// A default argument in the text form the engine's header tool records as CPP_Default_<Param> metadata and
// reflected properties import: `true`, `0.5` (no float suffix), `Text` for TEXT("Text") or "Text", `None` for nullptr
// and NAME_None, `Convex` for ETWHullType::Convex, and empty for a default-constructed value (`FTWFitSettings()`).
std::string DefaultValueText(const std::vector<FToken>& Tokens, size_t Begin, size_t End)
{
	// Only the quotes are cut off here. Escapes stay as written in the source, unlike in Unquote.
	if (End - Begin == 1 && Tokens[Begin].Kind == FToken::EKind::String)
		return Tokens[Begin].Text.substr(1, Tokens[Begin].Text.size() - 2);
	if (End - Begin == 4 && Tokens[Begin].Is("TEXT") && Tokens[Begin + 2].Kind == FToken::EKind::String)
		return Tokens[Begin + 2].Text.substr(1, Tokens[Begin + 2].Text.size() - 2);
	if (End - Begin == 1 && (Tokens[Begin].Is("nullptr") || Tokens[Begin].Is("NAME_None")))
		return "None";
	// Covers exactly one qualifier. A longer path such as A::B::C has five tokens and falls
	// through to the joined text.
	if (End - Begin == 3 && Tokens[Begin].IsIdentifier() && Tokens[Begin + 1].Is("::") && Tokens[Begin + 2].IsIdentifier())
		return Tokens[Begin + 2].Text;
	// Three tokens leave no room for arguments, so this is `Type()` or `Type{}`. `FVector(1, 0,
	// 0)` is longer and is kept as its joined text.
	if (End - Begin == 3 && Tokens[Begin].IsIdentifier() && (Tokens[Begin + 1].Is("(") || Tokens[Begin + 1].Is("{")))
		return "";
	std::string Text = JoinTokens(Tokens, Begin, End);
	// Two tokens are allowed so that a sign can precede the number: `-0.5f` becomes `-0.5`. The
	// search for x keeps hexadecimal values whole, since the last digit of `0xFF` is not a suffix.
	if (End - Begin <= 2 && Tokens[End - 1].Kind == FToken::EKind::Number && !Text.empty() &&
		(Text.back() == 'f' || Text.back() == 'F') && Text.find_first_of("xX") == std::string::npos)
		Text.pop_back();
	return Text;
}

// How a specifier maps to flags and metadata. Value: whether the specifier takes `=value`.
struct FSpecifierRule
{
	// Canonical spelling. ParseSpecifierList matches it without regard to case and then writes
	// this form into the specifier.
	const char* Name;
	const char* Flags; // " | "-joined flag names, may be empty
	// Null when the specifier adds no metadata.
	const char* MetaKey;
	// Null means that the value written in the header is used, as for `Category`. An empty string
	// is different: it stores the key with an empty value, as `Flags` does for enums.
	const char* MetaValue;
	enum EValue
	{
		// Writing `=value` after the specifier is an error.
		NoValue,
		// The specifier is an error without `=value`.
		Value,
		// Accepted with or without a value.
		OptionalValue
	} ValueRule;
};

// Shared by UCLASS and UINTERFACE. An entry with empty flags and no metadata key makes the
// specifier legal without recording flags or metadata for it. The value of `Config` is picked up
// separately in ParseClass, which stores it as the config name.
const FSpecifierRule ClassRules[] = {
	{"Abstract", "CLASS_Abstract", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Config", "CLASS_Config", nullptr, nullptr, FSpecifierRule::Value},
	{"DefaultConfig", "CLASS_DefaultConfig", nullptr, nullptr, FSpecifierRule::NoValue},
	{"GlobalUserConfig", "CLASS_GlobalUserConfig", nullptr, nullptr, FSpecifierRule::NoValue},
	{"ProjectUserConfig", "CLASS_ProjectUserConfig", nullptr, nullptr, FSpecifierRule::NoValue},
	{"PerObjectConfig", "CLASS_PerObjectConfig", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Transient", "CLASS_Transient", nullptr, nullptr, FSpecifierRule::NoValue},
	{"NonTransient", "", nullptr, nullptr, FSpecifierRule::NoValue},
	{"EditInlineNew", "CLASS_EditInlineNew", nullptr, nullptr, FSpecifierRule::NoValue},
	{"NotEditInlineNew", "", nullptr, nullptr, FSpecifierRule::NoValue},
	{"DefaultToInstanced", "CLASS_DefaultToInstanced", nullptr, nullptr, FSpecifierRule::NoValue},
	{"MinimalAPI", "CLASS_MinimalAPI", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Deprecated", "CLASS_Deprecated", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Const", "CLASS_Const", nullptr, nullptr, FSpecifierRule::NoValue},
	{"HideDropdown", "CLASS_HideDropDown", nullptr, nullptr, FSpecifierRule::NoValue},
	{"NotPlaceable", "CLASS_NotPlaceable", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Placeable", "", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Blueprintable", "", "IsBlueprintBase", "true", FSpecifierRule::NoValue},
	{"NotBlueprintable", "", "IsBlueprintBase", "false", FSpecifierRule::NoValue},
	{"BlueprintType", "", "BlueprintType", "true", FSpecifierRule::NoValue},
	{"NotBlueprintType", "", "NotBlueprintType", "true", FSpecifierRule::NoValue},
	{"CustomConstructor", "", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Within", "", nullptr, nullptr, FSpecifierRule::Value},
	{"ClassGroup", "", "ClassGroupNames", nullptr, FSpecifierRule::Value},
	{"HideCategories", "", "HideCategories", nullptr, FSpecifierRule::Value},
	{"ShowCategories", "", nullptr, nullptr, FSpecifierRule::Value},
	{"AutoExpandCategories", "", "AutoExpandCategories", nullptr, FSpecifierRule::Value},
	{"AutoCollapseCategories", "", "AutoCollapseCategories", nullptr, FSpecifierRule::Value},
	{"PrioritizeCategories", "", "PrioritizeCategories", nullptr, FSpecifierRule::Value},
	{"CollapseCategories", "CLASS_CollapseCategories", nullptr, nullptr, FSpecifierRule::NoValue},
	{"DontCollapseCategories", "", nullptr, nullptr, FSpecifierRule::NoValue},
	{"AdvancedClassDisplay", "", "AdvancedClassDisplay", "true", FSpecifierRule::NoValue},
	{"Experimental", "", "DevelopmentStatus", "Experimental", FSpecifierRule::NoValue},
	{"EarlyAccessPreview", "", "DevelopmentStatus", "EarlyAccess", FSpecifierRule::NoValue},
	{"Optional", "CLASS_Optional", nullptr, nullptr, FSpecifierRule::NoValue},
};

// `Immutable` brings STRUCT_Atomic with it, and AppendFlags removes the repeat if `Atomic` is
// written too.
const FSpecifierRule StructRules[] = {
	{"BlueprintType", "", "BlueprintType", "true", FSpecifierRule::NoValue},
	{"Atomic", "STRUCT_Atomic", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Immutable", "STRUCT_Atomic | STRUCT_Immutable", nullptr, nullptr, FSpecifierRule::NoValue},
	{"NoExport", "", nullptr, nullptr, FSpecifierRule::NoValue},
};

const FSpecifierRule EnumRules[] = {
	{"BlueprintType", "", "BlueprintType", "true", FSpecifierRule::NoValue},
	{"Flags", "", "Bitflags", "", FSpecifierRule::NoValue},
};

// Several specifiers overlap in their flags. `EditAnywhere, Interp` names CPF_Edit twice, yet the
// property ends up with it once because AppendFlags skips flags already present.
const FSpecifierRule PropertyRules[] = {
	{"EditAnywhere", "CPF_Edit", nullptr, nullptr, FSpecifierRule::NoValue},
	{"EditDefaultsOnly", "CPF_Edit | CPF_DisableEditOnInstance", nullptr, nullptr, FSpecifierRule::NoValue},
	{"EditInstanceOnly", "CPF_Edit | CPF_DisableEditOnTemplate", nullptr, nullptr, FSpecifierRule::NoValue},
	{"VisibleAnywhere", "CPF_Edit | CPF_EditConst", nullptr, nullptr, FSpecifierRule::NoValue},
	{"VisibleDefaultsOnly", "CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance", nullptr, nullptr, FSpecifierRule::NoValue},
	{"VisibleInstanceOnly", "CPF_Edit | CPF_EditConst | CPF_DisableEditOnTemplate", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintReadWrite", "CPF_BlueprintVisible", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintReadOnly", "CPF_BlueprintVisible | CPF_BlueprintReadOnly", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintAssignable", "CPF_BlueprintAssignable", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintCallable", "CPF_BlueprintCallable", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintAuthorityOnly", "CPF_BlueprintAuthorityOnly", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintGetter", "CPF_BlueprintVisible", "BlueprintGetter", nullptr, FSpecifierRule::Value},
	{"BlueprintSetter", "CPF_BlueprintVisible", "BlueprintSetter", nullptr, FSpecifierRule::Value},
	{"Config", "CPF_Config", nullptr, nullptr, FSpecifierRule::NoValue},
	{"GlobalConfig", "CPF_Config | CPF_GlobalConfig", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Transient", "CPF_Transient", nullptr, nullptr, FSpecifierRule::NoValue},
	{"DuplicateTransient", "CPF_DuplicateTransient", nullptr, nullptr, FSpecifierRule::NoValue},
	{"TextExportTransient", "CPF_TextExportTransient", nullptr, nullptr, FSpecifierRule::NoValue},
	{"NonPIEDuplicateTransient", "CPF_NonPIEDuplicateTransient", nullptr, nullptr, FSpecifierRule::NoValue},
	{"NonTransactional", "CPF_NonTransactional", nullptr, nullptr, FSpecifierRule::NoValue},
	{"SkipSerialization", "CPF_SkipSerialization", nullptr, nullptr, FSpecifierRule::NoValue},
	{"AdvancedDisplay", "CPF_AdvancedDisplay", nullptr, nullptr, FSpecifierRule::NoValue},
	{"SimpleDisplay", "CPF_SimpleDisplay", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Instanced", "CPF_PersistentInstance | CPF_ExportObject | CPF_InstancedReference", "EditInline", "true",
	 FSpecifierRule::NoValue},
	{"Export", "CPF_ExportObject", nullptr, nullptr, FSpecifierRule::NoValue},
	{"NoClear", "CPF_NoClear", nullptr, nullptr, FSpecifierRule::NoValue},
	{"EditFixedSize", "CPF_EditFixedSize", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Interp", "CPF_Edit | CPF_BlueprintVisible | CPF_Interp", nullptr, nullptr, FSpecifierRule::NoValue},
	{"SaveGame", "CPF_SaveGame", nullptr, nullptr, FSpecifierRule::NoValue},
	{"AssetRegistrySearchable", "CPF_AssetRegistrySearchable", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Category", "", "Category", nullptr, FSpecifierRule::Value},
};

// The two event specifiers map to the same flags here. ParseFunction tells them apart afterwards
// through bNativeEvent and bImplementableEvent.
const FSpecifierRule FunctionRules[] = {
	{"BlueprintCallable", "FUNC_BlueprintCallable", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintPure", "FUNC_BlueprintCallable | FUNC_BlueprintPure", nullptr, nullptr, FSpecifierRule::OptionalValue},
	{"BlueprintImplementableEvent", "FUNC_Event | FUNC_BlueprintEvent", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintNativeEvent", "FUNC_Event | FUNC_BlueprintEvent", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintAuthorityOnly", "FUNC_BlueprintAuthorityOnly", nullptr, nullptr, FSpecifierRule::NoValue},
	{"BlueprintCosmetic", "FUNC_BlueprintCosmetic", nullptr, nullptr, FSpecifierRule::NoValue},
	{"CallInEditor", "", "CallInEditor", "true", FSpecifierRule::NoValue},
	{"Exec", "FUNC_Exec", nullptr, nullptr, FSpecifierRule::NoValue},
	{"SealedEvent", "", nullptr, nullptr, FSpecifierRule::NoValue},
	{"Category", "", "Category", nullptr, FSpecifierRule::Value},
};

// A rule array with its length and a noun for error messages, so one set of parsing methods serves
// all kinds of declaration.
struct FSpecifierTable
{
	// Not owned; it points at one of the static arrays above.
	const FSpecifierRule* Rules;
	size_t Count;
	const char* What; // "class", "variable", ...
};

// Takes the array by reference so that N is deduced, which keeps Count right when rules are added
// or removed.
template <size_t N> FSpecifierTable MakeTable(const FSpecifierRule (&Rules)[N], const char* What)
{
	return {Rules, N, What};
}

// Splits the joined names and adds those not yet in the list, keeping the order of first
// appearance.
void AppendFlags(std::vector<std::string>& Flags, const std::string& Joined)
{
	size_t Start = 0;
	while (Start < Joined.size())
	{
		size_t End = Joined.find(" | ", Start);
		if (End == std::string::npos)
			End = Joined.size();
		const std::string Flag = Joined.substr(Start, End - Start);
		if (!Flag.empty() && std::find(Flags.begin(), Flags.end(), Flag) == Flags.end())
			Flags.push_back(Flag);
		// Three is the length of the separator. For `CPF_Edit | CPF_EditConst` the separator is
		// found at 8, so the next name starts at 11. After the last name Start passes the end of
		// the text and the loop stops; an empty string never enters it.
		Start = End + 3;
	}
}

// A forward-only parser over the token list of one header. It keeps references to the path, tokens
// and output passed in, so these must outlive it. Tokens are also held by reference inside the
// methods, which works because the list is const here and does not change while parsing.
class FParser
{
public:
	FParser(const std::string& InPath, const FTokenizedFile& InFile, FHeader& InOut) : Path(InPath), File(InFile), Out(InOut) {}

	// Handles file scope. Tokens that matter to reflection go to a Parse method that consumes the
	// declaration, and the rest are stepped over one at a time. Members of ordinary classes are
	// walked here too, which is why a UPROPERTY in a class without UCLASS reaches the error below.
	void Run()
	{
		while (!Peek().IsEnd())
		{
			const FToken& T = Peek();
			if (T.Is("UCLASS") || T.Is("UINTERFACE"))
				ParseClass(T.Is("UINTERFACE"));
			else if (T.Is("USTRUCT"))
				ParseStruct();
			else if (T.Is("UENUM"))
				ParseEnum();
			else if (T.Is("UPROPERTY") || T.Is("UFUNCTION") || T.Is("GENERATED_BODY") || T.Is("GENERATED_UCLASS_BODY"))
				Fail(T, T.Text + " must be inside a class or struct declared with UCLASS or USTRUCT");
			else if (T.Is("UMETA"))
				Fail(T, "UMETA must follow an enumerator of an enum declared with UENUM");
			else if (T.Is("namespace"))
				ParseNamespaceOpen();
			else if (T.Is("class") && IsNativeInterfaceAhead())
				ParseNativeInterface();
			else if (T.Is("{"))
			{
				// A plain brace, such as a function body or an ordinary class. It is tracked only
				// so that its closing brace pops the matching entry and not that of an enclosing
				// namespace.
				Scopes.push_back(false);
				++Pos;
			}
			else if (T.Is("}"))
			{
				if (Scopes.empty())
					Fail(T, "unmatched '}'");
				Scopes.pop_back();
				++Pos;
			}
			else
				++Pos;
		}
		if (!Scopes.empty())
			Fail(Peek(), "unexpected end of file: unmatched '{'");
		// Must run last, because it needs to know whether the header declared reflected types and
		// on which lines.
		CheckGeneratedInclude();
	}

private:
	const std::string& Path;
	const FTokenizedFile& File;
	FHeader& Out;
	// Index of the current token. Methods may advance it directly only when the current token is
	// known not to be the end token.
	size_t Pos = 0;
	std::vector<bool> Scopes; // one per open brace outside reflected types; true for a namespace

	struct FMacroArgs
	{
		// Specifiers other than `meta`, in source order and, when a table was given, with
		// canonical names.
		std::vector<FSpecifier> Specifiers;
		// Contents of `meta=(...)`, kept apart so that ApplyRules can apply them after the table
		// rules.
		FMetaData Meta;
	};

	// Aborts the parse at the line of the given token. Being noreturn, it lets callers carry on as
	// if the failed condition held.
	[[noreturn]] void Fail(const FToken& At, const std::string& Message) const { throw FParseFailure(At.Line, Message); }

	// Looking past the end gives the last token, so lookahead such as Peek(3) needs no bounds
	// check. This relies on the list being non-empty and closing with an end token.
	const FToken& Peek(size_t Ahead = 0) const
	{
		const size_t I = std::min(Pos + Ahead, File.Tokens.size() - 1);
		return File.Tokens[I];
	}
	// Returns the current token and moves on, but stays put on the last one. A loop that calls
	// Next therefore keeps seeing the end token and must test for it, as SkipGroup does.
	const FToken& Next()
	{
		const FToken& T = Peek();
		if (Pos < File.Tokens.size() - 1)
			++Pos;
		return T;
	}
	// The context completes the sentence after the quoted text, giving messages such as "expected
	// '(' after GENERATED_BODY, found ';'".
	const FToken& Expect(const char* Text, const std::string& Context)
	{
		const FToken& T = Peek();
		if (!T.Is(Text))
			Fail(T, "expected '" + std::string(Text) + "' " + Context +
						(T.IsEnd() ? ", found end of file" : ", found '" + T.Text + "'"));
		return Next();
	}
	const FToken& ExpectIdentifier(const std::string& Context)
	{
		const FToken& T = Peek();
		if (!T.IsIdentifier())
			Fail(T, "expected " + Context + (T.IsEnd() ? ", found end of file" : ", found '" + T.Text + "'"));
		return Next();
	}
	// True when a namespace is open at any depth, even with plain braces between it and the
	// current token.
	bool InNamespace() const { return std::find(Scopes.begin(), Scopes.end(), true) != Scopes.end(); }

	// Requires the generated include to be the final one, but only for headers with reflected
	// types. The line number doubles as a flag: 0 means that it has not been seen yet.
	void CheckGeneratedInclude() const
	{
		if (!Out.HasReflectedTypes())
			return;
		const std::string Expected = Out.BaseName + ".generated.h";
		int GeneratedLine = 0;
		for (const FInclude& Inc : File.Includes)
		{
			// Only the file name is compared, so `Sub/Foo.generated.h` satisfies a header named
			// Foo.h. Without a slash the substring starts at 0.
			const std::string Name =
				Inc.Path.substr(Inc.Path.find_last_of('/') == std::string::npos ? 0 : Inc.Path.find_last_of('/') + 1);
			if (Name == Expected)
				GeneratedLine = Inc.Line;
			else if (GeneratedLine)
				throw FParseFailure(Inc.Line, "#include found after " + Expected +
												  "; the .generated.h file must be the last #include of the header");
		}
		if (!GeneratedLine)
		{
			// A large starting value, so that the first real line replaces it. With no include
			// line to point at, the error goes to the earliest enum, struct or class of the
			// header.
			int FirstLine = 1 << 30;
			for (const auto& E : Out.Enums)
				FirstLine = std::min(FirstLine, E.Line);
			for (const auto& S : Out.Structs)
				FirstLine = std::min(FirstLine, S.Line);
			for (const auto& C : Out.Classes)
				FirstLine = std::min(FirstLine, C.Line);
			throw FParseFailure(FirstLine,
								"reflected types need '#include \"" + Expected + "\"' as the last #include of the header");
		}
	}

	// Skips the balanced group that opens at the current token (one of ( [ {).
	void SkipGroup()
	{
		// Only brackets of the opening kind are counted, and other kinds inside are passed over.
		// On return Pos is one past the closing bracket, a position that callers use to compute
		// the end of the contents.
		const FToken& Open = Peek();
		const std::string Close = Open.Is("(") ? ")" : Open.Is("[") ? "]" : "}";
		int Depth = 0;
		while (true)
		{
			const FToken& T = Next();
			if (T.IsEnd())
				Fail(Open, "unmatched '" + Open.Text + "'");
			if (T.Is(Open.Text.c_str()))
				++Depth;
			else if (T.Is(Close.c_str()) && --Depth == 0)
				return;
		}
	}

	// Reads `MACRO( ... )` at the current token into specifiers and metadata, checked against Table.
	FMacroArgs ParseMacroArgs(const FSpecifierTable* Table)
	{
		// Pos must be on the macro name and ends up after the closing parenthesis. A null Table
		// checks the syntax but accepts unknown specifier names, which is how UFUNCTION in native
		// interfaces is read.
		const FToken& Macro = Next();
		if (!Peek().Is("("))
			Fail(Macro, "expected '(' after " + Macro.Text);
		const size_t Begin = Pos + 1;
		SkipGroup();
		const size_t End = Pos - 1; // index of ')'
		FMacroArgs Args;
		ParseSpecifierList(Begin, End, Args, Macro, Table);
		return Args;
	}

	// Splits [Begin, End) at top-level commas.
	std::vector<std::pair<size_t, size_t>> SplitTopLevel(size_t Begin, size_t End) const
	{
		// Angle brackets count as nesting too, so `TMap<FName, int32> A, int32 B` splits in two
		// and not in three.
		std::vector<std::pair<size_t, size_t>> Items;
		int Depth = 0;
		size_t Start = Begin;
		for (size_t I = Begin; I < End; ++I)
		{
			const FToken& T = File.Tokens[I];
			if (T.Is("(") || T.Is("[") || T.Is("{") || T.Is("<"))
				++Depth;
			else if (T.Is(")") || T.Is("]") || T.Is("}") || T.Is(">"))
				--Depth;
			else if (T.Is(",") && Depth == 0)
			{
				Items.emplace_back(Start, I);
				Start = I + 1;
			}
		}
		// Nothing is added after a trailing comma, and an empty range gives no items. An empty
		// item in the middle, as in `A,,B`, is returned with equal bounds, so its first token is
		// the second comma, which callers reject as not being an identifier.
		if (Start < End)
			Items.emplace_back(Start, End);
		return Items;
	}

	// The value of `Key = Value`: a string literal is unquoted, a parenthesised list is kept as its text without the
	// outer parentheses, anything else is the joined token text.
	std::string ReadValue(size_t Begin, size_t End) const
	{
		// The string test comes first, so parentheses or commas inside a quoted value are never
		// treated as a list.
		if (End - Begin == 1 && File.Tokens[Begin].Kind == FToken::EKind::String)
			return Unquote(File.Tokens[Begin].Text);
		if (End - Begin >= 2 && File.Tokens[Begin].Is("(") && File.Tokens[End - 1].Is(")"))
		{
			// Each item is read as a value of its own and joined with a space: `(Input, "Ray
			// Tracing")` gives `Input Ray Tracing`. Nested lists are flattened by the recursion,
			// and `()` gives an empty string.
			std::string Joined;
			for (const auto& Item : SplitTopLevel(Begin + 1, End - 1))
			{
				std::string Part = ReadValue(Item.first, Item.second);
				Joined += (Joined.empty() ? "" : " ") + Part;
			}
			return Joined;
		}
		// TEXT("x") is accepted where a string is.
		if (End - Begin == 4 && File.Tokens[Begin].Is("TEXT") && File.Tokens[Begin + 2].Kind == FToken::EKind::String)
			return Unquote(File.Tokens[Begin + 2].Text);
		// No spaces are put between tokens here, unlike in JoinTokens: `Category = Game | Audio`
		// is stored as `Game|Audio`. A value that needs spaces has to be quoted.
		std::string Joined;
		for (size_t I = Begin; I < End; ++I)
			Joined += File.Tokens[I].Kind == FToken::EKind::String ? Unquote(File.Tokens[I].Text) : File.Tokens[I].Text;
		return Joined;
	}

	// Reads `Key` or `Key=Value` items, used both for `meta=(...)` and for UMETA. Keys are not
	// checked against a table, and a repeated key keeps its last value.
	void ParseMetaList(size_t Begin, size_t End, FMetaData& Meta) const
	{
		for (const auto& Item : SplitTopLevel(Begin, End))
		{
			const FToken& Key = File.Tokens[Item.first];
			if (!Key.IsIdentifier())
				Fail(Key, "expected a metadata key, found '" + Key.Text + "'");
			if (Item.second == Item.first + 1)
			{
				// A bare key is recorded with an empty value, so that its presence can still be
				// found.
				Meta.Set(Key.Text, "");
				continue;
			}
			if (!File.Tokens[Item.first + 1].Is("=") || Item.second == Item.first + 2)
				Fail(File.Tokens[Item.first + 1], "expected '=' and a value after metadata key '" + Key.Text + "'");
			Meta.Set(Key.Text, ReadValue(Item.first + 2, Item.second));
		}
	}

	// Reads the items between the macro's parentheses. `meta` goes into Args.Meta and never into
	// the specifier list; it may appear more than once, and the lists then merge. Everything else
	// is checked against Table when there is one.
	void ParseSpecifierList(size_t Begin, size_t End, FMacroArgs& Args, const FToken& Macro, const FSpecifierTable* Table) const
	{
		for (const auto& Item : SplitTopLevel(Begin, End))
		{
			const FToken& Key = File.Tokens[Item.first];
			if (!Key.IsIdentifier())
				Fail(Key, "expected a specifier in " + Macro.Text + ", found '" + Key.Text + "'");
			FSpecifier Spec;
			Spec.Key = Key.Text;
			Spec.Line = Key.Line;
			if (Item.second > Item.first + 1)
			{
				// The second test catches `Key=` with nothing after it, where the item ends right
				// behind the equals sign.
				if (!File.Tokens[Item.first + 1].Is("=") || Item.second == Item.first + 2)
					Fail(File.Tokens[Item.first + 1], "expected '=' and a value after '" + Key.Text + "'");
				Spec.bHasValue = true;
				if (EqualsNoCase(Key.Text, "meta"))
				{
					// Both ends must be parentheses, since the range passed to ParseMetaList below
					// leaves them out.
					const FToken& Open = File.Tokens[Item.first + 2];
					if (!Open.Is("(") || !File.Tokens[Item.second - 1].Is(")"))
						Fail(Open, "expected 'meta=(...)'");
					ParseMetaList(Item.first + 3, Item.second - 1, Args.Meta);
					continue;
				}
				Spec.Value = ReadValue(Item.first + 2, Item.second);
			}
			else if (EqualsNoCase(Key.Text, "meta"))
				Fail(Key, "expected 'meta=(...)'");
			if (Table)
			{
				const FSpecifierRule* Rule = nullptr;
				for (size_t I = 0; I < Table->Count; ++I)
					if (EqualsNoCase(Spec.Key, Table->Rules[I].Name))
						Rule = &Table->Rules[I];
				if (!Rule)
					Fail(Key, "unknown " + std::string(Table->What) + " specifier '" + Spec.Key + "'");
				if (Rule->ValueRule == FSpecifierRule::Value && !Spec.bHasValue)
					Fail(Key, "specifier '" + Spec.Key + "' needs a value");
				if (Rule->ValueRule == FSpecifierRule::NoValue && Spec.bHasValue)
					Fail(Key, "specifier '" + Spec.Key + "' takes no value");
				// From here on the name has the table's spelling, so ApplyRules, HasSpecifier and
				// ParseClass can compare exactly. `blueprintcallable` is stored as
				// `BlueprintCallable`.
				Spec.Key = Rule->Name;
			}
			Args.Specifiers.push_back(Spec);
		}
	}

	// Applies the flag and metadata rules of Table to the specifiers.
	void ApplyRules(const FMacroArgs& Args, const FSpecifierTable& Table, std::vector<std::string>& Flags, FMetaData& Meta) const
	{
		for (const FSpecifier& Spec : Args.Specifiers)
			for (size_t I = 0; I < Table.Count; ++I)
			{
				const FSpecifierRule& Rule = Table.Rules[I];
				if (Spec.Key != Rule.Name)
					continue;
				// Flags accumulate over all specifiers, while metadata replaces: of two specifiers
				// that share a key, such as `Blueprintable` and `NotBlueprintable`, the later one
				// in the macro decides.
				AppendFlags(Flags, Rule.Flags);
				if (Rule.MetaKey)
					Meta.Set(Rule.MetaKey, Rule.MetaValue ? Rule.MetaValue : Spec.Value);
			}
		// Explicit metadata comes last, so `meta=(Category="A")` overrides a `Category="B"`
		// specifier wherever the two stand in the macro.
		for (const auto& Entry : Args.Meta.Entries)
			Meta.Set(Entry.first, Entry.second);
	}

	// Exact comparison, so the arguments must have been parsed with a table and Name must use the
	// table's spelling.
	static bool HasSpecifier(const FMacroArgs& Args, const char* Name)
	{
		for (const FSpecifier& Spec : Args.Specifiers)
			if (Spec.Key == Name)
				return true;
		return false;
	}

	// Call after ApplyRules. The source comment is only a fallback and must not replace a ToolTip
	// given in the metadata.
	static void SetToolTip(FMetaData& Meta, const std::string& Comment)
	{
		if (!Comment.empty() && !Meta.Find("ToolTip"))
			Meta.Set("ToolTip", Comment);
	}

	void ParseNamespaceOpen()
	{
		++Pos; // namespace
		// Stops at the semicolon of an alias or a `using namespace X;`, neither of which opens a
		// scope. A nested name such as `A::B` has a single brace and so adds a single entry.
		while (!Peek().Is("{") && !Peek().Is(";") && !Peek().IsEnd())
			++Pos;
		if (Peek().Is("{"))
		{
			Scopes.push_back(true);
			++Pos;
		}
	}

	// `class [API] IName` where UName was declared with UINTERFACE earlier in this header.
	bool IsNativeInterfaceAhead() const
	{
		// Peek(0) is `class` itself, so the name is the next token, or the one after an export
		// macro ending in _API. Nothing is consumed, which leaves Run free to treat the class as
		// ordinary.
		size_t I = 1;
		if (Peek(I).IsIdentifier() && Peek(I).Text.size() > 4 && Peek(I).Text.compare(Peek(I).Text.size() - 4, 4, "_API") == 0)
			++I;
		const FToken& Name = Peek(I);
		if (!Name.IsIdentifier() || Name.Text.size() < 2 || Name.Text[0] != 'I' || Peek(I + 1).Is(";"))
			return false;
		// The names must match after their first letter, as UInteractable and IInteractable do.
		// Interfaces come from the classes parsed so far, so the UINTERFACE has to stand above its
		// native class.
		for (const FClass& C : Out.Classes)
			if (C.bInterface && C.Name.substr(1) == Name.Text.substr(1))
				return true;
		return false;
	}

	// Reads the native half of an interface. Only its names and the line of its GENERATED_BODY are
	// kept; the function declarations are checked for macro syntax and then dropped.
	void ParseNativeInterface()
	{
		++Pos; // class
		if (Peek().Text.size() > 4 && Peek().Text.compare(Peek().Text.size() - 4, 4, "_API") == 0)
			++Pos;
		const FToken& Name = Next();
		FNativeInterface Native;
		Native.Name = Name.Text;
		// Swaps the prefix by appending the name from its second character on: `IInteractable`
		// gives `UInteractable`.
		Native.UClassName = std::string("U").append(Name.Text, 1);
		// The base list is skipped without being recorded.
		while (!Peek().Is("{"))
		{
			if (Peek().IsEnd() || Peek().Is(";"))
				Fail(Name, "expected the body of interface '" + Name.Text + "'");
			++Pos;
		}
		++Pos;
		// Counts braces inside the body, so the closing brace of an inline function does not end
		// the interface. The semicolon after the final brace is left for Run to step over.
		int Depth = 0;
		while (true)
		{
			const FToken& T = Peek();
			if (T.IsEnd())
				Fail(Name, "unexpected end of file in interface '" + Name.Text + "'");
			if (Depth == 0 && T.Is("}"))
			{
				++Pos;
				break;
			}
			if (T.Is("GENERATED_BODY") || T.Is("GENERATED_IINTERFACE_BODY"))
			{
				if (Native.GeneratedBodyLine)
					Fail(T, "GENERATED_BODY appears twice in '" + Name.Text + "'");
				Native.GeneratedBodyLine = T.Line;
				++Pos;
				Expect("(", "after GENERATED_BODY");
				Expect(")", "after GENERATED_BODY(");
				continue;
			}
			if (T.Is("UPROPERTY"))
				Fail(T, "interfaces cannot contain UPROPERTY members");
			if (T.Is("UFUNCTION"))
			{
				// Interface functions are declared for the editor's benefit; calls go through the native interface.
				ParseMacroArgs(nullptr);
				continue;
			}
			if (T.Is("{"))
				++Depth;
			else if (T.Is("}"))
				--Depth;
			++Pos;
		}
		if (!Native.GeneratedBodyLine)
			Fail(Name, "expected a GENERATED_BODY() at the start of interface '" + Name.Text + "'");
		Out.NativeInterfaces.push_back(Native);
	}

	// Serves UCLASS and UINTERFACE alike, from the macro to the closing `};`. The record is added
	// to Out only once its body has parsed, so a failing class never appears there.
	void ParseClass(bool bInterface)
	{
		const FToken& Macro = Peek();
		if (InNamespace())
			Fail(Macro, "reflected types must be declared in the global namespace");
		const FSpecifierTable Table = MakeTable(ClassRules, bInterface ? "interface" : "class");
		// Taken from the macro token because the documentation comment stands above the macro, not
		// above the `class` keyword.
		const std::string Comment = Macro.Comment;
		FMacroArgs Args = ParseMacroArgs(&Table);
		FClass Class;
		Class.bInterface = bInterface;
		Class.Line = Macro.Line;
		if (!Peek().Is("class"))
			Fail(Peek(), Macro.Text + " must be followed by a class declaration");
		++Pos;
		if (Peek().IsIdentifier() && Peek().Text.size() > 4 && Peek().Text.compare(Peek().Text.size() - 4, 4, "_API") == 0)
			++Pos;
		const FToken& Name = ExpectIdentifier("a class name after " + Macro.Text);
		Class.Name = Name.Text;
		// The third test rejects names such as `Union`, which begin with U without using it as a
		// prefix.
		if (Class.Name.size() < 2 || (Class.Name[0] != 'U' && Class.Name[0] != 'A') ||
			!std::isupper(static_cast<unsigned char>(Class.Name[1])))
			Fail(Name,
				 "class '" + Class.Name + "' has an invalid prefix: reflected class names start with U (or A), then a capital");
		if (bInterface && Class.Name[0] != 'U')
			Fail(Name, "interface '" + Class.Name + "' must start with U");
		if (Peek().Is("final"))
			++Pos;
		if (Peek().Is(";"))
			Fail(Peek(), Macro.Text + " must precede the definition of '" + Class.Name + "', not a forward declaration");
		if (Peek().Is(":"))
		{
			++Pos;
			bool bFirst = true;
			while (!Peek().Is("{"))
			{
				while (Peek().Is("public") || Peek().Is("protected") || Peek().Is("private") || Peek().Is("virtual"))
					++Pos;
				std::string Base = ExpectIdentifier("a base class of '" + Class.Name + "'").Text;
				while (Peek().Is("::"))
				{
					++Pos;
					Base += "::" + ExpectIdentifier("a qualified base name").Text;
				}
				if (Peek().Is("<"))
					Fail(Peek(), "template base classes are not supported for reflected class '" + Class.Name + "'");
				// The first base is the superclass, and later ones count as interfaces when they
				// start with I. For `UObject, IBar, FHelper` this stores UObject and IBar; FHelper
				// is passed over without an error.
				if (bFirst)
					Class.SuperName = Base;
				else if (Base.size() > 1 && Base[0] == 'I')
					Class.Interfaces.push_back(Base);
				bFirst = false;
				if (Peek().Is(","))
					++Pos;
				else if (!Peek().Is("{"))
					Fail(Peek(), "expected ',' or '{' in the base list of '" + Class.Name + "'");
			}
		}
		if (Class.SuperName.empty())
			Fail(Name, "class '" + Class.Name + "' must derive from UObject or one of its subclasses");
		Expect("{", "to open the body of '" + Class.Name + "'");

		ApplyRules(Args, Table, Class.Flags, Class.Meta);
		SetToolTip(Class.Meta, Comment);
		// Interfaces get these flags whatever their specifiers say.
		if (bInterface)
			AppendFlags(Class.Flags, "CLASS_Interface | CLASS_Abstract");
		for (const FSpecifier& Spec : Args.Specifiers)
			if (Spec.Key == std::string("Config"))
				Class.ConfigName = Spec.Value;

		ParseBody(Class.Name, false, &Class.Properties, &Class.Functions, Class.GeneratedBodyLine, &Class.bLegacyBody,
				  &Class.bObjectInitializerConstructor, Name);
		// GENERATED_UCLASS_BODY itself declares the constructor taking FObjectInitializer, so
		// there is none in the body for ParseBody to find.
		if (Class.bLegacyBody)
			Class.bObjectInitializerConstructor = true;
		Out.Classes.push_back(std::move(Class));
	}

	// Works like ParseClass, with tighter rules: an F prefix, at most one base that is neither
	// virtual nor qualified, and no functions. A struct without a base is allowed and keeps an
	// empty SuperName.
	void ParseStruct()
	{
		const FToken& Macro = Peek();
		if (InNamespace())
			Fail(Macro, "reflected types must be declared in the global namespace");
		const FSpecifierTable Table = MakeTable(StructRules, "struct");
		const std::string Comment = Macro.Comment;
		FMacroArgs Args = ParseMacroArgs(&Table);
		FStruct Struct;
		Struct.Line = Macro.Line;
		if (!Peek().Is("struct") && !Peek().Is("class"))
			Fail(Peek(), "USTRUCT must be followed by a struct declaration");
		++Pos;
		if (Peek().IsIdentifier() && Peek().Text.size() > 4 && Peek().Text.compare(Peek().Text.size() - 4, 4, "_API") == 0)
			++Pos;
		const FToken& Name = ExpectIdentifier("a struct name after USTRUCT");
		Struct.Name = Name.Text;
		if (Struct.Name.size() < 2 || Struct.Name[0] != 'F' || !std::isupper(static_cast<unsigned char>(Struct.Name[1])))
			Fail(Name, "struct '" + Struct.Name + "' has an invalid prefix: reflected struct names start with F, then a capital");
		if (Peek().Is("final"))
			++Pos;
		if (Peek().Is(";"))
			Fail(Peek(), "USTRUCT must precede the definition of '" + Struct.Name + "', not a forward declaration");
		if (Peek().Is(":"))
		{
			++Pos;
			while (Peek().Is("public") || Peek().Is("protected") || Peek().Is("private"))
				++Pos;
			Struct.SuperName = ExpectIdentifier("the base struct of '" + Struct.Name + "'").Text;
			if (!Peek().Is("{"))
				Fail(Peek(), "reflected struct '" + Struct.Name + "' may have only one base");
		}
		Expect("{", "to open the body of '" + Struct.Name + "'");
		ApplyRules(Args, Table, Struct.Flags, Struct.Meta);
		SetToolTip(Struct.Meta, Comment);
		// The null arguments tell ParseBody that functions are an error here and that legacy
		// bodies and constructors need no record.
		ParseBody(Struct.Name, true, &Struct.Properties, nullptr, Struct.GeneratedBodyLine, nullptr, nullptr, Name);
		Out.Structs.push_back(std::move(Struct));
	}

	// Parses a class or struct body up to and including its closing `};`.
	void ParseBody(const std::string& TypeName, bool bStruct, std::vector<FProperty>* Properties,
				   std::vector<FFunction>* Functions, int& GeneratedBodyLine, bool* bLegacyBody, bool* bObjectInitializerCtor,
				   const FToken& NameToken)
	{
		// A GeneratedBodyLine of 0 means that the macro has not been seen, so the caller must pass
		// it in as 0. Functions, bLegacyBody and bObjectInitializerCtor may be null, Properties
		// may not.
		while (true)
		{
			const FToken& T = Peek();
			if (T.IsEnd())
				Fail(NameToken, "unexpected end of file in the body of '" + TypeName + "'");
			if (T.Is("}"))
			{
				++Pos;
				if (!Peek().Is(";"))
					Fail(Peek(), "expected ';' after the body of '" + TypeName + "'");
				++Pos;
				break;
			}
			// Skipping whole groups hides inline bodies, parameter lists and plain nested types,
			// so the first closing brace seen at this level is that of the type itself.
			if (T.Is("{") || T.Is("("))
			{
				SkipGroup();
				continue;
			}
			if (T.Is("GENERATED_BODY") || T.Is("GENERATED_UCLASS_BODY") || T.Is("GENERATED_USTRUCT_BODY"))
			{
				const bool bLegacy = T.Is("GENERATED_UCLASS_BODY");
				if (bStruct && bLegacy)
					Fail(T, "GENERATED_UCLASS_BODY cannot be used in struct '" + TypeName + "'");
				if (!bStruct && T.Is("GENERATED_USTRUCT_BODY"))
					Fail(T, "GENERATED_USTRUCT_BODY cannot be used in class '" + TypeName + "'");
				if (GeneratedBodyLine)
					Fail(T, T.Text + " appears twice in '" + TypeName + "'");
				GeneratedBodyLine = T.Line;
				if (bLegacyBody)
					*bLegacyBody = bLegacy;
				++Pos;
				Expect("(", "after " + T.Text);
				Expect(")", "after " + T.Text + "(");
				continue;
			}
			if (T.Is("UPROPERTY"))
			{
				if (!GeneratedBodyLine)
					Fail(T, "expected a GENERATED_BODY() at the start of '" + TypeName + "' before its first UPROPERTY");
				ParseProperty(*Properties);
				continue;
			}
			if (T.Is("UFUNCTION"))
			{
				if (!Functions)
					Fail(T, "structs cannot contain UFUNCTIONs ('" + TypeName + "')");
				if (!GeneratedBodyLine)
					Fail(T, "expected a GENERATED_BODY() at the start of '" + TypeName + "' before its first UFUNCTION");
				ParseFunction(*Functions);
				continue;
			}
			if (T.Is("UCLASS") || T.Is("USTRUCT") || T.Is("UENUM") || T.Is("UINTERFACE"))
				Fail(T, "reflected types cannot be nested inside '" + TypeName + "'");
			if (T.Is("UMETA"))
				Fail(T, "UMETA must follow an enumerator of an enum declared with UENUM");
			// A constructor taking the object initializer: `Name(const FObjectInitializer& ...)`.
			if (bObjectInitializerCtor && T.Is(TypeName.c_str()) && Peek(1).Is("(") &&
				(Peek(2).Is("FObjectInitializer") || (Peek(2).Is("const") && Peek(3).Is("FObjectInitializer"))))
				*bObjectInitializerCtor = true;
			++Pos;
		}
		if (!GeneratedBodyLine)
			Fail(NameToken, "expected a GENERATED_BODY() at the start of '" + TypeName + "'");
	}

	// Collects the tokens of a member declaration up to its terminating ';' (or a function body), returning [Begin, End).
	std::pair<size_t, size_t> CollectDeclaration(const FToken& Macro, bool bAllowBody)
	{
		// Pos must be just past the macro's arguments. The range leaves out the semicolon or the
		// body, while Pos moves beyond them. With bAllowBody false, a brace is skipped as an
		// initializer, as in `int32 A{3};`.
		const size_t Begin = Pos;
		while (true)
		{
			const FToken& T = Peek();
			if (T.IsEnd() || T.Is("}"))
				Fail(Macro, "expected a declaration ending in ';' after " + Macro.Text);
			// Meeting another macro means that the semicolon is missing, and stopping here keeps
			// the next member from being swallowed into this one.
			if (T.Is("UPROPERTY") || T.Is("UFUNCTION") || T.Is("GENERATED_BODY"))
				Fail(T, "expected a declaration ending in ';' after " + Macro.Text + " on line " + std::to_string(Macro.Line));
			if (T.Is(";"))
			{
				const size_t End = Pos;
				++Pos;
				return {Begin, End};
			}
			if (T.Is("{") && bAllowBody)
			{
				// A function body ends the declaration, unless it is a braced default argument inside the parameters.
				const size_t End = Pos;
				SkipGroup();
				if (Peek().Is(";"))
					++Pos;
				return {Begin, End};
			}
			if (T.Is("(") || T.Is("{") || T.Is("["))
			{
				SkipGroup();
				continue;
			}
			++Pos;
		}
	}

	// Turns the tokens [Begin, End) into an FType and calls itself for template arguments. Outer
	// const and & are peeled off into flags first, so `const TArray<int32>&` gets the text
	// `TArray<int32>` with both flags set. A type that is neither a pointer nor a template keeps
	// the default Kind and is known by CppText.
	FType ParseType(size_t Begin, size_t End, const FToken& At) const
	{
		FType Type;
		while (Begin < End &&
			   (File.Tokens[Begin].Is("const") || File.Tokens[Begin].Is("mutable") || File.Tokens[Begin].Is("class") ||
				File.Tokens[Begin].Is("struct") || File.Tokens[Begin].Is("enum")))
		{
			Type.bConst |= File.Tokens[Begin].Is("const");
			++Begin;
		}
		// The reference has to go before the trailing const, because in `FName const&` the const
		// becomes the last token only then.
		if (Begin < End && File.Tokens[End - 1].Is("&"))
		{
			Type.bReference = true;
			--End;
		}
		if (Begin < End && File.Tokens[End - 1].Is("const"))
		{
			Type.bConst = true;
			--End;
		}
		if (Begin >= End)
			Fail(At, "expected a type");
		Type.CppText = JoinTokens(File.Tokens, Begin, End);
		const FToken& Head = File.Tokens[Begin];
		if (File.Tokens[End - 1].Is("*"))
		{
			// Exactly a name and a star are accepted, which rules out `UFoo**` and qualified names
			// such as `A::UFoo*`.
			if (End - Begin != 2 || !Head.IsIdentifier())
				Fail(Head, "unsupported pointer type '" + Type.CppText + "': only pointers to UObject classes are reflected");
			// `UClass*` is treated as a class reference with UObject as its base, the same result
			// as TObjectPtr<UClass> gets below.
			Type.Kind = Head.Is("UClass") ? FType::EKind::Class : FType::EKind::Object;
			Type.ClassName = Head.Is("UClass") ? "UObject" : Head.Text;
			return Type;
		}
		if (!Head.IsIdentifier())
			Fail(Head, "expected a type, found '" + Head.Text + "'");
		if (Begin + 1 < End && File.Tokens[Begin + 1].Is("<"))
		{
			if (!File.Tokens[End - 1].Is(">"))
				Fail(Head, "unsupported type '" + Type.CppText + "'");
			std::vector<FType> Args;
			for (const auto& Item : SplitTopLevel(Begin + 2, End - 1))
				Args.push_back(ParseType(Item.first, Item.second, File.Tokens[Item.first]));
			// Args and Type are captured by reference, so both lambdas see the arguments parsed
			// above, and WantClass writes straight into the result.
			auto Want = [&](size_t Count)
			{
				if (Args.size() != Count)
					Fail(Head, "'" + Head.Text + "' takes " + std::to_string(Count) + " template argument(s) in '" +
								   Type.CppText + "'");
			};
			auto WantClass = [&]()
			{
				Want(1);
				const FType& Arg = Args[0];
				// The character test turns away qualified names like `A::UFoo`, which keep the
				// default kind and would pass the first test.
				if (Arg.Kind != FType::EKind::Leaf || Arg.CppText.find_first_of("<:*") != std::string::npos)
					Fail(Head, "'" + Head.Text + "' needs a class name in '" + Type.CppText + "'");
				Type.ClassName = Arg.CppText;
			};
			const std::string& T = Head.Text;
			if (T == "TArray")
			{
				Want(1);
				Type.Kind = FType::EKind::Array;
				Type.Inners = Args;
			}
			else if (T == "TSet")
			{
				Want(1);
				Type.Kind = FType::EKind::Set;
				Type.Inners = Args;
			}
			else if (T == "TMap")
			{
				Want(2);
				Type.Kind = FType::EKind::Map;
				Type.Inners = Args;
			}
			else if (T == "TObjectPtr")
			{
				WantClass();
				Type.Kind = Type.ClassName == "UClass" ? FType::EKind::Class : FType::EKind::Object;
				if (Type.ClassName == "UClass")
					Type.ClassName = "UObject";
			}
			else if (T == "TWeakObjectPtr")
			{
				WantClass();
				Type.Kind = FType::EKind::WeakObject;
			}
			else if (T == "TSoftObjectPtr")
			{
				WantClass();
				Type.Kind = FType::EKind::SoftObject;
			}
			else if (T == "TSubclassOf")
			{
				WantClass();
				Type.Kind = FType::EKind::Class;
			}
			else if (T == "TSoftClassPtr")
			{
				WantClass();
				Type.Kind = FType::EKind::SoftClass;
			}
			else if (T == "TEnumAsByte")
				Want(1);
			else
				Fail(Head, "unsupported template type '" + Type.CppText + "' for a reflected member");
			// Only the containers fill Inners, so this loop does nothing for the object and class
			// wrappers. TEnumAsByte leaves it empty as well and is recorded by its text alone.
			for (const FType& Arg : Type.Inners)
				if (Arg.bReference || Arg.bConst)
					Fail(Head, "container elements cannot be const or references in '" + Type.CppText + "'");
		}
		return Type;
	}

	// Reads one UPROPERTY and appends it. The initializer marks where the declarator ends, but its
	// value is not stored.
	void ParseProperty(std::vector<FProperty>& Properties)
	{
		const FToken& Macro = Peek();
		const FSpecifierTable Table = MakeTable(PropertyRules, "variable");
		const std::string Comment = Macro.Comment;
		FMacroArgs Args = ParseMacroArgs(&Table);
		const auto [Begin, End] = CollectDeclaration(Macro, false);
		FProperty Prop;
		Prop.Line = Macro.Line;
		// The declarator ends at a default initializer, a bitfield width, an array bound or the end.
		size_t DeclEnd = Begin;
		// Tracks template nesting, so the comma in `TMap<FName, int32> Map` is not mistaken for a
		// second variable.
		int Angle = 0;
		for (; DeclEnd < End; ++DeclEnd)
		{
			const FToken& T = File.Tokens[DeclEnd];
			if (T.Is("<"))
				++Angle;
			else if (T.Is(">"))
				--Angle;
			else if (Angle == 0 && (T.Is("=") || T.Is("{") || T.Is(":") || T.Is("[") || T.Is(",")))
				break;
		}
		if (DeclEnd < End && File.Tokens[DeclEnd].Is(","))
			Fail(File.Tokens[DeclEnd], "declare one variable per UPROPERTY");
		if (DeclEnd < End && File.Tokens[DeclEnd].Is("["))
			Fail(File.Tokens[DeclEnd], "static arrays are not supported as reflected members; use TArray");
		// At least one type token and the name are needed. The last token before the stop is the
		// name and all before it are the type: `TArray<int32> Ids = {}` gives `Ids` and
		// `TArray<int32>`.
		if (DeclEnd - Begin < 2 || !File.Tokens[DeclEnd - 1].IsIdentifier())
			Fail(DeclEnd > Begin ? File.Tokens[Begin] : Macro, "expected a variable declaration after UPROPERTY");
		Prop.Name = File.Tokens[DeclEnd - 1].Text;
		Prop.Type = ParseType(Begin, DeclEnd - 1, File.Tokens[Begin]);
		if (Prop.Type.bReference)
			Fail(File.Tokens[Begin], "reference members cannot be reflected ('" + Prop.Name + "')");
		if (DeclEnd < End && File.Tokens[DeclEnd].Is(":"))
		{
			// The width must be a single token, followed by the end or by an initializer, as in
			// `uint8 bOn : 1 = 0`.
			if (DeclEnd + 2 != End &&
				!(DeclEnd + 2 < End && (File.Tokens[DeclEnd + 2].Is("=") || File.Tokens[DeclEnd + 2].Is("{"))))
				Fail(File.Tokens[DeclEnd], "malformed bitfield '" + Prop.Name + "'");
			if (!File.Tokens[DeclEnd + 1].Is("1") || Prop.Type.CppText.find("uint") != 0 || Prop.Name[0] != 'b')
				Fail(File.Tokens[DeclEnd],
					 "only one-bit unsigned bitfields named b... are reflected, as bools ('" + Prop.Name + "')");
			Prop.bBitfield = true;
		}
		ApplyRules(Args, Table, Prop.Flags, Prop.Meta);
		SetToolTip(Prop.Meta, Comment);
		for (const FProperty& Other : Properties)
			if (Other.Name == Prop.Name)
				Fail(Macro, "'" + Prop.Name + "' is declared twice");
		Properties.push_back(std::move(Prop));
	}

	// Reads one UFUNCTION in order: leading keywords, return type, name, parameters, then trailing
	// qualifiers. Flags and metadata are applied after that, since some of them depend on what was
	// found.
	void ParseFunction(std::vector<FFunction>& Functions)
	{
		const FToken& Macro = Peek();
		const FSpecifierTable Table = MakeTable(FunctionRules, "function");
		const std::string Comment = Macro.Comment;
		FMacroArgs Args = ParseMacroArgs(&Table);
		const auto [Begin, End] = CollectDeclaration(Macro, true);
		FFunction Func;
		Func.Line = Macro.Line;
		size_t I = Begin;
		while (I < End && (File.Tokens[I].Is("static") || File.Tokens[I].Is("virtual") || File.Tokens[I].Is("inline") ||
						   File.Tokens[I].Is("FORCEINLINE") || File.Tokens[I].Is("explicit")))
			Func.bStatic |= File.Tokens[I++].Is("static");
		// The name is the identifier before the first '(' outside template arguments.
		size_t Open = I;
		int Angle = 0;
		for (; Open < End; ++Open)
		{
			if (File.Tokens[Open].Is("<"))
				++Angle;
			else if (File.Tokens[Open].Is(">"))
				--Angle;
			else if (Angle == 0 && File.Tokens[Open].Is("("))
				break;
		}
		// Something must stand between the keywords and the name, so a declaration without a
		// return type, such as a constructor, is refused.
		if (Open >= End || Open == I || !File.Tokens[Open - 1].IsIdentifier() || Open - 1 == I)
			Fail(Open < End ? File.Tokens[Open] : Macro, "expected a function declaration after UFUNCTION");
		Func.Name = File.Tokens[Open - 1].Text;
		const FType Ret = ParseType(I, Open - 1, File.Tokens[I]);
		// Unlike the type's CppText, this keeps const and &, so `const FString&` survives in full.
		Func.ReturnDeclText = JoinTokens(File.Tokens, I, Open - 1);
		Func.bHasReturn = Ret.CppText != "void";
		if (Func.bHasReturn)
			Func.ReturnType = Ret;
		// Parameters.
		size_t Close = Open;
		int Depth = 0;
		for (; Close < End; ++Close)
		{
			if (File.Tokens[Close].Is("("))
				++Depth;
			else if (File.Tokens[Close].Is(")") && --Depth == 0)
				break;
		}
		if (Close >= End)
			Fail(File.Tokens[Open], "unmatched '(' in the declaration of '" + Func.Name + "'");
		// Held back until ApplyRules has run, so a default in the signature replaces a metadata
		// entry with the same CPP_Default_ key.
		std::vector<std::pair<std::string, std::string>> Defaults;
		for (auto [PB, PE] : SplitTopLevel(Open + 1, Close))
		{
			// `(void)` is the C spelling of an empty parameter list.
			if (PE == PB + 1 && File.Tokens[PB].Is("void"))
				continue;
			bool bRefParam = false;
			if (File.Tokens[PB].Is("UPARAM"))
			{
				if (PB + 1 >= PE || !File.Tokens[PB + 1].Is("("))
					Fail(File.Tokens[PB], "expected '(' after UPARAM");
				size_t J = PB + 1;
				int D = 0;
				for (; J < PE; ++J)
				{
					if (File.Tokens[J].Is("("))
						++D;
					else if (File.Tokens[J].Is(")") && --D == 0)
						break;
					else if (File.Tokens[J].Is("ref"))
						bRefParam = true;
				}
				// PB belongs to a copy of the range and can move past the UPARAM group, so type
				// and DeclText start at the real declaration. Of the group's contents only `ref`
				// is noted.
				PB = J + 1;
			}
			size_t DeclEnd = PB;
			for (; DeclEnd < PE && !File.Tokens[DeclEnd].Is("="); ++DeclEnd)
				;
			if (DeclEnd - PB < 2 || !File.Tokens[DeclEnd - 1].IsIdentifier())
				Fail(File.Tokens[PB], "every parameter of UFUNCTION '" + Func.Name + "' needs a type and a name");
			FParam Param;
			Param.Name = File.Tokens[DeclEnd - 1].Text;
			Param.Type = ParseType(PB, DeclEnd - 1, File.Tokens[PB]);
			// `int32& X` is an output and `const int32& X` is not. UPARAM(ref) makes a reference
			// count as output even when it is const, and bRef records that it was written.
			Param.bOut = Param.Type.bReference && (!Param.Type.bConst || bRefParam);
			Param.bRef = bRefParam;
			Param.DeclText = JoinTokens(File.Tokens, PB, DeclEnd);
			if (DeclEnd < PE)
				Defaults.emplace_back("CPP_Default_" + Param.Name, DefaultValueText(File.Tokens, DeclEnd + 1, PE));
			Func.Params.push_back(std::move(Param));
		}
		// Only tokens after the parameter list are searched, so a const parameter or return type
		// does not count. The range from CollectDeclaration stops before an inline body, so a
		// const in there is not seen either.
		for (size_t J = Close + 1; J < End; ++J)
			if (File.Tokens[J].Is("const"))
				Func.bConst = true;
		ApplyRules(Args, Table, Func.Flags, Func.Meta);
		for (const auto& [Key, Value] : Defaults)
			Func.Meta.Set(Key, Value);
		SetToolTip(Func.Meta, Comment);
		Func.bNativeEvent = HasSpecifier(Args, "BlueprintNativeEvent");
		Func.bImplementableEvent = HasSpecifier(Args, "BlueprintImplementableEvent");
		AppendFlags(Func.Flags, "FUNC_Native");
		if (Func.bStatic)
			AppendFlags(Func.Flags, "FUNC_Static");
		if (Func.bConst)
			AppendFlags(Func.Flags, "FUNC_Const");
		// Several outputs still give one flag, because AppendFlags ignores repeats.
		for (const FParam& P : Func.Params)
			if (P.bOut)
				AppendFlags(Func.Flags, "FUNC_HasOutParms");
		for (const FFunction& Other : Functions)
			if (Other.Name == Func.Name)
				Fail(Macro, "UFUNCTION '" + Func.Name + "' is declared twice (overloads are not reflected)");
		Functions.push_back(std::move(Func));
	}

	// Accepts `enum`, `enum class` and the older form `namespace EFoo { enum Type { ... }; }`. In
	// the last form the namespace supplies the reflected name and the inner name is only checked
	// to be an identifier.
	void ParseEnum()
	{
		const FToken& Macro = Peek();
		if (InNamespace())
			Fail(Macro, "reflected types must be declared in the global namespace");
		const FSpecifierTable Table = MakeTable(EnumRules, "enum");
		const std::string Comment = Macro.Comment;
		FMacroArgs Args = ParseMacroArgs(&Table);
		FEnum Enum;
		Enum.Line = Macro.Line;
		bool bNamespaced = false;
		if (Peek().Is("namespace"))
		{
			++Pos;
			// This namespace is never pushed onto Scopes, so its closing brace has to be consumed
			// here, as is done after the enumerators.
			Enum.Name = ExpectIdentifier("a namespace name after UENUM").Text;
			Expect("{", "after namespace " + Enum.Name);
			bNamespaced = true;
			Enum.CppForm = FEnum::ECppForm::Namespaced;
		}
		if (!Peek().Is("enum"))
			Fail(Peek(), "UENUM must be followed by an enum declaration");
		++Pos;
		if (!bNamespaced)
			Enum.CppForm = FEnum::ECppForm::Regular;
		if (Peek().Is("class") || Peek().Is("struct"))
		{
			if (bNamespaced)
				Fail(Peek(), "a namespaced enum must be a plain enum");
			Enum.CppForm = FEnum::ECppForm::EnumClass;
			++Pos;
		}
		const FToken& Name = ExpectIdentifier("an enum name");
		if (!bNamespaced)
			Enum.Name = Name.Text;
		if (Enum.Name.size() < 2 || Enum.Name[0] != 'E')
			Fail(Name, "enum '" + Enum.Name + "' has an invalid prefix: reflected enum names start with E");
		if (Peek().Is(":"))
		{
			++Pos;
			const size_t TB = Pos;
			while (!Peek().Is("{") && !Peek().Is(";") && !Peek().IsEnd())
				++Pos;
			Enum.UnderlyingType = JoinTokens(File.Tokens, TB, Pos);
		}
		if (!Peek().Is("{"))
			Fail(Peek(), "UENUM must precede the definition of '" + Enum.Name + "', not a forward declaration");
		// SkipGroup moves Pos past the closing brace, so Begin and End enclose just the
		// enumerators, which are read later by index without moving Pos.
		const size_t Begin = Pos + 1;
		SkipGroup();
		const size_t End = Pos - 1;
		if (!Peek().Is(";"))
			Fail(Peek(), "expected ';' after the enumerators of '" + Enum.Name + "'");
		++Pos;
		if (bNamespaced)
			Expect("}", "to close namespace " + Enum.Name);
		for (auto [EB, EE] : SplitTopLevel(Begin, End))
		{
			const FToken& E = File.Tokens[EB];
			if (!E.IsIdentifier())
				Fail(E, "expected an enumerator of '" + Enum.Name + "', found '" + E.Text + "'");
			FEnumerator Enumerator;
			Enumerator.Name = E.Text;
			Enumerator.Line = E.Line;
			// Looks for UMETA behind an optional value. The value must be introduced by = but is
			// not stored, and UMETA has to close the enumerator, since its contents are taken up
			// to the last token.
			for (size_t J = EB + 1; J < EE; ++J)
				if (File.Tokens[J].Is("UMETA"))
				{
					if (J + 1 >= EE || !File.Tokens[J + 1].Is("(") || !File.Tokens[EE - 1].Is(")"))
						Fail(File.Tokens[J], "expected UMETA(...) at the end of enumerator '" + E.Text + "'");
					ParseMetaList(J + 2, EE - 1, Enumerator.Meta);
					break;
				}
				else if (J == EB + 1 && !File.Tokens[J].Is("="))
					Fail(File.Tokens[J], "expected '=', UMETA or ',' after enumerator '" + E.Text + "'");
			SetToolTip(Enumerator.Meta, E.Comment);
			Enum.Enumerators.push_back(std::move(Enumerator));
		}
		ApplyRules(Args, Table, Enum.Flags, Enum.Meta);
		SetToolTip(Enum.Meta, Comment);
		Out.Enums.push_back(std::move(Enum));
	}
};
} // namespace

// Out is reset first and may hold the types parsed so far when the result is false, so use it only
// on success. OutError is written only on failure. Exceptions other than FParseFailure pass
// through to the caller.
bool ParseHeader(const std::string& Path, const std::string& Text, FHeader& Out, FError& OutError)
{
	Out = FHeader();
	Out.Path = Path;
	// Derives the name that the generated include is checked against: `Public/Foo.h` gives `Foo`.
	// Only the last extension is removed, so `Foo.Bar.h` gives `Foo.Bar`. Folders are recognised
	// by forward slashes alone.
	const size_t Slash = Path.find_last_of('/');
	std::string Base = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
	const size_t Dot = Base.find_last_of('.');
	Out.BaseName = Dot == std::string::npos ? Base : Base.substr(0, Dot);

	FTokenizedFile File;
	std::string TokenError;
	int TokenLine = 0;
	if (!Tokenize(Text, File, TokenError, TokenLine))
	{
		OutError = {Path, TokenLine, TokenError};
		return false;
	}
	try
	{
		FParser Parser(Path, File, Out);
		Parser.Run();
	}
	catch (const FParseFailure& Failure)
	{
		OutError = {Path, Failure.Line, Failure.what()};
		return false;
	}
	return true;
}
} // namespace HeaderTool
