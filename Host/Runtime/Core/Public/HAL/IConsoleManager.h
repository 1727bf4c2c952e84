// Console variables and commands. Names are matched ignoring case and keep the spelling they were registered with.
// Every function may be called from any thread; command handlers and change callbacks run on the calling thread.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"

#include <atomic>
#include <mutex>
#include <type_traits>

class FOutputDevice;
class UWorld;
class IConsoleObject;
class IConsoleVariable;
class IConsoleCommand;

enum EConsoleVariableFlags : uint32
{
	ECVF_FlagMask = 0x0000ffff,
	ECVF_Default = 0x0,
	ECVF_Cheat = 0x1,
	ECVF_CreatedFromIni = 0x2,
	ECVF_ReadOnly = 0x4,	 // the console may read it but not set it
	ECVF_Unregistered = 0x8, // kept for its value after UnregisterConsoleObject; invisible to lookups
	ECVF_RenderThreadSafe = 0x10,
	ECVF_Scalability = 0x20,
	ECVF_ScalabilityGroup = 0x40,

	// Who set the value last. A Set whose set-by ranks below the current one is ignored; equal or higher applies.
	ECVF_SetByMask = 0xff000000,
	ECVF_SetByConstructor = 0x00000000,
	ECVF_SetByScalability = 0x01000000,
	ECVF_SetByGameSetting = 0x02000000,
	ECVF_SetByProjectSetting = 0x03000000,
	ECVF_SetBySystemSettingsIni = 0x04000000,
	ECVF_SetByDeviceProfile = 0x05000000,
	ECVF_SetByGameOverride = 0x06000000,
	ECVF_SetByConsoleVariablesIni = 0x07000000,
	ECVF_SetByHotfix = 0x08000000,
	ECVF_SetByPreview = 0x09000000,
	ECVF_SetByCommandline = 0x0A000000,
	ECVF_SetByCode = 0x0B000000,
	ECVF_SetByConsole = 0x0C000000,
};

// "Constructor", "Scalability", ..., "Code", "Console" for the set-by part of Flags.
CORE_API const TCHAR* GetConsoleVariableSetByName(EConsoleVariableFlags Flags);

DECLARE_DELEGATE_OneParam(FConsoleVariableDelegate, IConsoleVariable*);
DECLARE_MULTICAST_DELEGATE_OneParam(FConsoleVariableMulticastDelegate, IConsoleVariable*);
DECLARE_DELEGATE(FConsoleCommandDelegate);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithArgsDelegate, const TArray<FString>&);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithWorldDelegate, UWorld*);
DECLARE_DELEGATE_TwoParams(FConsoleCommandWithWorldAndArgsDelegate, const TArray<FString>&, UWorld*);
DECLARE_DELEGATE_ThreeParams(FConsoleCommandWithWorldArgsAndOutputDeviceDelegate, const TArray<FString>&, UWorld*,
							 FOutputDevice&);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithOutputDeviceDelegate, FOutputDevice&);
DECLARE_DELEGATE_TwoParams(FConsoleObjectVisitor, const TCHAR*, IConsoleObject*);

// The value of a typed variable, readable from any thread.
template <class T> class TConsoleVariableData
{
public:
	explicit TConsoleVariableData(const T& DefaultValue) : Value(DefaultValue) {}

	T GetValueOnGameThread() const { return Get(); }
	T GetValueOnRenderThread() const { return Get(); }
	T GetValueOnAnyThread(bool /*bForceGameThread*/ = false) const { return Get(); }

	// Stores without set-by rules or callbacks; the owning variable calls it.
	void SetValue(const T& NewValue)
	{
		if constexpr (std::is_arithmetic_v<T>)
		{
			Value.store(NewValue);
		}
		else
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Value = NewValue;
		}
	}

private:
	T Get() const
	{
		if constexpr (std::is_arithmetic_v<T>)
		{
			return Value.load(std::memory_order_relaxed);
		}
		else
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Value;
		}
	}

	std::conditional_t<std::is_arithmetic_v<T>, std::atomic<T>, T> Value;
	mutable std::mutex Mutex;
};

