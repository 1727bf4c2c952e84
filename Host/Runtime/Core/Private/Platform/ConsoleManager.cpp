/*
 * Implements the registry of console variables and commands and the interpreter for typed console
 * lines. Registration wraps a value or a delegate in an object owned by the manager's entry list,
 * and names are matched without regard to case. A typed line is split into a name and a remainder,
 * which then runs a command, prints a variable or sets it. Every write to a variable goes through
 * a priority check on its source before listeners are told. The manager's recursive mutex guards
 * the list, while each object has its own mutex for its help text and callback.
 */
#include "HAL/IConsoleManager.h"

#include "Logging/LogMacros.h"
#include "Misc/CoreMisc.h"
#include "Misc/CString.h"
#include "Misc/OutputDevice.h"
#include "Templates/Function.h"

#include <algorithm>
#include <memory>
#include <vector>

// Only the set-by bits are compared, so other flags may be passed along. A value outside the list
// gives Unknown.
const TCHAR* GetConsoleVariableSetByName(EConsoleVariableFlags Flags)
{
	switch (Flags & ECVF_SetByMask)
	{
		case ECVF_SetByConstructor:
			return TEXT("Constructor");
		case ECVF_SetByScalability:
			return TEXT("Scalability");
		case ECVF_SetByGameSetting:
			return TEXT("GameSetting");
		case ECVF_SetByProjectSetting:
			return TEXT("ProjectSetting");
		case ECVF_SetBySystemSettingsIni:
			return TEXT("SystemSettingsIni");
		case ECVF_SetByDeviceProfile:
			return TEXT("DeviceProfile");
		case ECVF_SetByGameOverride:
			return TEXT("GameOverride");
		case ECVF_SetByConsoleVariablesIni:
			return TEXT("ConsoleVariablesIni");
		case ECVF_SetByHotfix:
			return TEXT("Hotfix");
		case ECVF_SetByPreview:
			return TEXT("Preview");
		case ECVF_SetByCommandline:
			return TEXT("Commandline");
		case ECVF_SetByCode:
			return TEXT("Code");
		case ECVF_SetByConsole:
			return TEXT("Console");
		default:
			return TEXT("Unknown");
	}
}

namespace
{
// Help text and flags, shared by variables and commands.
template <class InterfaceType> class TConsoleObjectImpl : public InterfaceType
{
public:
	TConsoleObjectImpl(const TCHAR* InHelp, EConsoleVariableFlags InFlags) : Help(InHelp ? InHelp : TEXT("")), Flags(InFlags) {}

	const TCHAR* GetHelp() const override
	{
		std::lock_guard<std::mutex> Lock(StateMutex);
		return *Help;
	}
	void SetHelp(const TCHAR* Value) override
	{
		std::lock_guard<std::mutex> Lock(StateMutex);
		Help = Value ? Value : TEXT("");
	}
	EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags.load()); }
	void SetFlags(EConsoleVariableFlags Value) override { Flags.store(Value); }

protected:
	// Not recursive: code that holds it must not call GetHelp, SetHelp or a change callback. In
	// variables it also guards ChangedCallback and makes the priority check and the write in Set
	// one step.
	mutable std::mutex StateMutex;
	FString Help;
	// Atomic, so flags can be read without taking StateMutex.
	std::atomic<uint32> Flags;
};

// Text must not be null; Set replaces null with an empty string before calling. The last branch
// serves FString, the one remaining type that is registered.
template <class T> T ParseValue(const TCHAR* Text)
{
	if constexpr (std::is_same_v<T, bool>)
	{
		return FCString::ToBool(Text);
	}
	else if constexpr (std::is_same_v<T, int32>)
	{
		return FCString::Atoi(Text);
	}
	else if constexpr (std::is_same_v<T, float>)
	{
		return FCString::Atof(Text);
	}
	else
	{
		return FString(Text);
	}
}

