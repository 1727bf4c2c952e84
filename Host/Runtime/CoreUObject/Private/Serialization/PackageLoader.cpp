// Loading package files (the format is described in PackageSaver.cpp). One LoadPackage call loads the requested
// package together with every package its objects refer to, as one batch without recursion: first each package's
// document is read and all of its objects are created (which finds further packages to add to the batch), then
// every object reads its properties, with references only looked up among the objects that now exist, then the
// metadata is applied and every object gets PostLoad, dependencies first. A package whose file is damaged fails as
// a whole: the load logs an error naming the file and the problem, and the objects it created are discarded.
#include "PackageLoader.h"

#include "ObjectDocumentArchive.h"
#include "PackageFileStamp.h"
#include "../UObject/UObjectInternals.h"

#include "Logging/LogMacros.h"
#include "Misc/PackageName.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

DEFINE_LOG_CATEGORY_STATIC(LogLinker, Log, All);

namespace
{
// Only these flags are taken from a file; the rest describe the state of a live object.
constexpr EObjectFlags PersistentFlags = RF_Public | RF_Standalone | RF_Transactional;

// Largest package or bulk-data file a load reads [bytes], as the FBX reader's limit: the whole file is held in memory.
constexpr uint64 MaxPackageFileBytes = uint64(1) << 31;

// The whole file in one read into a buffer of its size (package files and bulk files of hundreds of megabytes). False
// with the reason for anything but a regular file (a folder reports a size of 2^63 - 1, a FIFO blocks) and for a size
// beyond MaxPackageFileBytes, checked before the buffer is made.
template <typename ContainerType> bool ReadBytes(const std::string& Path, ContainerType& Out, FString& OutProblem)
{
	std::error_code Ec;
	const std::filesystem::file_status Status = std::filesystem::status(Path, Ec);
	if (!std::filesystem::exists(Status))
	{
		OutProblem = TEXT("the file does not exist");
		return false;
	}
	if (!std::filesystem::is_regular_file(Status))
	{
		OutProblem =
			std::filesystem::is_directory(Status) ? TEXT("it is a folder, not a file") : TEXT("it is not a regular file");
		return false;
	}
	const uintmax_t Size = std::filesystem::file_size(Path, Ec);
	if (Ec || Size > MaxPackageFileBytes || Size > uint64(Out.max_size()))
	{
		OutProblem =
			Ec ? FString(TEXT("its size cannot be read"))
			   : FString::Printf(TEXT("it has %llu bytes, more than the %llu a package file may have"),
								 static_cast<unsigned long long>(Size), static_cast<unsigned long long>(MaxPackageFileBytes));
		return false;
	}
	std::ifstream In(Path, std::ios::binary);
	Out.resize(size_t(Size));
	if (!In || (Size > 0 && !In.read(reinterpret_cast<char*>(Out.data()), std::streamsize(Size))) ||
		In.peek() != std::char_traits<char>::eof())
	{
		OutProblem = TEXT("the file cannot be read");
		return false;
	}
	return true;
}

// Typed reads of one field of a JSON object: false with the reason when the field has another type (or is missing
// and required). Keeps every read of file data free of exceptions.
class FFieldReader
{
public:
	FFieldReader(const nlohmann::json& InObject, FString InWhere) : Object(InObject), Where(MoveTemp(InWhere)) {}

	bool String(const char* Key, std::string& Out, bool bRequired, FString& OutError) const
	{
		const auto It = Object.find(Key);
		if (It == Object.end())
			return bRequired ? Missing(Key, OutError) : true;
		if (!It->is_string())
			return WrongType(Key, TEXT("a string"), OutError);
		Out = It->get<std::string>();
		return true;
	}

	bool UInt32(const char* Key, uint32& Out, FString& OutError) const
	{
		const auto It = Object.find(Key);
		if (It == Object.end())
			return true;
		if (!It->is_number_integer() || (!It->is_number_unsigned() && It->get<int64>() < 0) ||
			It->get<uint64>() > std::numeric_limits<uint32>::max())
			return WrongType(Key, TEXT("an unsigned 32-bit integer"), OutError);
		Out = It->get<uint32>();
		return true;
	}

	const nlohmann::json* Value(const char* Key, nlohmann::json::value_t Type, const TCHAR* TypeName, FString& OutError,
								bool& bOutOk) const
	{
		const auto It = Object.find(Key);
		bOutOk = true;
		if (It == Object.end())
			return nullptr;
		if (It->type() != Type)
		{
			bOutOk = WrongType(Key, TypeName, OutError);
			return nullptr;
		}
		return &*It;
	}

private:
	bool Missing(const char* Key, FString& OutError) const
	{
		OutError = FString::Printf(TEXT("%s has no '%s'"), *Where, Key);
		return false;
	}
	bool WrongType(const char* Key, const TCHAR* TypeName, FString& OutError) const
	{
		OutError = FString::Printf(TEXT("'%s' of %s is not %s"), Key, *Where, TypeName);
		return false;
	}