class CORE_API IConsoleObject
{
public:
	virtual ~IConsoleObject() = default;

	virtual const TCHAR* GetHelp() const = 0;
	virtual void SetHelp(const TCHAR* Value) = 0;
	virtual EConsoleVariableFlags GetFlags() const = 0;
	virtual void SetFlags(EConsoleVariableFlags Value) = 0;
	void ClearFlags(EConsoleVariableFlags Value) { SetFlags(EConsoleVariableFlags(GetFlags() & ~uint32(Value))); }
	bool TestFlags(EConsoleVariableFlags Value) const { return (GetFlags() & Value) != 0; }

	virtual IConsoleVariable* AsVariable() { return nullptr; }
	virtual IConsoleCommand* AsCommand() { return nullptr; }
	virtual bool IsVariableBool() const { return false; }
	virtual bool IsVariableInt() const { return false; }
	virtual bool IsVariableFloat() const { return false; }
	virtual bool IsVariableString() const { return false; }
};

class CORE_API IConsoleVariable : public IConsoleObject
{
public:
	// Parses InValue for the variable's type (integers as atoi, floats as atof, bools as "true"/"on"/"yes" or a
	// nonzero number) and applies it unless SetBy ranks below the last set-by. An applied Set runs the changed
	// callback and the changed delegate, even when the value stays the same.
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	void Set(bool InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(InValue ? TEXT("1") : TEXT("0"), SetBy); }
	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::FromInt(InValue), SetBy); }
	void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::Printf(TEXT("%.9g"), InValue), SetBy); }
	void Set(const FString& InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*InValue, SetBy); }

	virtual bool GetBool() const = 0;
	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	// Integers in decimal, floats as FString::SanitizeFloat, bools as "true"/"false".
	virtual FString GetString() const = 0;

	// The set-by part of the flags.
	EConsoleVariableFlags GetSetBy() const { return EConsoleVariableFlags(GetFlags() & ECVF_SetByMask); }

	// One callback, replaced by each call (an unbound delegate removes it). It runs before the delegate's bindings.
	virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
	virtual FConsoleVariableMulticastDelegate& OnChangedDelegate() = 0;

	// The typed value of a variable of that type; null for any other type.
	virtual TConsoleVariableData<bool>* AsVariableBool() { return nullptr; }
	virtual TConsoleVariableData<int32>* AsVariableInt() { return nullptr; }
	virtual TConsoleVariableData<float>* AsVariableFloat() { return nullptr; }
	virtual TConsoleVariableData<FString>* AsVariableString() { return nullptr; }

	IConsoleVariable* AsVariable() override { return this; }
};

class CORE_API IConsoleCommand : public IConsoleObject
{
public:
	// Runs the command with its argument words. False when the command has nothing bound.
	virtual bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) = 0;
	IConsoleCommand* AsCommand() override { return this; }
};

// One line of ListConsoleObjects.
struct FConsoleObjectListing
{
	FString Name;
	FString Help;
	bool bIsCommand = false;
};

class CORE_API IConsoleManager
{
public:
	// The process's console manager. Never null; lives until the process ends.
	static IConsoleManager& Get();

	virtual ~IConsoleManager() = default;

