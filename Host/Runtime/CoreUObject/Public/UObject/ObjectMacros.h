// The reflection macros and the flag sets of objects, classes, structs, properties and functions.
//
// UCLASS, USTRUCT, UENUM, UINTERFACE, UPROPERTY, UFUNCTION, UPARAM and UMETA expand to nothing: HeaderTool reads
// them from the header text. GENERATED_BODY() expands to the per-line macro that HeaderTool writes into the
// header's <File>.generated.h (which must be the header's last #include).
#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"

#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UMETA(...)

#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_UCLASS_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
#define GENERATED_IINTERFACE_BODY(...) GENERATED_BODY()

class UClass;
class UEnum;
class UScriptStruct;
class UObject;

// The reflected enum of an enum type; HeaderTool writes the specialisation for every UENUM.
template <typename TEnum> UEnum* StaticEnum();

enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Public = 1u << 0,
	RF_Standalone = 1u << 1,
	RF_MarkAsNative = 1u << 2,
	RF_Transactional = 1u << 3,
	RF_ClassDefaultObject = 1u << 4,
	RF_ArchetypeObject = 1u << 5,
	RF_Transient = 1u << 6,
	RF_MarkAsRootSet = 1u << 7,
	RF_TagGarbageTemp = 1u << 8,
	RF_NeedInitialization = 1u << 9,
	RF_NeedLoad = 1u << 10,
	RF_NeedPostLoad = 1u << 12,
	RF_BeginDestroyed = 1u << 15,
	RF_FinishDestroyed = 1u << 16,
	RF_WasLoaded = 1u << 19,
	RF_LoadCompleted = 1u << 21,
	RF_MirroredGarbage = 1u << 30,
	RF_AllFlags = 0x7fffffffu,
};
ENUM_CLASS_FLAGS(EObjectFlags)

// Garbage collection in the editor keeps assets alive on their own.
#define GARBAGE_COLLECTION_KEEPFLAGS RF_Standalone

enum EClassFlags : uint32
{
	CLASS_None = 0,
	CLASS_Abstract = 1u << 0,
	CLASS_DefaultConfig = 1u << 1,
	CLASS_Config = 1u << 2,
	CLASS_Transient = 1u << 3,
	CLASS_Optional = 1u << 4,
	CLASS_MatchedSerializers = 1u << 5,
	CLASS_ProjectUserConfig = 1u << 6,
	CLASS_Native = 1u << 7,
	CLASS_NotPlaceable = 1u << 9,
	CLASS_PerObjectConfig = 1u << 10,
	CLASS_EditInlineNew = 1u << 12,
	CLASS_CollapseCategories = 1u << 13,
	CLASS_Interface = 1u << 14,
	CLASS_Const = 1u << 16,
	CLASS_MinimalAPI = 1u << 19,
	CLASS_DefaultToInstanced = 1u << 21,
	CLASS_HideDropDown = 1u << 22,
	CLASS_GlobalUserConfig = 1u << 23,
	CLASS_Intrinsic = 1u << 24,
	CLASS_Deprecated = 1u << 25,
};
ENUM_CLASS_FLAGS(EClassFlags)

enum EStructFlags : uint32
{
	STRUCT_NoFlags = 0,
	STRUCT_Native = 1u << 0,
	STRUCT_Atomic = 1u << 4,
	STRUCT_Immutable = 1u << 5,
};
ENUM_CLASS_FLAGS(EStructFlags)

enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 1ull << 0,
	CPF_ConstParm = 1ull << 1,
	CPF_BlueprintVisible = 1ull << 2,
	CPF_ExportObject = 1ull << 3,
	CPF_BlueprintReadOnly = 1ull << 4,
	CPF_Net = 1ull << 5,
	CPF_EditFixedSize = 1ull << 6,
	CPF_Parm = 1ull << 7,
	CPF_OutParm = 1ull << 8,
	CPF_ZeroConstructor = 1ull << 9,
	CPF_ReturnParm = 1ull << 10,
	CPF_DisableEditOnTemplate = 1ull << 11,
	CPF_NonNullable = 1ull << 12,
	CPF_Transient = 1ull << 13,
	CPF_Config = 1ull << 14,
	CPF_RequiredParm = 1ull << 15,
	CPF_DisableEditOnInstance = 1ull << 16,
	CPF_EditConst = 1ull << 17,
	CPF_GlobalConfig = 1ull << 18,
	CPF_InstancedReference = 1ull << 19,
	CPF_DuplicateTransient = 1ull << 21,
	CPF_SaveGame = 1ull << 24,
	CPF_NoClear = 1ull << 25,
	CPF_ReferenceParm = 1ull << 27,
	CPF_BlueprintAssignable = 1ull << 28,
	CPF_Deprecated = 1ull << 29,
	CPF_IsPlainOldData = 1ull << 30,
	CPF_RepSkip = 1ull << 31,
	CPF_RepNotify = 1ull << 32,
	CPF_Interp = 1ull << 33,
	CPF_NonTransactional = 1ull << 34,
	CPF_EditorOnly = 1ull << 35,
	CPF_NoDestructor = 1ull << 36,
	CPF_AutoWeak = 1ull << 38,
	CPF_ContainsInstancedReference = 1ull << 39,
	CPF_AssetRegistrySearchable = 1ull << 40,
	CPF_SimpleDisplay = 1ull << 41,
	CPF_AdvancedDisplay = 1ull << 42,
	CPF_Protected = 1ull << 43,
	CPF_BlueprintCallable = 1ull << 44,
	CPF_BlueprintAuthorityOnly = 1ull << 45,
	CPF_TextExportTransient = 1ull << 46,
	CPF_NonPIEDuplicateTransient = 1ull << 47,
	CPF_PersistentInstance = 1ull << 49,
	CPF_UObjectWrapper = 1ull << 50,
	CPF_NativeAccessSpecifierPublic = 1ull << 52,
	CPF_NativeAccessSpecifierProtected = 1ull << 53,
	CPF_NativeAccessSpecifierPrivate = 1ull << 54,
	CPF_SkipSerialization = 1ull << 55,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

enum EFunctionFlags : uint32
{
	FUNC_None = 0,
	FUNC_Final = 1u << 0,
	FUNC_BlueprintAuthorityOnly = 1u << 2,
	FUNC_BlueprintCosmetic = 1u << 3,
	FUNC_Exec = 1u << 9,
	FUNC_Native = 1u << 10,
	FUNC_Event = 1u << 11,
	FUNC_Static = 1u << 13,
	FUNC_Public = 1u << 17,
	FUNC_Private = 1u << 18,
	FUNC_Protected = 1u << 19,
	FUNC_HasOutParms = 1u << 22,
	FUNC_BlueprintCallable = 1u << 26,
	FUNC_BlueprintEvent = 1u << 27,
	FUNC_BlueprintPure = 1u << 28,
	FUNC_Const = 1u << 30,
};
ENUM_CLASS_FLAGS(EFunctionFlags)

// Export and import flags of ExportText/ImportText.
enum EPropertyPortFlags : uint32
{
	PPF_None = 0,
	PPF_Delimited = 1u << 1, // strings and names are written in double quotes (struct members always are)
	PPF_Copy = 1u << 5,
	PPF_ExternalEditor = 1u << 10,
	PPF_IncludeTransient = 1u << 11,
};

// Flags of FindObject, LoadObject and friends.
enum ELoadFlags : uint32
{
	LOAD_None = 0,
	LOAD_NoWarn = 1u << 1,
	LOAD_Quiet = 1u << 13,
};

enum ERenameFlags : uint32
{
	REN_None = 0,
	REN_Test = 1u << 1,
	REN_DontCreateRedirectors = 1u << 4,
	REN_NonTransactional = 1u << 2,
};
