// The reflected types of Core's math and identity structs, which have no USTRUCT of their own.
#include "ReflectionRegistry.h"
#include "UObject/SoftObjectPath.h"
#include "PropertyText.h"
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "UObjectInternals.h"

#include <cstddef>

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace
{
// FTransform keeps its parts private; its reflected layout is this mirror, checked against the real type.
struct FTransformLayout
{
	// Offsets for Transform's members are taken from these fields, so their order has to follow
	// the real type. The assertion below compares size and alignment but not order: Translation
	// and Scale3D share a type, and swapping them would still compile while each name pointed at
	// the other's data.
	FQuat Rotation;
	FVector Translation;
	FVector Scale3D;
};
static_assert(sizeof(FTransformLayout) == sizeof(FTransform) && alignof(FTransformLayout) == alignof(FTransform));

// Builds the reflected struct for T: size and alignment come from the C++ type, the members from
// the AddMembers callback, which needs the finished Struct to attach properties to. Export and
// Import are optional custom text functions and stay null when a struct passes none.
template <typename T>
UScriptStruct* MakeStruct(const char* Name, void (*AddMembers)(UScriptStruct*), bool (*Export)(FString&, const void*) = nullptr,
						  const TCHAR* (*Import)(const TCHAR*, void*) = nullptr)
{
	// Declared first so that the scope covers both the creation of the struct and the adding of
	// its members, and ends on return.
	FUObjectInternals::FRegistrationScope Scope;
	UScriptStruct::ICppStructOps* Ops = UE::CodeGen::TCppStructOps<T>::Get();
	// Both text functions are stored, null or not, before Ops is handed to the new struct.
	Ops->ExportTextItem = Export;
	Ops->ImportTextItem = Import;
	UScriptStruct* Struct = FReflectionRegistry::NewNativeStruct(Name, int32(sizeof(T)), int32(alignof(T)), Ops);
	AddMembers(Struct);
	return Struct;
}

// T selects the kind of leaf property; Offset is the field's distance in bytes from the start of
// the struct.
template <typename T> void Member(UScriptStruct* Struct, const char* Name, int32 Offset)
{
	UE::CodeGen::AddProperty(Struct, UE::CodeGen::NewLeaf<T>(Name, Offset, uint64(CPF_Edit | CPF_BlueprintVisible)), nullptr, 0);
}
} // namespace

// Works only inside the Body of TW_BASE_STRUCTURE, because S is the parameter of the lambda there.
// The field's own name becomes the reflected name: TW_MEMBER(FIntPoint, int32, Y) turns into
// Member<int32>(S, "Y", int32(offsetof(FIntPoint, Y))).
#define TW_MEMBER(Owner, Type, Field) Member<Type>(S, #Field, int32(offsetof(Owner, Field)))
// The struct is built on the first call of Get, and the static keeps that one pointer for later
// calls. Body is a single macro argument, so its statements are separated by semicolons. Anything
// after it is passed on as Export and Import, and __VA_OPT__ drops the comma when there is
// nothing. The lambdas must not capture, since MakeStruct takes plain function pointers.
#define TW_BASE_STRUCTURE(CppType, Name, Body, ...)                                                                              \
	UScriptStruct* TBaseStructure<CppType>::Get()                                                                                \
	{                                                                                                                            \
		static UScriptStruct* Struct = MakeStruct<CppType>(Name, [](UScriptStruct* S) { Body; } __VA_OPT__(, ) __VA_ARGS__);     \
		return Struct;                                                                                                           \
	}

// The structs from here to Box2D pass no text functions; Guid and SoftObjectPath further down
// bring their own.
TW_BASE_STRUCTURE(FVector, "Vector", TW_MEMBER(FVector, double, X); TW_MEMBER(FVector, double, Y); TW_MEMBER(FVector, double, Z))
TW_BASE_STRUCTURE(FVector3f, "Vector3f", TW_MEMBER(FVector3f, float, X); TW_MEMBER(FVector3f, float, Y);
				  TW_MEMBER(FVector3f, float, Z))
TW_BASE_STRUCTURE(FVector2D, "Vector2D", TW_MEMBER(FVector2D, double, X); TW_MEMBER(FVector2D, double, Y))
TW_BASE_STRUCTURE(FVector4, "Vector4", TW_MEMBER(FVector4, double, X); TW_MEMBER(FVector4, double, Y);
				  TW_MEMBER(FVector4, double, Z); TW_MEMBER(FVector4, double, W))
