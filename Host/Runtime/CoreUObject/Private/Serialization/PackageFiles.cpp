// Saving and loading packages. A package file is a JSON document:
//   {"Format": 1, "Package": "/Game/Rock", "Bulk": "Rock.ubulk" (when any),
//    "Objects": [{"Name", "Class", "Outer", "Flags", "Properties", "Native"}...], "MetaData": {path: {key: value}}}
// Objects are listed outers first; properties hold only values that differ from the class defaults, so a field
// missing from the file keeps its default when loaded.
#include "ObjectDocumentArchive.h"
#include "Misc/PackageName.h"
#include "Misc/OutputDevice.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "Logging/LogMacros.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

DEFINE_LOG_CATEGORY_STATIC(LogSavePackage, Log, All);

namespace
{
constexpr EObjectFlags SavedFlags = RF_Public | RF_Standalone | RF_Transactional;

int32 Depth(const UObject* Object)
{
	int32 D = 0;
	for (const UObject* O = Object; O; O = O->GetOuter())
		++D;
	return D;
}

bool ReadBytes(const std::string& Path, std::string& Out)
{
	std::ifstream In(Path, std::ios::binary);
	if (!In)
		return false;
	std::ostringstream Ss;
	Ss << In.rdbuf();
	Out = Ss.str();
	return true;
}
} // namespace

class FPackageSaver
{
public:
	static bool Save(UPackage* Package, const TCHAR* Filename, const FSavePackageArgs& Args)
	{
		nlohmann::json Doc;
		Doc["Format"] = 1;
		Doc["Package"] = std::string(*Package->GetName());
		std::vector<uint8> Bulk;
		TArray<UObject*> Inner;
		GetObjectsWithOuter(Package, Inner, true);
		std::stable_sort(Inner.GetData(), Inner.GetData() + Inner.Num(),
						 [](UObject* A, UObject* B) { return Depth(A) < Depth(B); });
		nlohmann::json Objects = nlohmann::json::array();
		for (UObject* Object : Inner)
		{
			if (Object->HasAnyFlags(RF_Transient) || Object->IsA(UMetaData::StaticClass()) || !IsValid(Object))
				continue;
			nlohmann::json Entry;
			Entry["Name"] = std::string(*Object->GetName());
			Entry["Class"] = std::string(*Object->GetClass()->GetPathName());
			Entry["Outer"] = Object->GetOuter() == Package ? std::string() : std::string(*Object->GetOuter()->GetPathName());
			Entry["Flags"] = uint32(Object->GetFlags() & SavedFlags);
			FObjectDocumentArchive Ar(Entry, false, true, false, &Bulk);
			Object->Serialize(Ar);
			Ar.Finish();
			Objects.push_back(std::move(Entry));
		}
		Doc["Objects"] = std::move(Objects);
		if (Package->MetaData)
		{
			nlohmann::json Meta = nlohmann::json::object();
			for (const auto& Pair : Package->MetaData->ObjectMetaDataMap)
				for (const auto& KV : Pair.Value)
					Meta[std::string(*Pair.Key)][std::string(*KV.Key.ToString())] = std::string(*KV.Value);
			Doc["MetaData"] = std::move(Meta);
		}
		const std::filesystem::path Path(Filename);
		std::filesystem::path BulkPath = Path;
		BulkPath.replace_extension(FPackageName::GetBulkDataExtension());
		if (!Bulk.empty())
			Doc["Bulk"] = BulkPath.filename().string();
		std::error_code Ec;
		if (Path.has_parent_path())
			std::filesystem::create_directories(Path.parent_path(), Ec);
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Doc.dump(1, '\t') << "\n";
		bool bOk = static_cast<bool>(Out);
		if (bOk && !Bulk.empty())
		{
			std::ofstream BulkOut(BulkPath, std::ios::binary | std::ios::trunc);
			BulkOut.write(reinterpret_cast<const char*>(Bulk.data()), std::streamsize(Bulk.size()));
			bOk = static_cast<bool>(BulkOut);
		}
		else if (bOk)
			std::filesystem::remove(BulkPath, Ec);
		if (!bOk)
		{
			const FString Message = FString::Printf(TEXT("Error saving '%s'"), Filename);
			UE_LOG(LogSavePackage, Error, TEXT("%s"), *Message);
			if (Args.Error)
				Args.Error->Log(Message);
			return false;
		}
		Package->SetDirtyFlag(false);
		return true;
	}
};