template <class T> class TConsoleVariable final : public TConsoleObjectImpl<IConsoleVariable>
{
	using Super = TConsoleObjectImpl<IConsoleVariable>;
	using Super::Flags;
	using Super::StateMutex;

public:
	// The set-by bits are stripped from the initial flags, so the recorded priority starts at 0
	// and the first Set is accepted whatever its source.
	TConsoleVariable(const T& DefaultValue, const TCHAR* InHelp, EConsoleVariableFlags InFlags)
		: Super(InHelp, EConsoleVariableFlags(InFlags & ~ECVF_SetByMask)), Data(DefaultValue)
	{
	}

	bool IsVariableBool() const override { return std::is_same_v<T, bool>; }
	bool IsVariableInt() const override { return std::is_same_v<T, int32>; }
	bool IsVariableFloat() const override { return std::is_same_v<T, float>; }
	bool IsVariableString() const override { return std::is_same_v<T, FString>; }

	// A source of lower priority than the last accepted one is ignored with a warning; one of
	// equal or higher priority writes the value and becomes the new mark to beat. Listeners are
	// told after each accepted write, even if the value did not change. ECVF_ReadOnly is not
	// looked at here, so code can still change a variable that console input may not.
	void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
	{
		const uint32 NewSetBy = SetBy & ECVF_SetByMask;
		{
			std::lock_guard<std::mutex> Lock(StateMutex);
			const uint32 OldFlags = Flags.load();
			const uint32 OldSetBy = OldFlags & ECVF_SetByMask;
			if (NewSetBy < OldSetBy)
			{
				// GetString may be called with StateMutex held because it reads only Data and does
				// not lock.
				UE_LOG(LogConsoleManager, Warning,
					   TEXT("Setting the console variable '%s' with 'SetBy%s' was ignored as it is lower priority than "
							"the previous 'SetBy%s'. Value remains '%s'"),
					   *Name, GetConsoleVariableSetByName(EConsoleVariableFlags(NewSetBy)),
					   GetConsoleVariableSetByName(EConsoleVariableFlags(OldSetBy)), *GetString());
				return;
			}
			Data.SetValue(ParseValue<T>(InValue ? InValue : TEXT("")));
			Flags.store((OldFlags & ~ECVF_SetByMask) | NewSetBy);
		}
		// Outside the lock: a callback may read or set this variable again.
		FConsoleVariableDelegate Callback;
		{
			std::lock_guard<std::mutex> Lock(StateMutex);
			Callback = ChangedCallback;
		}
		Callback.ExecuteIfBound(this);
		ChangedDelegate.Broadcast(this);
	}

	// The getters convert from the stored type. A float variable holding 0.5 gives true here but 0
	// from GetInt, which cuts off the fraction.
	bool GetBool() const override
	{
		const T Value = Data.GetValueOnAnyThread();
		if constexpr (std::is_same_v<T, FString>)
		{
			return FCString::ToBool(*Value);
		}
		else
		{
			return Value != 0;
		}
	}
	int32 GetInt() const override
	{
		const T Value = Data.GetValueOnAnyThread();
		if constexpr (std::is_same_v<T, FString>)
		{
			return FCString::Atoi(*Value);
		}
		else
		{
			return static_cast<int32>(Value);
		}
	}
	float GetFloat() const override
	{
		const T Value = Data.GetValueOnAnyThread();
		if constexpr (std::is_same_v<T, FString>)
		{
			return FCString::Atof(*Value);
		}
		else
		{
			return static_cast<float>(Value);
		}
	}
	FString GetString() const override
	{
		const T Value = Data.GetValueOnAnyThread();
		if constexpr (std::is_same_v<T, bool>)
		{
			return Value ? FString(TEXT("true")) : FString(TEXT("false"));
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			return FString::FromInt(Value);
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return FString::SanitizeFloat(Value);
		}
		else
		{
			return Value;
		}
	}

	void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) override
	{
		std::lock_guard<std::mutex> Lock(StateMutex);
		ChangedCallback = Callback;
	}
	FConsoleVariableMulticastDelegate& OnChangedDelegate() override { return ChangedDelegate; }

	TConsoleVariableData<bool>* AsVariableBool() override { return DataAs<bool>(); }
	TConsoleVariableData<int32>* AsVariableInt() override { return DataAs<int32>(); }
	TConsoleVariableData<float>* AsVariableFloat() override { return DataAs<float>(); }
	TConsoleVariableData<FString>* AsVariableString() override { return DataAs<FString>(); }

	// For the lower-priority warning, which names the variable.
	FString Name;