	const nlohmann::json& Object;
	FString Where;
};

// An object name as the object model accepts it: not empty, not None, and without the path separators.
bool IsValidObjectName(const std::string& Name)
{
	return !Name.empty() && Name.find_first_of("./:\\\"'") == std::string::npos && !FName(Name.c_str()).IsNone();
}

// A class whose objects a file may ask for: a concrete class with a constructor, not a package, not a class or
// other reflection object and not a default object's class-only base.
bool IsLoadableClass(const UClass* Class)
{
	return Class->ClassConstructor && !Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Interface) &&
		   !Class->IsChildOf(UPackage::StaticClass()) && !Class->IsChildOf(UField::StaticClass());
}

// The bulk file named by a package: a plain file name in the package's own folder.
bool IsPlainFileName(const std::string& Name)
{
	return !Name.empty() && Name != "." && Name != ".." && Name.find_first_of("/\\") == std::string::npos &&
		   Name.find('\0') == std::string::npos;
}

bool IsInPackage(const UObject* Object, const UPackage* Package)
{
	for (const UObject* Outer = Object; Outer; Outer = Outer->GetOuter())
		if (Outer == Package)
			return true;
	return false;
}

// The package part of an object path ("/Game/Rock.Rock:Data" -> "/Game/Rock").
FString PackageOfPath(const std::string& Path)
{
	const size_t End = Path.find_first_of(".:");
	return FString(Path.substr(0, End).c_str());
}
} // namespace

struct FPackageLoader::FObjectEntry
{
	UObject* Object = nullptr;
	nlohmann::json Doc;
};

struct FPackageLoader::FPackageState
{
	FString LongName;
	FString Filename;
	UPackage* Package = nullptr;
	bool bCreatedPackage = false;
	bool bFailed = false;
	nlohmann::json Doc;
	UE::PropertyDocument::FBulkBytes Bulk;
	std::vector<FObjectEntry> Objects;
	TArray<UObject*> Created;
};

namespace
{
thread_local FPackageLoader* GActiveLoader = nullptr;
}

FPackageLoader::FPackageLoader() : Previous(GActiveLoader)
{
	GActiveLoader = this;
}

FPackageLoader::~FPackageLoader()
{
	if (GActiveLoader == this)
		GActiveLoader = Previous;
}

UPackage* FPackageLoader::FindInActiveLoad(const FString& LongName)
{
	if (!GActiveLoader)
		return nullptr;
	for (const TUniquePtr<FPackageState>& State : GActiveLoader->Packages)
		if (State->LongName == LongName)
			return State->Package;
	return nullptr;
}

UPackage* FPackageLoader::Load(const FString& LongName, const FString& Filename)
{
	Enqueue(LongName, Filename);
	// Reading a package may add packages to the end of the list; the loop reaches them too.
	for (size_t Index = 0; Index < Packages.size(); ++Index)
		if (!CreateObjects(*Packages[Index]))
			Discard(*Packages[Index]);
	// Packages found later are mostly dependencies of earlier ones; reading them first lets a damaged dependency be
	// discarded before the objects that refer to it look its objects up.
	for (size_t Index = Packages.size(); Index-- > 0;)
		if (!Packages[Index]->bFailed && !SerializeObjects(*Packages[Index]))
			Discard(*Packages[Index]);
	// PostLoad may load more packages; those are loads of their own.
	GActiveLoader = Previous;
	for (size_t Index = Packages.size(); Index-- > 0;)
		if (!Packages[Index]->bFailed)
			FinishPackage(*Packages[Index]);
	FPackageState& Root = *Packages.front();
	return Root.bFailed ? nullptr : Root.Package;
}

void FPackageLoader::Enqueue(const FString& LongName, const FString& Filename)
{
	TUniquePtr<FPackageState> State = MakeUnique<FPackageState>();
	State->LongName = LongName;
	State->Filename = Filename;
	Packages.push_back(MoveTemp(State));
}

void FPackageLoader::EnqueueReferencedPackages(const std::vector<std::string>& Paths)
{
	for (const std::string& Path : Paths)
	{
		if (Path.empty() || Path[0] != '/' || StaticFindObject(nullptr, nullptr, Path.c_str()))
			continue;
		const FString LongName = PackageOfPath(Path);
		bool bQueued = false;
		for (const TUniquePtr<FPackageState>& State : Packages)
			bQueued = bQueued || State->LongName == LongName;
		FString Filename;
		std::error_code Ec;
		if (!bQueued && FPackageName::TryConvertLongPackageNameToFilename(LongName, Filename) &&
			std::filesystem::is_regular_file(std::string(*Filename), Ec))
			Enqueue(LongName, Filename);
	}
}

