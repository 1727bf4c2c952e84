/*
 * Translates between long package names such as "/Game/Props/Rock" and files on disk, and takes
 * object paths apart or joins them. The state is a table of mount points, each a root name with a
 * directory, filled by RegisterMountPoint and read by the conversions under one mutex. That mutex
 * is not recursive, so the helpers that lock it must be called without holding it. The functions
 * that split and combine paths work on text alone and need neither mounts nor the disk.
 */
#include "Misc/PackageName.h"

#include "Misc/Paths.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace
{
// The directories are stored with a closing slash, so the rest of a package name can be appended
// directly.
struct FMounts
{
	std::mutex Mutex;
	std::map<std::string, std::string> Roots; // "/Game/" -> "<dir>/"
};
FMounts& Mounts()
{
	// Created on first use, so mount points can be registered before this file's own statics would
	// have been initialised.
	static FMounts Instance;
	return Instance;
}

// The characters the engine refuses in long package names, and the form its message shows them in.
constexpr const TCHAR* InvalidLongPackageCharacters = TEXT("\\:*?\"<>|' ,.&!~\n\r\t@#;");
constexpr const TCHAR* InvalidLongPackageCharactersShown = TEXT("\\:*?\"<>|' ,.&!~@#;");

// A path that stays inside its root: no empty, "." or ".." segment and no backslash.
bool HasPlainSegments(const FString& Path)
{
	if (Path.Contains(TEXT("\\")))
		return false;
	TArray<FString> Segments;
	// Empty segments are kept, so index 0 is the empty text before the leading slash and the check
	// starts at 1. "/Game/../X" splits into "", "Game", ".." and "X" and is refused.
	Path.ParseIntoArray(Segments, TEXT("/"), false);
	for (int32 Index = 1; Index < Segments.Num(); ++Index)
		if (Segments[Index] == TEXT("..") || Segments[Index] == TEXT("."))
			return false;
	return true;
}

// The mount point a long package name starts with, compared without case as the engine does; the longest root
// wins when roots nest. /Game/ follows the project directory unless registered explicitly.
bool FindRoot(const FString& LongName, FString& OutRoot, FString& OutDir)
{
	// OutRoot receives the root as it was mounted, not as LongName spells it; both have the same
	// length, so callers can cut by it. With "/Game/" and "/Game/Mods/" mounted, "/Game/Mods/X"
	// gets the second, 11 characters against 6.
	FMounts& M = Mounts();
	std::lock_guard Guard(M.Mutex);
	bool bFound = false;
	for (const auto& [Root, Dir] : M.Roots)
		if (LongName.StartsWith(FString(Root.c_str()), ESearchCase::IgnoreCase) &&
			(!bFound || int32(Root.size()) > OutRoot.Len()))
		{
			OutRoot = Root.c_str();
			OutDir = Dir.c_str();
			bFound = true;
		}
	if (!bFound && LongName.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase))
	{
		OutRoot = TEXT("/Game/");
		OutDir = FPaths::ProjectContentDir();
		bFound = true;
	}
	// The outputs may already be filled when this returns false, so callers must go by the result.
	return bFound && HasPlainSegments(LongName);
}
} // namespace

void FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	std::lock_guard Guard(Mounts().Mutex);
	FString Dir = ContentPath;
	// The slash keeps the names from running together on conversion, and stops "Content" from
	// matching a folder "Content2" in the reverse direction.
	if (!Dir.EndsWith(TEXT("/")))
		Dir += TEXT("/");
	// Registering a root again replaces its directory. The root is stored as given and matched as
	// a plain prefix, so it should end in '/'.
	Mounts().Roots[std::string(*RootPath)] = std::string(*Dir);
}

void FPackageName::UnRegisterMountPoint(const FString& RootPath, const FString&)
{
	std::lock_guard Guard(Mounts().Mutex);
	// The directory argument is ignored; removing an unknown root does nothing. After "/Game/" is
	// removed, FindRoot falls back to the project directory.
	Mounts().Roots.erase(std::string(*RootPath));
}

void FPackageName::QueryRootContentPaths(TArray<FString>& OutRootContentPaths)
{
	std::lock_guard Guard(Mounts().Mutex);
	// "/Game/" is listed even when it is not registered, in line with the fallback in FindRoot.
	// AddUnique avoids a second entry when it is.
	OutRootContentPaths.AddUnique(TEXT("/Game/"));
	for (const auto& Pair : Mounts().Roots)
		OutRootContentPaths.AddUnique(FString(Pair.first.c_str()));
}