private:
	// Gives direct access for the exact stored type only. An int32 variable returns null from
	// AsVariableFloat, although GetFloat would convert its value.
	template <class U> TConsoleVariableData<U>* DataAs()
	{
		if constexpr (std::is_same_v<T, U>)
		{
			return &Data;
		}
		else
		{
			return nullptr;
		}
	}

	TConsoleVariableData<T> Data;
	FConsoleVariableDelegate ChangedCallback;
	FConsoleVariableMulticastDelegate ChangedDelegate;
};

using FCommandFunction = TFunction<bool(const TArray<FString>&, UWorld*, FOutputDevice&)>;

class FConsoleCommand final : public TConsoleObjectImpl<IConsoleCommand>
{
public:
	FConsoleCommand(FCommandFunction InFunction, const TCHAR* InHelp, EConsoleVariableFlags InFlags)
		: TConsoleObjectImpl<IConsoleCommand>(InHelp, InFlags), Function(std::move(InFunction))
	{
	}

	// The result tells whether a delegate was bound and ran, not whether the command achieved
	// anything.
	bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) override
	{
		return Function(Args, InWorld, OutputDevice);
	}

private:
	FCommandFunction Function;
};

// Name keeps the spelling of the first registration. The object lives on the heap, so pointers
// handed to callers survive when the list grows and moves its entries.
struct FEntry
{
	FString Name;
	std::unique_ptr<IConsoleObject> Object;
};

