// What HeaderTool reads out of a module's headers: the reflected types, their members, specifiers and metadata.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HeaderTool
{
// Metadata in declaration order; keys are unique (a later value replaces an earlier one).
struct FMetaData
{
	std::vector<std::pair<std::string, std::string>> Entries;

	void Set(const std::string& Key, const std::string& Value);
	const std::string* Find(const std::string& Key) const;
};

// One parsed specifier: `EditAnywhere`, `Category="Fit"`, `meta=(...)` (the meta list is split into Metadata).
struct FSpecifier
{
	std::string Key;
	std::string Value;
	bool bHasValue = false;
	int Line = 0;
};

// A property or parameter type as the generator needs to see it. Object-like types are recognised by their spelling
// so that the generator can reach their class without the type being complete; every other type is a leaf that the
// C++ compiler classifies (numbers, strings, names, texts, enums, structs).
struct FType
{
	enum class EKind
	{
		Leaf,
		Array,
		Map,
		Set,
		Object,		// UFoo* or TObjectPtr<UFoo>
		WeakObject, // TWeakObjectPtr<UFoo>
		SoftObject, // TSoftObjectPtr<UFoo>
		Class,		// UClass* or TSubclassOf<UFoo>
		SoftClass,	// TSoftClassPtr<UFoo>
	};
	EKind Kind = EKind::Leaf;
	std::string CppText;	   // the C++ spelling of the whole type, without top-level const and reference
	std::string ClassName;	   // object-like kinds: the referenced class (UObject for a bare UClass*)
	std::vector<FType> Inners; // Array/Set: element; Map: key, value
	bool bConst = false;	   // top-level const (parameters)
	bool bReference = false;   // trailing & (parameters)
};

struct FProperty
{
	std::string Name;
	FType Type;
	int Line = 0;
	std::vector<std::string> Flags; // CPF_* names
	FMetaData Meta;
	bool bBitfield = false; // `uint8 bFoo : 1`: reached through accessors, not an offset
};

struct FParam
{
	std::string Name;
	FType Type;
	bool bOut = false;	  // non-const reference: written back by the call
	bool bRef = false;	  // UPARAM(ref): an out parameter that is also read
	std::string DeclText; // the declaration as written, without its default value (for generated event bodies)
};

struct FFunction
{
	std::string Name;
	int Line = 0;
	bool bStatic = false;
	bool bConst = false;
	bool bHasReturn = false;
	FType ReturnType;
	std::string ReturnDeclText; // the return type as written (for generated event bodies)
	std::vector<FParam> Params;
	std::vector<std::string> Flags; // FUNC_* names
	FMetaData Meta;
	bool bNativeEvent = false;		  // BlueprintNativeEvent: the native body is Name_Implementation
	bool bImplementableEvent = false; // BlueprintImplementableEvent: no native body
};

struct FEnumerator
{
	std::string Name;
	int Line = 0;
	FMetaData Meta;
};

struct FEnum
{
	enum class ECppForm
	{
		Regular,
		Namespaced,
		EnumClass
	};
	std::string Name; // ETWHullType, or the namespace for a namespaced enum
	int Line = 0;
	ECppForm CppForm = ECppForm::EnumClass;
	std::string UnderlyingType; // empty when not fixed
	std::vector<FEnumerator> Enumerators;
	std::vector<std::string> Flags;
	FMetaData Meta;
};

struct FStruct
{
	std::string Name;
	std::string SuperName; // empty when the struct has no reflected base
	int Line = 0;
	int GeneratedBodyLine = 0;
	std::vector<FProperty> Properties;
	std::vector<std::string> Flags;
	FMetaData Meta;
};

struct FClass
{
	std::string Name;
	std::string SuperName;
	std::vector<std::string> Interfaces; // I-prefixed native interface bases
	int Line = 0;
	int GeneratedBodyLine = 0;
	bool bLegacyBody = false; // GENERATED_UCLASS_BODY: declares the FObjectInitializer constructor, leaves access public
	bool bObjectInitializerConstructor = false; // constructed through Name(const FObjectInitializer&)
	bool bInterface = false;					// declared with UINTERFACE
	std::string ConfigName;
	std::vector<std::string> Flags; // CLASS_* names
	std::vector<FProperty> Properties;
	std::vector<FFunction> Functions;
	FMetaData Meta;
};

// The native half of an interface: `class IFoo { GENERATED_BODY() ... };` after `UINTERFACE() class UFoo`.
struct FNativeInterface
{
	std::string Name;
	std::string UClassName;
	int GeneratedBodyLine = 0;
};

struct FHeader
{
	std::string Path;	  // as given on the command line
	std::string BaseName; // file name without extension
	std::vector<FEnum> Enums;
	std::vector<FStruct> Structs;
	std::vector<FClass> Classes;
	std::vector<FNativeInterface> NativeInterfaces;

	bool HasReflectedTypes() const { return !Enums.empty() || !Structs.empty() || !Classes.empty(); }
};

// A parse failure: the first error stops the run, like a compiler's first error.
struct FError
{
	std::string File;
	int Line = 0;
	std::string Message;

	std::string ToString() const { return File + ":" + std::to_string(Line) + ": error: " + Message; }
};
} // namespace HeaderTool