bool FPackageLoader::Fail(FPackageState& State, const FString& Problem)
{
	UE_LOG(LogLinker, Error, TEXT("Failed to load '%s': %s"), *State.Filename, *Problem);
	return false;
}

bool FPackageLoader::CreateObjects(FPackageState& State)
{
	std::string Text;
	const std::string Stamp = PackageFileStamp::Read(std::string(*State.Filename));
	FString Problem;
	if (!ReadBytes(std::string(*State.Filename), Text, Problem))
		return Fail(State, Problem);
	State.Doc = nlohmann::json::parse(Text, nullptr, false);
	if (State.Doc.is_discarded() || !State.Doc.is_object())
		return Fail(State, TEXT("it is not a package file"));
	const FFieldReader Root(State.Doc, TEXT("the package"));
	FString Error;
	bool bOk = true;
	const nlohmann::json* Objects = Root.Value("Objects", nlohmann::json::value_t::array, TEXT("a list"), Error, bOk);
	if (!bOk)
		return Fail(State, Error);
	if (!Objects)
		return Fail(State, TEXT("it is not a package file"));
	const nlohmann::json* MetaData = Root.Value("MetaData", nlohmann::json::value_t::object, TEXT("an object"), Error, bOk);
	if (!bOk)
		return Fail(State, Error);
	if (MetaData)
		for (auto It = MetaData->begin(); It != MetaData->end(); ++It)
		{
			if (!It.value().is_object())
				return Fail(State, FString::Printf(TEXT("metadata of '%s' is not an object"), It.key().c_str()));
			for (auto KV = It.value().begin(); KV != It.value().end(); ++KV)
				if (!KV.value().is_string())
					return Fail(State, FString::Printf(TEXT("metadata '%s' of '%s' is not a string"), KV.key().c_str(),
													   It.key().c_str()));
		}
	if (State.Doc.contains("Bulk"))
	{
		std::string BulkName;
		if (!Root.String("Bulk", BulkName, true, Error))
			return Fail(State, Error);
		if (!IsPlainFileName(BulkName))
			return Fail(State,
						FString::Printf(TEXT("bulk data file '%s' is not a file in the package's folder"), BulkName.c_str()));
		const std::filesystem::path BulkPath = std::filesystem::path(std::string(*State.Filename)).parent_path() / BulkName;
		if (!ReadBytes(BulkPath.string(), State.Bulk, Problem))
		{
			State.Bulk.clear();
			UE_LOG(LogLinker, Warning, TEXT("Bulk data file '%s' of '%s' cannot be used: %s"), BulkPath.string().c_str(),
				   *State.Filename, *Problem);
		}
	}

	State.Package = static_cast<UPackage*>(StaticFindObjectFast(UPackage::StaticClass(), nullptr, FName(*State.LongName)));
	if (!State.Package)
	{
		State.Package = CreatePackage(*State.LongName);
		State.bCreatedPackage = true;
	}
	State.Package->LoadedPath = State.Filename;
	State.Package->FileStamp = FString(Stamp.c_str());
	// Names compare without case, as FName does.
	std::set<std::pair<const UObject*, std::string>> Seen;
	for (const nlohmann::json& Entry : *Objects)
	{
		if (!Entry.is_object())
			return Fail(State, TEXT("an entry of 'Objects' is not an object"));
		std::string NameText, ClassPath, OuterPath;
		uint32 Flags = 0;
		const FFieldReader Fields(Entry, TEXT("an object"));
		if (!Fields.String("Name", NameText, true, Error) || !Fields.String("Class", ClassPath, true, Error) ||
			!Fields.String("Outer", OuterPath, false, Error) || !Fields.UInt32("Flags", Flags, Error))
			return Fail(State, Error);
		const FFieldReader Named(Entry, FString::Printf(TEXT("object '%s'"), NameText.c_str()));
		if (!Named.Value("Properties", nlohmann::json::value_t::object, TEXT("an object"), Error, bOk) && !bOk)
			return Fail(State, Error);
		if (!IsValidObjectName(NameText))
			return Fail(State, FString::Printf(TEXT("'%s' is not a valid object name"), NameText.c_str()));
		UClass* Class = FindObject<UClass>(nullptr, ClassPath.c_str());
		UObject* Outer = State.Package;
		if (!OuterPath.empty())
		{
			Outer = StaticFindObject(nullptr, nullptr, OuterPath.c_str());
			if (Outer && !IsInPackage(Outer, State.Package))
				return Fail(State, FString::Printf(TEXT("the outer '%s' of '%s' lies outside the package"), OuterPath.c_str(),
												   NameText.c_str()));
		}
		if (!Class || !Outer)
		{
			UE_LOG(LogLinker, Warning, TEXT("'%s': cannot create '%s' of class '%s'; skipped"), *State.Filename, NameText.c_str(),
				   ClassPath.c_str());
			continue;
		}
		if (!IsLoadableClass(Class))
			return Fail(State, FString::Printf(TEXT("'%s' has class '%s', which cannot be instantiated"), NameText.c_str(),
											   ClassPath.c_str()));
		const FName Name(NameText.c_str());
		if (!Seen.insert({Outer, std::string(*Name.ToString().ToLower())}).second)
			return Fail(State, FString::Printf(TEXT("the object name '%s' appears twice"), NameText.c_str()));
		UObject* Object = StaticFindObjectFast(nullptr, Outer, Name);
		if (Object && Object->GetClass() != Class)
			return Fail(State, FString::Printf(TEXT("'%s' already exists as a %s, not a %s"), NameText.c_str(),
											   *Object->GetClass()->GetName(), *Class->GetName()));
		if (!Object)
		{
			if (FUObjectInternals::FindFast(Outer, Name))
				return Fail(State, FString::Printf(TEXT("the name '%s' is taken by a discarded object"), NameText.c_str()));
			Object = StaticConstructObject_Internal(Class, Outer, Name, (EObjectFlags(Flags) & PersistentFlags) | RF_WasLoaded,
													nullptr);
			State.Created.Add(Object);
		}
		State.Objects.push_back(FObjectEntry{Object, Entry});
		if (const auto Properties = Entry.find("Properties"); Properties != Entry.end())
		{
			std::vector<std::string> Paths;
			UE::PropertyDocument::CollectReferences(Class, *Properties, Paths);
			EnqueueReferencedPackages(Paths);
		}
	}
	return true;
}