class FConsoleManager final : public IConsoleManager
{
public:
	// The overload chosen by the default value's type fixes the variable's type for good;
	// registering the name later with another type fails.
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<bool>(Name, DefaultValue, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<int32>(Name, DefaultValue, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<float>(Name, DefaultValue, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
											  uint32 Flags) override
	{
		return RegisterVariable<FString>(Name, DefaultValue, Help, Flags);
	}

	// The command overloads adapt their delegate to one common function signature and drop the
	// arguments it does not take. The delegate is captured by copy, so the caller's own may go
	// away.
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command,
											uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
							   [Command](const TArray<FString>&, UWorld*, FOutputDevice&) { return Command.ExecuteIfBound(); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command,
											uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
							   [Command](const TArray<FString>& Args, UWorld*, FOutputDevice&)
							   { return Command.ExecuteIfBound(Args); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldDelegate& Command,
											uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
							   [Command](const TArray<FString>&, UWorld* World, FOutputDevice&)
							   { return Command.ExecuteIfBound(World); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
											const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
							   [Command](const TArray<FString>& Args, UWorld* World, FOutputDevice&)
							   { return Command.ExecuteIfBound(Args, World); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
											const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command,
											uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
							   [Command](const TArray<FString>& Args, UWorld* World, FOutputDevice& Ar)
							   { return Command.ExecuteIfBound(Args, World, Ar); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
											const FConsoleCommandWithOutputDeviceDelegate& Command, uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
							   [Command](const TArray<FString>&, UWorld*, FOutputDevice& Ar)
							   { return Command.ExecuteIfBound(Ar); });
	}

	// Matches by address and touches the object only after finding it, so an unknown or null
	// pointer is ignored. With bKeepState a variable stays in the list, hidden, and its address
	// remains valid; commands are removed either way.
	void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState) override
	{
		// Declared before the lock, so it is destroyed after this function's lock is released.
		// When called through the overload taking a name, that caller's lock is still held.
		std::unique_ptr<IConsoleObject> Destroyed;
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		for (auto It = Entries.begin(); It != Entries.end(); ++It)
		{
			if (It->Object.get() != ConsoleObject)
			{
				continue;
			}
			if (IConsoleVariable* Variable = bKeepState ? ConsoleObject->AsVariable() : nullptr)
			{
				// Only the value stays: the callbacks may live in a library that is being unloaded.
				Variable->SetFlags(EConsoleVariableFlags(Variable->GetFlags() | ECVF_Unregistered));
				Variable->SetOnChangedCallback(FConsoleVariableDelegate());
				Variable->OnChangedDelegate().Clear();
			}
			else
			{
				Destroyed = std::move(It->Object);
				// Erasing invalidates the iterator; the return below ends the loop before it could
				// be used again.
				Entries.erase(It);
			}
			return;
		}
	}

	// Finds hidden variables too, so calling this with bKeepState false also discards a value kept
	// earlier. The nested call locks Mutex a second time.
	void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		if (FEntry* Entry = FindEntry(Name))
		{
			UnregisterConsoleObject(Entry->Object.get(), bKeepState);
		}
	}

	IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls) const override
	{
		IConsoleObject* Object = FindConsoleObject(Name, bTrackFrequentCalls);
		return Object ? Object->AsVariable() : nullptr;
	}

	// Variables that were unregistered but kept are treated as absent, though their entry still
	// exists. The tracking argument has no effect.
	IConsoleObject* FindConsoleObject(const TCHAR* Name, bool /*bTrackFrequentCalls*/) const override
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		const FEntry* Entry = FindEntry(Name);
		return Entry && !Entry->Object->TestFlags(ECVF_Unregistered) ? Entry->Object.get() : nullptr;
	}

	// Matches are gathered first and visited with Mutex free, so a visitor can register objects
	// without disturbing the walk over Entries. Visits follow registration order, and a null
	// prefix matches every visible object.
	void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith) const override
	{
		std::vector<std::pair<FString, IConsoleObject*>> Matches;
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			for (const FEntry& Entry : Entries)
			{
				if (!Entry.Object->TestFlags(ECVF_Unregistered) &&
					Entry.Name.StartsWith(ThatStartsWith ? ThatStartsWith : TEXT(""), ESearchCase::IgnoreCase))
				{
					Matches.emplace_back(Entry.Name, Entry.Object.get());
				}
			}
		}
		for (const auto& [Name, Object] : Matches)
		{
			Visitor.ExecuteIfBound(*Name, Object);
		}
	}

	TArray<FConsoleObjectListing> ListConsoleObjects(const TCHAR* Prefix) const override
	{
		TArray<FConsoleObjectListing> Listing;
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			for (const FEntry& Entry : Entries)
			{
				if (!Entry.Object->TestFlags(ECVF_Unregistered) &&
					Entry.Name.StartsWith(Prefix ? Prefix : TEXT(""), ESearchCase::IgnoreCase))
				{
					Listing.Add(FConsoleObjectListing{Entry.Name, Entry.Object->GetHelp(), Entry.Object->AsCommand() != nullptr});
				}
			}
		}
		// Entries are in registration order, so the listing is sorted by name here, ignoring case
		// like the lookup does.
		std::stable_sort(Listing.GetData(), Listing.GetData() + Listing.Num(),
						 [](const FConsoleObjectListing& A, const FConsoleObjectListing& B)
						 { return A.Name.Compare(B.Name, ESearchCase::IgnoreCase) < 0; });
		return Listing;
	}

	// Returns true when the line was dealt with, which includes help requests and refused writes
	// to read-only variables. For the input r.Foo "a b" the name is r.Foo, the remainder is "a b"
	// with its quotes, and the value set is a b without them.
	bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) override
	{
		const FString Line = FString(InInput ? InInput : TEXT("")).TrimStartAndEnd();
		int32 NameEnd = 0;
		while (NameEnd < Line.Len() && !FChar::IsWhitespace(Line[NameEnd]))
		{
			++NameEnd;
		}
		const FString Name = Line.Left(NameEnd);
		const FString Rest = Line.RightChop(NameEnd).TrimStartAndEnd();

		IConsoleObject* Object = Name.IsEmpty() ? nullptr : FindConsoleObject(*Name, true);
		// Registered console objects come first; other exec handlers see the whole line only if
		// its first word names none.
		if (!Object && !Line.IsEmpty() && FSelfRegisteringExec::StaticExec(InWorld, *Line, Ar))
		{
			return true;
		}
		if (!Object)
		{
			Ar.Logf(TEXT("Command not recognized: %s"), *Line);
			return false;
		}
		// Messages use the registered spelling, which may differ in case from what was typed.
		const FString RegisteredName = RegisteredNameOf(Object);
		if (Rest == TEXT("?"))
		{
			Ar.Logf(TEXT("HELP for '%s':\n%s"), *RegisteredName, Object->GetHelp());
			return true;
		}
		if (IConsoleCommand* Command = Object->AsCommand())
		{
			TArray<FString> Args;
			Rest.ParseIntoArrayWS(Args);
			// The command's own result is dropped: a command that was found counts as handled even
			// if its delegate is unbound.
			Command->Execute(Args, InWorld, Ar);
			return true;
		}
		IConsoleVariable* Variable = Object->AsVariable();
		if (Rest.IsEmpty())
		{
			Ar.Logf(TEXT("%s = \"%s\"      LastSetBy: %s"), *RegisteredName, *Variable->GetString(),
					GetConsoleVariableSetByName(Variable->GetSetBy()));
			return true;
		}
		if (Variable->TestFlags(ECVF_ReadOnly))
		{
			Ar.Logf(TEXT("Error: %s is read only!"), *RegisteredName);
			return true;
		}
		// The whole remainder is the value, blanks included, so the input r.Foo 1 2 passes the
		// text 1 2 to Set.
		FString Value = Rest;
		// The length test matters for a single quote mark, which both starts and ends with a quote
		// and would otherwise ask Mid for -1 characters.
		if (Value.Len() >= 2 && Value.StartsWith(TEXT("\"")) && Value.EndsWith(TEXT("\"")))
		{
			Value = Value.Mid(1, Value.Len() - 2);
		}
		Variable->Set(*Value, ECVF_SetByConsole);
		// Reads the value back instead of echoing the input, so the output shows what the variable
		// holds after conversion and the priority check.
		Ar.Logf(TEXT("%s = \"%s\""), *RegisteredName, *Variable->GetString());
		return true;
	}

