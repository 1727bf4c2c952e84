/*
 * Turns a package's JSON document into asset records. Read checks from the outside in: file type,
 * size, parse, the "Objects" list, then the fields of each entry, and it stops at the first
 * problem with a text for the caller. Records gather in a local list and reach the caller only
 * after every entry has passed, so one bad entry rejects the whole file.
 */
#include "PackageFileAssets.h"

#include "Misc/PackageName.h"
#include "UObject/ObjectMacros.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace
{
constexpr EObjectFlags ScannedAssetFlags = RF_Public | RF_Standalone;

// Largest package document the scan reads [bytes], as the package loader's limit.
constexpr uintmax_t MaxScannedDocumentBytes = uintmax_t(1) << 31;

// The result says whether the entry is still usable, not whether the key was found: a missing
// optional key returns true and leaves Out at the caller's default. A key of the wrong type fails
// even when it is optional.
bool ReadEntryString(const nlohmann::json& Object, const char* Key, bool bRequired, std::string& Out, FString& OutProblem)
{
	const auto It = Object.find(Key);
	if (It == Object.end())
	{
		if (bRequired)
		{
			OutProblem = FString::Printf(TEXT("an object has no '%s'"), Key);
		}
		return !bRequired;
	}
	if (!It->is_string())
	{
		OutProblem = FString::Printf(TEXT("'%s' of an object is not a string"), Key);
		return false;
	}
	Out = It->get<std::string>();
	return true;
}

bool ReadEntryFlags(const nlohmann::json& Object, uint32& Out, FString& OutProblem)
{
	const auto It = Object.find("Flags");
	if (It == Object.end())
	{
		return true;
	}
	// The type test must come first, because get would convert a negative or fractional number
	// silently. 4294967295 passes, while -1 and 4294967296 are refused.
	if (!It->is_number_unsigned() || It->get<uint64>() > std::numeric_limits<uint32>::max())
	{
		OutProblem = TEXT("'Flags' of an object is not an unsigned 32-bit integer");
		return false;
	}
	Out = It->get<uint32>();
	return true;
}
} // namespace

FAssetData PackageFileAssets::MakeAssetData(const FString& PackageName, const FString& AssetName, const FString& ClassPath)
{
	FAssetData Data;
	Data.PackageName = FName(*PackageName);
	Data.PackagePath = FName(*FPackageName::GetLongPackagePath(PackageName));
	Data.AssetName = FName(*AssetName);
	// "/Script/Engine.StaticMesh" has its dot at 14, giving "/Script/Engine" and "StaticMesh".
	// Without a dot the class path stays at its default.
	const int32 Dot = ClassPath.Find(TEXT("."));
	if (Dot != INDEX_NONE)
	{
		Data.AssetClassPath = FTopLevelAssetPath(FName(*ClassPath.Left(Dot)), FName(*ClassPath.Mid(Dot + 1)));
	}
	return Data;
}

bool PackageFileAssets::Read(const std::filesystem::path& Path, const FString& PackageName, TArray<FAssetData>& OutAssets,
							 FString& OutProblem)
{
	std::error_code Ec;
	const std::filesystem::file_status Status = std::filesystem::status(Path, Ec);
	// Ec needs no test of its own: a failed status is not a regular file either.
	if (!std::filesystem::is_regular_file(Status))
	{
		OutProblem =
			std::filesystem::is_directory(Status) ? TEXT("it is a folder, not a file") : TEXT("it is not a regular file");
		return false;
	}
	// Checked before parsing, since the parser builds the whole document in memory.
	const uintmax_t Size = std::filesystem::file_size(Path, Ec);
	if (Ec || Size > MaxScannedDocumentBytes)
	{
		OutProblem = Ec ? TEXT("its size cannot be read") : TEXT("it is larger than a package file may be");
		return false;
	}
	std::ifstream In(Path, std::ios::binary);
	// The last argument turns exceptions off; a malformed document comes back as a discarded
	// value.
	const nlohmann::json Doc = nlohmann::json::parse(In, nullptr, false);
	if (!In.good() && !In.eof())
	{
		OutProblem = TEXT("the file cannot be read");
		return false;
	}
	// The key must be known to exist here, because indexing a const document with a missing key is
	// undefined.
	if (Doc.is_discarded() || !Doc.is_object() || !Doc.contains("Objects"))
	{
		OutProblem = TEXT("it is not a package file");
		return false;
	}
	const nlohmann::json& Objects = Doc["Objects"];
	if (!Objects.is_array())
	{
		OutProblem = TEXT("'Objects' of the package is not a list");
		return false;
	}
	TArray<FAssetData> Assets;
	for (const nlohmann::json& Object : Objects)
	{
		if (!Object.is_object())
		{
			OutProblem = TEXT("an entry of 'Objects' is not an object");
			return false;
		}
		// An entry without "Outer" is not taken as an asset: the package writer gives every object one.
		std::string Name, Class, Outer = "?";
		uint32 Flags = 0;
		if (!ReadEntryString(Object, "Name", true, Name, OutProblem) ||
			!ReadEntryString(Object, "Class", true, Class, OutProblem) ||
			!ReadEntryString(Object, "Outer", false, Outer, OutProblem) || !ReadEntryFlags(Object, Flags, OutProblem))
		{
			return false;
		}
		// Comparing with the whole mask demands both flags; a test for non-zero would accept
		// either one alone.
		if (Outer.empty() && (Flags & ScannedAssetFlags) == ScannedAssetFlags)
		{
			Assets.Add(MakeAssetData(PackageName, FString(Name.c_str()), FString(Class.c_str())));
		}
	}
	OutAssets.Append(Assets);
	return true;
}
