/*
 * Answers asset queries by building the full list of assets anew on each call: loaded objects
 * first, then the package files under the mounted roots, which the query then filters. No asset
 * data is kept between calls, so even a lookup of one asset costs a walk over memory and disk.
 * What does persist is the set of files already reported as unreadable, held under a lock because
 * the queries are const and share one registry object.
 */
#include "AssetRegistry/AssetRegistryModule.h"

#include "PackageFileAssets.h"

#include "HAL/CriticalSection.h"
#include "Logging/LogMacros.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogAssetRegistry, Log, All);

namespace
{
constexpr EObjectFlags AssetFlags = RF_Public | RF_Standalone;

using PackageFileAssets::MakeAssetData;

class FHostAssetRegistry : public IAssetRegistry
{
public:
	// Matches are appended to Out without clearing it, as in the other list queries, and true is
	// returned even when nothing matched.
	bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& Out, bool bRecursive) const override
	{
		const FString Path = PackagePath.ToString();
		for (const FAssetData& Data : Collect())
		{
			const FString Parent = Data.PackagePath.ToString();
			// The added slash keeps out folders that merely share a prefix: for "/Game/Meshes",
			// "/Game/Meshes/Rocks" passes and "/Game/MeshesOld" does not.
			if (Parent.Equals(Path, ESearchCase::IgnoreCase) || (bRecursive && Parent.StartsWith(Path + TEXT("/"))))
				Out.Add(Data);
		}
		return true;
	}
	bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& Out, bool bSearchSubClasses) const override
	{
		// A class that is not in memory gives null here. The subclass test is then skipped, and
		// only assets whose stored class path equals the wanted one are found.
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
		// A default record is the sign that nothing matched.
		return FAssetData();
	}
	bool GetAllAssets(TArray<FAssetData>& Out) const override
	{
		Out.Append(Collect());
		return true;
	}
	void ScanPathsSynchronous(const TArray<FString>&, bool) const override {}

private:
	// One error per file that is not a package the registry can read, and again only once the file has changed.
	void ReportSkippedFile(const std::filesystem::path& Path, const FString& Problem) const
	{
		// The error-code overloads do not throw, so a file that vanishes during the scan still
		// gets a stamp.
		std::error_code Ec;
		const std::string Stamp = Path.string() + "\n" +
								  std::to_string(std::filesystem::last_write_time(Path, Ec).time_since_epoch().count()) + "\n" +
								  std::to_string(std::filesystem::file_size(Path, Ec));
		FScopeLock Lock(&ReportedLock);
		// The insert succeeds only for a stamp not seen before. A new write time or size makes a
		// new stamp, so an edited file that still fails is reported again.
		if (Reported.insert(Stamp).second)
			UE_LOG(LogAssetRegistry, Error, TEXT("The asset registry skipped '%s': %s."), Path.string().c_str(), *Problem);
	}

	mutable FCriticalSection ReportedLock;
	mutable std::set<std::string> Reported;

	// Assets in memory first; package files add what is not loaded.
	TArray<FAssetData> Collect() const
	{
		// Keyed by object path: the map drops duplicates and gives the results their sorted order.
		std::map<std::string, FAssetData> ByPath;
		for (UObject* Object : GetObjectsOfClassSnapshot(UObject::StaticClass(), true, RF_ClassDefaultObject | RF_Transient))
		{
			UObject* Outer = Object->GetOuter();
			// Only an object directly inside a top-level package counts. An object nested in
			// another asset fails, because its outer is not a package or has an outer itself.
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
			// Errors of the walk (a folder that cannot be read) end it quietly; the walk never throws.
			std::filesystem::recursive_directory_iterator It(Dir, std::filesystem::directory_options::skip_permission_denied, Ec);
			for (; !Ec && It != std::filesystem::recursive_directory_iterator(); It.increment(Ec))
			{
				const std::filesystem::path& Path = It->path();
				if (Path.extension() != ".uasset")
					continue;
				FString PackageName;
				// A package in memory hides its whole file, so an asset it no longer holds does
				// not come back from disk.
				if (!FPackageName::TryConvertFilenameToLongPackageName(FString(Path.string().c_str()), PackageName) ||
					FindObject<UPackage>(nullptr, *PackageName))
					continue;
				TArray<FAssetData> Assets;
				FString Problem;
				if (!PackageFileAssets::Read(Path, PackageName, Assets, Problem))
				{
					ReportSkippedFile(Path, Problem);
					continue;
				}
				// Unlike the assignment used for loaded objects, emplace keeps an entry that is
				// already there, so memory wins over files and the first file over later ones.
				for (const FAssetData& Data : Assets)
					ByPath.emplace(std::string(*Data.GetObjectPathString()), Data);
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
	// Built on the first call, and the same object is returned from then on, so the set of
	// reported files lasts as long as the process.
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