TW_BASE_STRUCTURE(FIntPoint, "IntPoint", TW_MEMBER(FIntPoint, int32, X); TW_MEMBER(FIntPoint, int32, Y))
TW_BASE_STRUCTURE(FIntVector, "IntVector", TW_MEMBER(FIntVector, int32, X); TW_MEMBER(FIntVector, int32, Y);
				  TW_MEMBER(FIntVector, int32, Z))
TW_BASE_STRUCTURE(FRotator, "Rotator", TW_MEMBER(FRotator, double, Pitch); TW_MEMBER(FRotator, double, Yaw);
				  TW_MEMBER(FRotator, double, Roll))
TW_BASE_STRUCTURE(FQuat, "Quat", TW_MEMBER(FQuat, double, X); TW_MEMBER(FQuat, double, Y); TW_MEMBER(FQuat, double, Z);
				  TW_MEMBER(FQuat, double, W))
TW_BASE_STRUCTURE(FTransform, "Transform", TW_MEMBER(FTransformLayout, FQuat, Rotation);
				  TW_MEMBER(FTransformLayout, FVector, Translation); TW_MEMBER(FTransformLayout, FVector, Scale3D))
TW_BASE_STRUCTURE(FLinearColor, "LinearColor", TW_MEMBER(FLinearColor, float, R); TW_MEMBER(FLinearColor, float, G);
				  TW_MEMBER(FLinearColor, float, B); TW_MEMBER(FLinearColor, float, A))
TW_BASE_STRUCTURE(FColor, "Color", TW_MEMBER(FColor, uint8, B); TW_MEMBER(FColor, uint8, G); TW_MEMBER(FColor, uint8, R);
				  TW_MEMBER(FColor, uint8, A))
TW_BASE_STRUCTURE(FBox, "Box", TW_MEMBER(FBox, FVector, Min); TW_MEMBER(FBox, FVector, Max); TW_MEMBER(FBox, uint8, IsValid))
TW_BASE_STRUCTURE(FBox2D, "Box2D", TW_MEMBER(FBox2D, FVector2D, Min); TW_MEMBER(FBox2D, FVector2D, Max);
				  TW_MEMBER(FBox2D, bool, bIsValid))

// FGuid's text form is its 32 hex digits.
TW_BASE_STRUCTURE(
	FGuid, "Guid", TW_MEMBER(FGuid, uint32, A); TW_MEMBER(FGuid, uint32, B); TW_MEMBER(FGuid, uint32, C);
	TW_MEMBER(FGuid, uint32, D),
	[](FString& Out, const void* Value) -> bool
	{
		// Appends, so text already in Out stays in front of the digits.
		Out += static_cast<const FGuid*>(Value)->ToString(EGuidFormats::Digits);
		return true;
	},
	[](const TCHAR* Buffer, void* Value) -> const TCHAR*
	{
		FString Token;
		// End may be null here; that is tested together with the token below.
		const TCHAR* End = UE::PropertyText::ReadValueText(Buffer, Token);
		// One surrounding pair of quotes is accepted: a quoted token of 34 characters shrinks to
		// the 32 digits the length test wants.
		if (Token.StartsWith(TEXT("\"")) && Token.EndsWith(TEXT("\"")))
			Token = Token.Mid(1, Token.Len() - 2);
		// Parsing goes into a local, so a refused text leaves the guid at Value as it was.
		FGuid Guid;
		if (!End || Token.Len() != 32 || !FGuid::ParseExact(Token, EGuidFormats::Digits, Guid))
			return nullptr;
		*static_cast<FGuid*>(Value) = Guid;
		// The position after the token, from which a caller can go on reading.
		return End;
	})

// A soft object path's text form is the quoted path.
TW_BASE_STRUCTURE(
	FSoftObjectPath, "SoftObjectPath", (void)S,
	[](FString& Out, const void* Value) -> bool
	{
		// This struct registers no members, so its value is carried by the path text alone.
		Out += UE::PropertyText::Quote(static_cast<const FSoftObjectPath*>(Value)->ToString());
		return true;
	},
	[](const TCHAR* Buffer, void* Value) -> const TCHAR*
	{
		FString Path;
		// Leading whitespace goes first, because the choice of reader depends on the first real
		// character being a quote.
		const TCHAR* P = UE::PropertyText::SkipWhitespace(Buffer);
		// Both a quoted and a bare path are read. The word None in any letter case, such as none,
		// sets an empty path; a failed read skips SetPath and returns null.
		const TCHAR* End = *P == '"' ? UE::PropertyText::ReadQuoted(P, Path) : UE::PropertyText::ReadValueText(P, Path);
		if (End)
			static_cast<FSoftObjectPath*>(Value)->SetPath(Path.Equals(TEXT("None"), ESearchCase::IgnoreCase) ? FString() : Path);
		return End;
	})