	// Registering a name again returns the existing object when it is of the same kind (an unregistered one that
	// kept its state comes back with its value); another kind gives null. Both cases log why at Warning.
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
													  uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
													  uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
													  uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
													  uint32 Flags = ECVF_Default) = 0;
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help,
											  uint32 Flags = ECVF_Default)
	{
		return RegisterConsoleVariable(Name, FString(DefaultValue), Help, Flags);
	}

	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command,
													uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
													const FConsoleCommandWithArgsDelegate& Command,
													uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
													const FConsoleCommandWithWorldDelegate& Command,
													uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
													const FConsoleCommandWithWorldAndArgsDelegate& Command,
													uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
													const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command,
													uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
													const FConsoleCommandWithOutputDeviceDelegate& Command,
													uint32 Flags = ECVF_Default) = 0;

	// Commands are destroyed. With bKeepState a variable stays behind, hidden and without its change callbacks, so
	// registering it again restores its value; without it the variable is destroyed and pointers to it dangle.
	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
	virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

	// Null when there is no registered object of that name (or, for FindConsoleVariable, when it is a command).
	virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;

	// Visits, in registration order, every registered object whose name starts with ThatStartsWith (ignoring case).
	virtual void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor,
													const TCHAR* ThatStartsWith = TEXT("")) const = 0;
	// The registered objects whose names start with Prefix (ignoring case), sorted by name ignoring case, with
	// their help texts; what a "help <prefix>" command prints.
	virtual TArray<FConsoleObjectListing> ListConsoleObjects(const TCHAR* Prefix) const = 0;

	// Runs one console line and answers on Ar:
	//   "name"          a variable prints   name = "value"      LastSetBy: Code
	//                   a command runs with no arguments
	//   "name ?"        prints the help:    HELP for 'name':\n<help>
	//   "name value"    a variable is set by the console (the rest of the line, one pair of enclosing double
	//                   quotes removed), then prints   name = "value"
	//   "name a b c"    a command runs with the words split at blanks as they stand (quotes are not special)
	// A line whose first word names no console object goes to the exec handlers (FSelfRegisteringExec::StaticExec)
	// as typed; when none takes it, it answers "Command not recognized: <line>" and returns false. A read-only
	// variable answers "Error: <name> is read only!". True when a console object or an exec handler handled the line.
	virtual bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) = 0;
};

// Registers the object on construction (static objects: when their library loads) and unregisters it on destruction.
class CORE_API FAutoConsoleObject
{
public:
	IConsoleVariable* AsVariable() const { return Target ? Target->AsVariable() : nullptr; }
	IConsoleObject* AsObject() const { return Target; }

protected:
	explicit FAutoConsoleObject(IConsoleObject* InTarget);
	~FAutoConsoleObject();
	FAutoConsoleObject(const FAutoConsoleObject&) = delete;
	FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

private:
	IConsoleObject* Target;
};

class CORE_API FAutoConsoleCommand : private FAutoConsoleObject
{
public:
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command,
						uint32 Flags = ECVF_Default);
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command,
						uint32 Flags = ECVF_Default);
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command,
						uint32 Flags = ECVF_Default);
	using FAutoConsoleObject::AsObject;
};

class CORE_API FAutoConsoleCommandWithWorldAndArgs : private FAutoConsoleObject
{
public:
	FAutoConsoleCommandWithWorldAndArgs(const TCHAR* Name, const TCHAR* Help,
										const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags = ECVF_Default);
	using FAutoConsoleObject::AsObject;
};

// A typed console variable owned by a static object: TAutoConsoleVariable<int32> CVarX(TEXT("tw.X"), 0, TEXT("..."));
template <class T> class TAutoConsoleVariable : public FAutoConsoleObject
{
	static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32> || std::is_same_v<T, float> || std::is_same_v<T, FString>,
				  "console variables are bool, int32, float or FString");

public:
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags)),
		  Data(FindData(AsVariable()))
	{
	}
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, const FConsoleVariableDelegate& Callback,
						 uint32 Flags = ECVF_Default)
		: TAutoConsoleVariable(Name, DefaultValue, Help, Flags)
	{
		AsVariable()->SetOnChangedCallback(Callback);
	}

	T GetValueOnGameThread() const { return Data->GetValueOnGameThread(); }
	T GetValueOnRenderThread() const { return Data->GetValueOnRenderThread(); }
	T GetValueOnAnyThread(bool bForceGameThread = false) const { return Data->GetValueOnAnyThread(bForceGameThread); }

	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }

private:
	static TConsoleVariableData<T>* FindData(IConsoleVariable* Variable)
	{
		checkf(Variable, "console variable could not be registered");
		TConsoleVariableData<T>* Found = nullptr;
		if constexpr (std::is_same_v<T, bool>)
		{
			Found = Variable->AsVariableBool();
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			Found = Variable->AsVariableInt();
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			Found = Variable->AsVariableFloat();
		}
		else
		{
			Found = Variable->AsVariableString();
		}
		checkf(Found, "console variable registered earlier with another type");
		return Found;
	}

	TConsoleVariableData<T>* Data;
};