bool FPackageLoader::SerializeObjects(FPackageState& State)
{
	for (FObjectEntry& Entry : State.Objects)
	{
		Entry.Object->SetFlags(RF_NeedLoad);
		FObjectDocumentArchive Ar(Entry.Doc, true, true, false, &State.Bulk);
		Ar.SetFindReferencesOnly(true);
		Entry.Object->Serialize(Ar);
		Entry.Object->ClearFlags(RF_NeedLoad);
		if (Ar.IsError())
			return Fail(State,
						FString::Printf(TEXT("'%s' cannot be read: %s"), *Entry.Object->GetName(),
										Ar.GetErrorMessage().IsEmpty() ? TEXT("its data is damaged") : *Ar.GetErrorMessage()));
	}
	return true;
}

void FPackageLoader::FinishPackage(FPackageState& State)
{
	if (const auto MetaData = State.Doc.find("MetaData"); MetaData != State.Doc.end())
	{
		UMetaData* Meta = State.Package->GetMetaData();
		for (auto It = MetaData->begin(); It != MetaData->end(); ++It)
			for (auto KV = It.value().begin(); KV != It.value().end(); ++KV)
				Meta->ObjectMetaDataMap.FindOrAdd(FString(It.key().c_str()))
					.Add(FName(KV.key().c_str()), FString(KV.value().get<std::string>().c_str()));
	}
	for (FObjectEntry& Entry : State.Objects)
	{
		Entry.Object->PostLoad();
		Entry.Object->SetFlags(RF_LoadCompleted);
	}
	State.Package->SetDirtyFlag(false);
}

void FPackageLoader::Discard(FPackageState& State)
{
	State.bFailed = true;
	// Moved out of the package's path and marked as garbage, so nothing finds them and a later load starts afresh.
	for (UObject* Object : State.Created)
	{
		Object->MarkAsGarbage();
		Object->Rename(nullptr, GetTransientPackage(), REN_NonTransactional | REN_DontCreateRedirectors);
	}
	if (State.bCreatedPackage && State.Package)
	{
		State.Package->MarkAsGarbage();
		State.Package->Rename(nullptr, nullptr, REN_NonTransactional | REN_DontCreateRedirectors);
	}
	State.Objects.clear();
	State.Created.Reset();
}

UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags)
{
	(void)InOuter;
	FString Filename;
	const FString LongName(InLongPackageName);
	std::error_code Ec;
	if (!FPackageName::TryConvertLongPackageNameToFilename(LongName, Filename) ||
		!std::filesystem::exists(std::string(*Filename), Ec))
	{
		if (!(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
			UE_LOG(LogLinker, Warning, TEXT("Package '%s' was not found"), InLongPackageName);
		return nullptr;
	}
	// A package that is part of the load running on this thread is not read again.
	if (UPackage* Loading = FPackageLoader::FindInActiveLoad(LongName))
		return Loading;
	FPackageLoader Loader;
	return Loader.Load(LongName, Filename);
}