bool FPackageName::MountPointExists(const FString& RootPath)
{
	FString Root, Dir;
	// "/Engine/" is accepted by name without having a directory here. Otherwise the test is by
	// prefix, so a longer path below a mount point counts too.
	return RootPath == TEXT("/Engine/") || FindRoot(RootPath, Root, Dir);
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename,
													   const FString& InExtension)
{
	FString Root, Dir;
	if (!FindRoot(InLongPackageName, Root, Dir))
		return false;
	// With "/Game/" mounted on "D/", "/Game/Props/Rock" becomes "D/Props/Rock" plus the extension
	// as given. The disk is not consulted.
	OutFilename = Dir + InLongPackageName.Mid(Root.Len()) + InExtension;
	return true;
}

FString FPackageName::LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension)
{
	// A name under no mount point gives an empty string; use the Try form to tell failure apart.
	FString Result;
	TryConvertLongPackageNameToFilename(InLongPackageName, Result, InExtension);
	return Result;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName,
													   FString* OutFailureReason)
{
	// Resolves "." and ".." in the text, without looking at the disk, so that the prefix
	// comparison below can work. File and directory must both be relative or both absolute to
	// match.
	const std::string File = std::filesystem::path(std::string(*InFilename)).lexically_normal().string();
	std::vector<std::pair<std::string, std::string>> Roots;
	{
		// The table is copied under the lock, and the path work is done after releasing it.
		std::lock_guard Guard(Mounts().Mutex);
		Roots.assign(Mounts().Roots.begin(), Mounts().Roots.end());
	}
	// The project directory goes last, so an explicit mount is tried first. The first directory
	// that matches decides the name.
	Roots.emplace_back("/Game/", std::string(*FPaths::ProjectContentDir()));
	for (const auto& [Root, Dir] : Roots)
	{
		const std::string NormDir = std::filesystem::path(Dir).lexically_normal().string();
		if (File.rfind(NormDir, 0) == 0)
		{
			std::string Rest = File.substr(NormDir.size());
			// Removes the last extension, but only if the dot belongs to the file name:
			// "Props/Rock.uasset" becomes "Props/Rock", while "v1.2/Rock" stays whole because a
			// slash follows the dot.
			const size_t Dot = Rest.find_last_of('.');
			if (Dot != std::string::npos && Rest.find('/', Dot) == std::string::npos)
				Rest = Rest.substr(0, Dot);
			OutPackageName = FString((Root + Rest).c_str());
			return true;
		}
	}
	if (OutFailureReason)
		*OutFailureReason = FString::Printf(TEXT("'%s' is not inside a mounted content folder"), *InFilename);
	return false;
}

bool FPackageName::DoesPackageExist(const FString& LongPackageName, FString* OutFilename)
{
	FString Filename;
	// Looks for the file with the default extension. OutFilename is written only if that file
	// exists.
	if (!TryConvertLongPackageNameToFilename(LongPackageName, Filename) || !std::filesystem::exists(std::string(*Filename)))
		return false;
	if (OutFilename)
		*OutFilename = Filename;
	return true;
}