class FPackageLoader
{
public:
	static UPackage* Load(const FString& LongName, const FString& Filename)
	{
		std::string Text;
		if (!ReadBytes(std::string(*Filename), Text))
			return nullptr;
		const nlohmann::json Doc = nlohmann::json::parse(Text, nullptr, false);
		if (Doc.is_discarded() || !Doc.contains("Objects") || !Doc["Objects"].is_array())
		{
			UE_LOG(LogSavePackage, Error, TEXT("'%s' is not a package file"), *Filename);
			return nullptr;
		}
		std::vector<uint8> Bulk;
		if (Doc.contains("Bulk"))
		{
			std::string BulkText;
			const std::filesystem::path BulkPath =
				std::filesystem::path(std::string(*Filename)).parent_path() / Doc["Bulk"].get<std::string>();
			if (ReadBytes(BulkPath.string(), BulkText))
				Bulk.assign(BulkText.begin(), BulkText.end());
			else
				UE_LOG(LogSavePackage, Warning, TEXT("Bulk data file of '%s' is missing"), *Filename);
		}
		UPackage* Package = CreatePackage(*LongName);
		Package->LoadedPath = Filename;
		std::vector<std::pair<UObject*, nlohmann::json>> Loaded;
		for (const nlohmann::json& Entry : Doc["Objects"])
		{
			const std::string ClassPath = Entry.value("Class", std::string());
			UClass* Class = FindObject<UClass>(nullptr, ClassPath.c_str());
			const std::string OuterPath = Entry.value("Outer", std::string());
			UObject* Outer = OuterPath.empty() ? Package : StaticFindObject(nullptr, nullptr, OuterPath.c_str());
			const FName Name(Entry.value("Name", std::string()).c_str());
			if (!Class || !Outer || Name.IsNone())
			{
				UE_LOG(LogSavePackage, Warning, TEXT("'%s': cannot create '%s' of class '%s'; skipped"), *Filename,
					   Entry.value("Name", std::string()).c_str(), ClassPath.c_str());
				continue;
			}
			UObject* Object = StaticFindObjectFast(Class, Outer, Name);
			if (!Object)
				Object = StaticConstructObject_Internal(Class, Outer, Name, EObjectFlags(Entry.value("Flags", 0u)) | RF_WasLoaded,
														nullptr);
			Loaded.emplace_back(Object, Entry);
		}
		for (auto& [Object, Entry] : Loaded)
		{
			Object->SetFlags(RF_NeedLoad);
			FObjectDocumentArchive Ar(Entry, true, true, false, &Bulk);
			Object->Serialize(Ar);
			Object->ClearFlags(RF_NeedLoad);
		}
		if (Doc.contains("MetaData") && Doc["MetaData"].is_object())
		{
			UMetaData* Meta = Package->GetMetaData();
			for (auto It = Doc["MetaData"].begin(); It != Doc["MetaData"].end(); ++It)
				for (auto KV = It.value().begin(); KV != It.value().end(); ++KV)
					Meta->ObjectMetaDataMap.FindOrAdd(FString(It.key().c_str()))
						.Add(FName(KV.key().c_str()), FString(KV.value().get<std::string>().c_str()));
		}
		for (auto& [Object, Entry] : Loaded)
		{
			Object->PostLoad();
			Object->SetFlags(RF_LoadCompleted);
		}
		Package->SetDirtyFlag(false);
		return Package;
	}
};

bool UPackage::SavePackage(UPackage* InOuter, UObject* Asset, const TCHAR* Filename, const FSavePackageArgs& SaveArgs)
{
	(void)Asset;
	check(InOuter && Filename);
	return FPackageSaver::Save(InOuter, Filename, SaveArgs);
}

FSavePackageResultStruct UPackage::Save(UPackage* InOuter, UObject* Asset, const TCHAR* Filename,
										const FSavePackageArgs& SaveArgs)
{
	FSavePackageResultStruct Result;
	Result.Result = SavePackage(InOuter, Asset, Filename, SaveArgs) ? ESavePackageResult::Success : ESavePackageResult::Error;
	return Result;
}

void UPackage::SetDirtyFlag(bool bIsDirty)
{
	bDirty = bIsDirty;
}

UMetaData* UPackage::GetMetaData()
{
	if (!MetaData)
		MetaData = NewObject<UMetaData>(this, FName(TEXT("PackageMetaData")), RF_Standalone);
	return MetaData;
}

void UPackage::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UPackage*>(InThis)->MetaData, InThis);
}

UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags)
{
	(void)InOuter;
	FString Filename;
	const FString LongName(InLongPackageName);
	if (!FPackageName::TryConvertLongPackageNameToFilename(LongName, Filename) ||
		!std::filesystem::exists(std::string(*Filename)))
	{
		if (!(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
			UE_LOG(LogSavePackage, Warning, TEXT("Package '%s' was not found"), InLongPackageName);
		return nullptr;
	}
	return FPackageLoader::Load(LongName, Filename);
}

// ---- Metadata

namespace
{
FString MetaKey(const UObject* Object)
{
	return Object->GetPathName(Object->GetPackage());
}
} // namespace

const FString& UMetaData::GetValue(const UObject* Object, FName Key) const
{
	static const FString Empty;
	const FString* Value = FindValue(Object, Key);
	return Value ? *Value : Empty;
}
const FString* UMetaData::FindValue(const UObject* Object, FName Key) const
{
	const TMap<FName, FString>* Map = GetMapForObject(Object);
	return Map ? Map->Find(Key) : nullptr;
}
void UMetaData::SetValue(const UObject* Object, FName Key, const FString& Value)
{
	check(Object);
	ObjectMetaDataMap.FindOrAdd(MetaKey(Object)).Add(Key, Value);
}
void UMetaData::RemoveValue(const UObject* Object, FName Key)
{
	if (TMap<FName, FString>* Map = ObjectMetaDataMap.Find(MetaKey(Object)))
		Map->Remove(Key);
}
const TMap<FName, FString>* UMetaData::GetMapForObject(const UObject* Object) const
{
	return Object ? ObjectMetaDataMap.Find(MetaKey(Object)) : nullptr;
}