private:
	// Callers hold Mutex. The result points into the vector, so adding or erasing an entry
	// invalidates it. Hidden variables are found as well, which lets registration revive them. The
	// const_cast allows const and non-const callers to share one search.
	FEntry* FindEntry(const TCHAR* Name) const
	{
		if (!Name)
		{
			return nullptr;
		}
		for (const FEntry& Entry : Entries)
		{
			if (Entry.Name.Equals(Name, ESearchCase::IgnoreCase))
			{
				return const_cast<FEntry*>(&Entry);
			}
		}
		return nullptr;
	}

	FString RegisteredNameOf(const IConsoleObject* Object) const
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		for (const FEntry& Entry : Entries)
		{
			if (Entry.Object.get() == Object)
			{
				return Entry.Name;
			}
		}
		return FString();
	}

	// Blanks are refused because ProcessUserConsoleInput ends the name at the first one, so such
	// an object could not be reached by typing.
	static bool IsValidName(const TCHAR* Name)
	{
		if (!Name || !*Name)
		{
			return false;
		}
		for (const TCHAR* Char = Name; *Char; ++Char)
		{
			if (FChar::IsWhitespace(*Char))
			{
				return false;
			}
		}
		return true;
	}

	// If the name exists with the same type, the existing variable is returned and DefaultValue
	// and Flags are ignored. For example, an int32 registered with 5, set to 7, unregistered with
	// its state kept and registered again with 5 still reads 7. A command or a variable of another
	// type under that name gives null.
	template <class T>
	IConsoleVariable* RegisterVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags)
	{
		if (!ensureMsgf(IsValidName(Name), "Console object names must be non-empty and free of blanks ('%s')", Name ? Name : ""))
		{
			return nullptr;
		}
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		if (FEntry* Existing = FindEntry(Name))
		{
			IConsoleVariable* Variable = Existing->Object->AsVariable();
			// The cast succeeds only for the same T, so callers never receive a variable of
			// another type than they registered.
			auto* Typed = Variable ? dynamic_cast<TConsoleVariable<T>*>(Variable) : nullptr;
			if (!Typed)
			{
				UE_LOG(LogConsoleManager, Warning,
					   TEXT("Console object named '%s' already exists as another kind and cannot be registered again."), Name);
				return nullptr;
			}
			if (Typed->TestFlags(ECVF_Unregistered))
			{
				// Reviving takes the new help text but keeps the value and its set-by priority.
				// Callbacks were cleared on unregistering and have to be attached again.
				Typed->ClearFlags(ECVF_Unregistered);
				Typed->SetHelp(Help);
			}
			else
			{
				UE_LOG(LogConsoleManager, Warning,
					   TEXT("Console object named '%s' already exists but is being registered again."), Name);
			}
			return Typed;
		}
		auto Variable = std::make_unique<TConsoleVariable<T>>(DefaultValue, Help, EConsoleVariableFlags(Flags));
		Variable->Name = Name;
		// Taken before the move below, which leaves Variable empty.
		IConsoleVariable* Result = Variable.get();
		Entries.push_back(FEntry{FString(Name), std::move(Variable)});
		return Result;
	}

	IConsoleCommand* RegisterCommand(const TCHAR* Name, const TCHAR* Help, uint32 Flags, FCommandFunction Function)
	{
		if (!ensureMsgf(IsValidName(Name), "Console object names must be non-empty and free of blanks ('%s')", Name ? Name : ""))
		{
			return nullptr;
		}
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		if (FEntry* Existing = FindEntry(Name))
		{
			UE_LOG(LogConsoleManager, Warning, TEXT("Console object named '%s' already exists and cannot be registered again."),
				   Name);
			// The first command stays in force and the new function is dropped. The result is null
			// if a variable holds the name.
			return Existing->Object->AsCommand();
		}
		auto Command = std::make_unique<FConsoleCommand>(std::move(Function), Help, EConsoleVariableFlags(Flags));
		IConsoleCommand* Result = Command.get();
		Entries.push_back(FEntry{FString(Name), std::move(Command)});
		return Result;
	}

	// Recursive because unregistering by name calls the overload taking a pointer while already
	// holding it.
	mutable std::recursive_mutex Mutex;
	std::vector<FEntry> Entries;
};
} // namespace

// Creation on first call lets static console objects register during start-up, whatever order they
// are constructed in.
IConsoleManager& IConsoleManager::Get()
{
	// Never destroyed: static console objects of libraries unloaded at exit still unregister through it.
	static FConsoleManager* const Manager = new FConsoleManager();
	return *Manager;
}

// Registration returns null for an invalid name or one taken by another kind of object; the check
// stops on that before a null Target is kept.
FAutoConsoleObject::FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget)
{
	check(Target);
}

FAutoConsoleObject::~FAutoConsoleObject()
{
	IConsoleManager::Get().UnregisterConsoleObject(Target);
}

// Registration happens in the base initializer, so the command can be found as soon as
// construction ends and stays until the base destructor unregisters it.
FAutoConsoleCommand::FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command,
										 uint32 Flags)
	: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

FAutoConsoleCommand::FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command,
										 uint32 Flags)
	: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

FAutoConsoleCommand::FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help,
										 const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command, uint32 Flags)
	: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

FAutoConsoleCommandWithWorldAndArgs::FAutoConsoleCommandWithWorldAndArgs(const TCHAR* Name, const TCHAR* Help,
																		 const FConsoleCommandWithWorldAndArgsDelegate& Command,
																		 uint32 Flags)
	: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}