bool FPackageName::IsValidLongPackageName(const FString& InLongPackageName, bool, FText* OutReason)
{
	// Records the reason, if the caller wants one, and returns false, so each check can return its
	// result directly. On success OutReason stays untouched.
	auto Fail = [&](const TCHAR* Why)
	{
		if (OutReason)
			*OutReason = FText::FromString(Why);
		return false;
	};
	if (!InLongPackageName.StartsWith(TEXT("/")))
		return Fail(TEXT("Package names must start with '/'"));
	for (const TCHAR* Char = InvalidLongPackageCharacters; *Char; ++Char)
		if (int32 Index = INDEX_NONE; InLongPackageName.FindChar(*Char, Index))
			return Fail(*FString::Printf(TEXT("Input '%s' contains one of the invalid characters for long package name: '%s'."),
										 *InLongPackageName, InvalidLongPackageCharactersShown));
	if (InLongPackageName.Contains(TEXT("//")) || InLongPackageName.Contains(TEXT(".")) || InLongPackageName.Contains(TEXT(":")))
		return Fail(TEXT("Package names may not contain '//', '.' or ':'"));
	// The search skips the leading slash, so positions are one lower than in the full name. For
	// "/Game/Rock" Second is 4 and Left(6) gives "/Game/".
	const int32 Second = InLongPackageName.Mid(1).Find(TEXT("/"));
	if (Second == INDEX_NONE || InLongPackageName.EndsWith(TEXT("/")))
		return Fail(TEXT("Package names need a mount point and a name"));
	// A root is written as it was mounted: "/game/Rock" would name a package the engine's content paths never find.
	const FString Root = InLongPackageName.Left(Second + 2);
	TArray<FString> Roots;
	QueryRootContentPaths(Roots);
	Roots.AddUnique(TEXT("/Engine/"));
	// Only a difference in case is an error here. A root that matches no mount point at all
	// passes, so a valid name is not necessarily a mounted one.
	for (const FString& Mounted : Roots)
		if (Root.Equals(Mounted, ESearchCase::IgnoreCase) && !Root.Equals(Mounted, ESearchCase::CaseSensitive))
			return Fail(*FString::Printf(TEXT("Input '%s' does not start with a valid root: the root is '%s', written with "
											  "this case."),
										 *InLongPackageName, *Mounted));
	return true;
}

FString FPackageName::ObjectPathToPackageName(const FString& InObjectPath)
{
	const int32 Dot = InObjectPath.Find(TEXT("."));
	return Dot == INDEX_NONE ? InObjectPath : InObjectPath.Left(Dot);
}

FString FPackageName::ObjectPathToObjectName(const FString& InObjectPath)
{
	const int32 Dot = InObjectPath.Find(TEXT("."), ESearchCase::IgnoreCase, ESearchDir::FromEnd);
	const int32 Colon = InObjectPath.Find(TEXT(":"), ESearchCase::IgnoreCase, ESearchDir::FromEnd);
	// INDEX_NONE is below any position, so the maximum is the last separator of either kind. In
	// "/Game/Rock.Rock:Mesh" the dot is at 10 and the colon at 15, which leaves "Mesh".
	const int32 Cut = std::max(Dot, Colon);
	return Cut == INDEX_NONE ? InObjectPath : InObjectPath.Mid(Cut + 1);
}

FString FPackageName::GetLongPackageAssetName(const FString& InLongPackageName)
{
	// "/Game/Props/Rock" gives "Rock", and a name without a slash is returned whole, whereas
	// GetLongPackagePath returns an empty string for it.
	const int32 Slash = InLongPackageName.Find(TEXT("/"), ESearchCase::IgnoreCase, ESearchDir::FromEnd);
	return Slash == INDEX_NONE ? InLongPackageName : InLongPackageName.Mid(Slash + 1);
}

FString FPackageName::GetLongPackagePath(const FString& InLongPackageName)
{
	const int32 Slash = InLongPackageName.Find(TEXT("/"), ESearchCase::IgnoreCase, ESearchDir::FromEnd);
	return Slash == INDEX_NONE ? FString() : InLongPackageName.Left(Slash);
}

FString FPackageName::ObjectPathCombine(const FString& ObjectPath, const FString& NextName)
{
	// An absolute name replaces the path instead of extending it.
	if (NextName.StartsWith(TEXT("/")))
	{
		return NextName;
	}
	// A package's first object follows a '.', that object's subobject a ':', and deeper subobjects a '.' again.
	FString Out = ObjectPath;
	// The separators in NextName serve only to split it; those in the result depend on what Out
	// already contains. "/Game/Rock" with "Rock.Mesh.Part" grows to "/Game/Rock.Rock", then
	// ":Mesh", then ".Part". Empty pieces are dropped.
	int32 Start = 0;
	while (Start < NextName.Len())
	{
		int32 End = Start;
		while (End < NextName.Len() && NextName[End] != TEXT('.') && NextName[End] != TEXT(':'))
		{
			++End;
		}
		if (End > Start)
		{
			if (!Out.IsEmpty())
			{
				const bool bSubobject = Out.Contains(TEXT(".")) && !Out.Contains(TEXT(":"));
				Out += bSubobject ? TEXT(":") : TEXT(".");
			}
			Out += NextName.Mid(Start, End - Start);
		}
		Start = End + 1;
	}
	return Out;
}
