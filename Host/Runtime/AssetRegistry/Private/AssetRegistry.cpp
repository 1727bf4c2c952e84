#include "AssetRegistry/AssetRegistryModule.h"

#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace
{
constexpr EObjectFlags AssetFlags = RF_Public | RF_Standalone;

FAssetData MakeAssetData(const FString& PackageName, const FString& AssetName, const FString& ClassPath)
{
	FAssetData Data;
	Data.PackageName = FName(*PackageName);
	Data.PackagePath = FName(*FPackageName::GetLongPackagePath(PackageName));
	Data.AssetName = FName(*AssetName);
	const int32 Dot = ClassPath.Find(TEXT("."));
	if (Dot != INDEX_NONE)
		Data.AssetClassPath = FTopLevelAssetPath(FName(*ClassPath.Left(Dot)), FName(*ClassPath.Mid(Dot + 1)));
	return Data;
}

class FHostAssetRegistry : public IAssetRegistry
{
public:
	bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& Out, bool bRecursive) const override
	{
		const FString Path = PackagePath.ToString();
		for (const FAssetData& Data : Collect())
		{
			const FString Parent = Data.PackagePath.ToString();
			if (Parent.Equals(Path, ESearchCase::IgnoreCase) || (bRecursive && Parent.StartsWith(Path + TEXT("/"))))
				Out.Add(Data);
		}
		return true;
	}
	bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& Out, bool bSearchSubClasses) const override
	{
		UClass* Wanted = FindObject<UClass>(nullptr, *ClassPathName.ToString());
		for (const FAssetData& Data : Collect())
		{
			if (Data.AssetClassPath == ClassPathName)
				Out.Add(Data);
			else if (bSearchSubClasses && Wanted)
				if (UClass* Class = Data.GetClass(); Class && Class->IsChildOf(Wanted))
					Out.Add(Data);
		}
		return true;
	}
	bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& Out) const override
	{
		for (const FAssetData& Data : Collect())
			if (Data.PackageName == PackageName)
				Out.Add(Data);
		return true;
	}
	FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath) const override
	{
		for (const FAssetData& Data : Collect())
			if (Data.GetObjectPathString().Equals(ObjectPath.GetAssetPathString(), ESearchCase::IgnoreCase))
				return Data;
		return FAssetData();
	}
	bool GetAllAssets(TArray<FAssetData>& Out) const override
	{
		Out.Append(Collect());
		return true;
	}
	void ScanPathsSynchronous(const TArray<FString>&, bool) const override {}

private:
	// Assets in memory first; package files add what is not loaded.
	TArray<FAssetData> Collect() const
	{
		std::map<std::string, FAssetData> ByPath;
		for (UObject* Object : GetObjectsOfClassSnapshot(UObject::StaticClass(), true, RF_ClassDefaultObject | RF_Transient))
		{
			UObject* Outer = Object->GetOuter();
			if (!Object->HasAllFlags(AssetFlags) || !Outer || Outer->GetOuter() || !Outer->IsA(UPackage::StaticClass()) ||
				Outer->HasAnyFlags(RF_Transient) || !FPackageName::MountPointExists(Outer->GetName()))
				continue;
			FAssetData Data = MakeAssetData(Outer->GetName(), Object->GetName(), Object->GetClass()->GetPathName());
			ByPath[std::string(*Data.GetObjectPathString())] = Data;
		}
		TArray<FString> Roots;
		FPackageName::QueryRootContentPaths(Roots);
		for (const FString& Root : Roots)
		{
			const std::string Dir(*FPackageName::LongPackageNameToFilename(Root, FString()));
			std::error_code Ec;
			if (!std::filesystem::is_directory(Dir, Ec))
				continue;
			for (const auto& Entry : std::filesystem::recursive_directory_iterator(Dir, Ec))
			{
				if (Entry.path().extension() != ".uasset")
					continue;
				FString PackageName;
				if (!FPackageName::TryConvertFilenameToLongPackageName(FString(Entry.path().string().c_str()), PackageName))
					continue;
				if (FindObject<UPackage>(nullptr, *PackageName))
					continue;
				std::ifstream In(Entry.path());
				const nlohmann::json Doc = nlohmann::json::parse(In, nullptr, false);
				if (Doc.is_discarded() || !Doc.contains("Objects"))
					continue;
				for (const nlohmann::json& Object : Doc["Objects"])
					if (Object.value("Outer", std::string("x")).empty() && (Object.value("Flags", 0u) & AssetFlags) == AssetFlags)
					{
						FAssetData Data = MakeAssetData(PackageName, FString(Object.value("Name", std::string()).c_str()),
														FString(Object.value("Class", std::string()).c_str()));
						ByPath.emplace(std::string(*Data.GetObjectPathString()), Data);
					}
			}
		}
		TArray<FAssetData> Result;
		for (auto& Pair : ByPath)
			Result.Add(Pair.second);
		return Result;
	}
};
} // namespace

IAssetRegistry* IAssetRegistry::Get()
{
	static FHostAssetRegistry Registry;
	return &Registry;
}
IAssetRegistry& IAssetRegistry::GetChecked()
{
	return *Get();
}
FAssetRegistryModule& FAssetRegistryModule::GetModule()
{
	static FAssetRegistryModule Module;
	return Module;
}
