/*
 * Splits, joins and normalises path strings, and keeps the project and engine folders. Both slash
 * kinds count as separators, and the work is done on the text alone except for the existence
 * checks and the lookup of the working directory. The two stored folders share one mutex and end
 * in a slash, so derived folders are formed by plain appending. Full paths, relative forms and
 * comparisons all go through ConvertRelativePathToFull.
 */
#include "Misc/Paths.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"

#include <mutex>
#include <unistd.h>

namespace
{
// Guards the two folders below. It is not recursive, so code that holds it must not call
// ProjectDir or EngineDir.
std::mutex GDirsMutex;
FString GProjectDir;
FString GEngineDir;

bool IsSeparator(TCHAR Char)
{
	return Char == '/' || Char == '\\';
}

int32 LastSeparator(const FString& Path)
{
	for (int32 Index = Path.Len() - 1; Index >= 0; --Index)
	{
		if (IsSeparator(Path[Index]))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Index of the dot that starts the extension of the file name part, or INDEX_NONE.
int32 ExtensionDot(const FString& Path)
{
	// Stopping at the last separator keeps dots in folder names out: 'v1.2/readme' has no
	// extension. A leading dot does count, so '.cfg' is all extension.
	const int32 Separator = LastSeparator(Path);
	for (int32 Index = Path.Len() - 1; Index > Separator; --Index)
	{
		if (Path[Index] == '.')
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FString WorkingDirectory()
{
	char Buffer[4096];
	// getcwd returns null if the path does not fit the buffer or cannot be determined; '.' then
	// stands in.
	return getcwd(Buffer, sizeof(Buffer)) ? FString(Buffer) : FString(TEXT("."));
}

FString AsDirectory(const FString& Dir)
{
	// A relative folder is resolved against the working directory here, not against the process's
	// base folder as in the one-argument ConvertRelativePathToFull.
	FString Full = FPaths::ConvertRelativePathToFull(WorkingDirectory(), Dir);
	if (!Full.EndsWith(TEXT("/")))
	{
		Full += TEXT("/");
	}
	return Full;
}
} // namespace

FString FPaths::ProjectDir()
{
	std::lock_guard<std::mutex> Lock(GDirsMutex);
	// Without an earlier SetProjectDir the working directory of the first call is kept, and later
	// changes of directory have no effect on it.
	if (GProjectDir.IsEmpty())
	{
		GProjectDir = AsDirectory(WorkingDirectory());
	}
	return GProjectDir;
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + TEXT("Config/");
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectLogDir()
{
	return ProjectSavedDir() + TEXT("Logs/");
}

FString FPaths::ProjectIntermediateDir()
{
	return ProjectDir() + TEXT("Intermediate/");
}

FString FPaths::EngineDir()
{
	{
		// The inner scope releases the mutex before ProjectDir locks it again; one thread must not
		// lock a std::mutex twice.
		std::lock_guard<std::mutex> Lock(GDirsMutex);
		if (!GEngineDir.IsEmpty())
		{
			return GEngineDir;
		}
	}
	return ProjectDir() + TEXT("Host/");
}

FString FPaths::EngineContentDir()
{
	return EngineDir() + TEXT("Content/");
}

void FPaths::SetProjectDir(const FString& Dir)
{
	const FString Full = AsDirectory(Dir);
	std::lock_guard<std::mutex> Lock(GDirsMutex);
	GProjectDir = Full;
}

void FPaths::SetEngineDir(const FString& Dir)
{
	const FString Full = AsDirectory(Dir);
	std::lock_guard<std::mutex> Lock(GDirsMutex);
	GEngineDir = Full;
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	// INDEX_NONE is -1, so a path without a separator loses 0 characters and comes back whole;
	// 'a/b.txt' loses 2 and gives 'b.txt'.
	return InPath.RightChop(LastSeparator(InPath) + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	// With bRemovePath false the folder stays: 'a/b.txt' gives 'a/b' instead of 'b'.
	const FString Name = bRemovePath ? GetCleanFilename(InPath) : InPath;
	const int32 Dot = ExtensionDot(Name);
	return Dot == INDEX_NONE ? Name : Name.Left(Dot);
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const int32 Dot = ExtensionDot(InPath);
	return Dot == INDEX_NONE ? FString() : InPath.RightChop(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& InPath)
{
	const int32 Separator = LastSeparator(InPath);
	return Separator == INDEX_NONE ? FString() : InPath.Left(Separator);
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 Dot = ExtensionDot(InPath);
	// A path without an extension is left alone here, while SetExtension adds one: 'a' stays 'a'
	// here and becomes 'a.txt' there.
	if (Dot == INDEX_NONE)
	{
		return InPath;
	}
	FString Result = InPath.Left(Dot);
	if (!InNewExtension.IsEmpty())
	{
		// The dot is optional in the argument: 'a.cpp' with 'h' or '.h' gives 'a.h'. An empty
		// extension just removes the old one.
		if (InNewExtension[0] != '.')
		{
			Result += TEXT(".");
		}
		Result += InNewExtension;
	}
	return Result;
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 Dot = ExtensionDot(InPath);
	FString Result = Dot == INDEX_NONE ? InPath : InPath.Left(Dot);
	if (!InNewExtension.IsEmpty())
	{
		if (InNewExtension[0] != '.')
		{
			Result += TEXT(".");
		}
		Result += InNewExtension;
	}
	return Result;
}

bool FPaths::FileExists(const FString& InPath)
{
	return IFileManager::Get().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return IFileManager::Get().DirectoryExists(*InPath);
}

bool FPaths::IsRelative(const FString& InPath)
{
	if (InPath.IsEmpty())
	{
		return true;
	}
	// A letter followed by a colon is enough to count as absolute, on every platform.
	const bool bHasDrive = InPath.Len() >= 2 && InPath[1] == ':' && FChar::IsAlpha(InPath[0]);
	return !IsSeparator(InPath[0]) && !bHasDrive;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceCharInline('\\', '/', ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	// 'C:/' keeps its slash, as does a lone '/', because the slash is what makes them a root. A
	// path like 'a//' loses both.
	const bool bDriveRoot = InPath.Len() == 3 && InPath[1] == ':' && InPath[2] == '/';
	while (InPath.Len() > 1 && InPath.EndsWith(TEXT("/")) && !bDriveRoot)
	{
		InPath.LeftChopInline(1);
	}
}

// Resolves '.' and '..' by keeping a stack of parts: '/a/./b/../c/' pushes a and b, pops b, pushes
// c and becomes '/a/c/'.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	// Working on a copy leaves InPath untouched when the path is refused.
	FString Path = InPath;
	NormalizeFilename(Path);
	const bool bAbsolute = Path.StartsWith(TEXT("/"));
	const bool bTrailingSlash = Path.EndsWith(TEXT("/")) && Path.Len() > 1;
	TArray<FString> Parts;
	// Empty parts are dropped, which merges doubled slashes but also loses the leading and
	// trailing ones; the two flags above bring those back.
	Path.ParseIntoArray(Parts, TEXT("/"), true);
	TArray<FString> Kept;
	for (const FString& Part : Parts)
	{
		if (Part == TEXT("."))
		{
			continue;
		}
		if (Part == TEXT(".."))
		{
			// Climbing above the first part (or above a drive) cannot be expressed without losing information.
			if (Kept.Num() == 0 || Kept.Last() == TEXT("..") || Kept.Last().EndsWith(TEXT(":")))
			{
				return false;
			}
			Kept.Pop();
			continue;
		}
		Kept.Add(Part);
	}
	FString Result = bAbsolute ? FString(TEXT("/")) : FString();
	Result += FString::Join(Kept, TEXT("/"));
	if (bTrailingSlash && !Result.EndsWith(TEXT("/")))
	{
		Result += TEXT("/");
	}
	InPath = Result;
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(FString(FPlatformProcess::BaseDir()), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString Full = IsRelative(InPath) ? Combine(BasePath, InPath) : InPath;
	NormalizeFilename(Full);
	// The result is ignored: a path that climbs too far, such as '/../x', keeps its dots. The
	// separate normalising step ensures that its slashes are still converted.
	CollapseRelativeDirectories(Full);
	return Full.IsEmpty() ? FString(TEXT("/")) : Full;
}

bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	const FString Target = ConvertRelativePathToFull(InPath);
	FString From = ConvertRelativePathToFull(FString(InRelativeTo ? InRelativeTo : TEXT("")));
	// Without a final slash the last part of From is taken for a file name and dropped, so
	// relative to '/a/b/c.txt' means relative to '/a/b'.
	if (!From.EndsWith(TEXT("/")))
	{
		From = GetPath(From);
	}
	TArray<FString> TargetParts;
	TArray<FString> FromParts;
	Target.ParseIntoArray(TargetParts, TEXT("/"), true);
	From.ParseIntoArray(FromParts, TEXT("/"), true);
	// Paths on different drives have no relative form.
	const bool bTargetDrive = TargetParts.Num() > 0 && TargetParts[0].EndsWith(TEXT(":"));
	const bool bFromDrive = FromParts.Num() > 0 && FromParts[0].EndsWith(TEXT(":"));
	if ((bTargetDrive || bFromDrive) &&
		(TargetParts.Num() == 0 || FromParts.Num() == 0 || !TargetParts[0].Equals(FromParts[0], ESearchCase::IgnoreCase)))
	{
		return false;
	}
	int32 Common = 0;
	while (Common < TargetParts.Num() && Common < FromParts.Num() &&
		   TargetParts[Common].Equals(FromParts[Common], ESearchCase::CaseSensitive))
	{
		++Common;
	}
	FString Result;
	// One step up for each folder of From beyond the common part: '/a/x/y' seen from '/a/b/'
	// shares only 'a' and gives '../x/y'.
	for (int32 Index = Common; Index < FromParts.Num(); ++Index)
	{
		Result += TEXT("../");
	}
	for (int32 Index = Common; Index < TargetParts.Num(); ++Index)
	{
		Result += TargetParts[Index];
		if (Index + 1 < TargetParts.Num())
		{
			Result += TEXT("/");
		}
	}
	// An empty result means that the target is the starting folder itself. It stays empty, since a
	// lone '/' would name the root.
	if (Target.EndsWith(TEXT("/")) && !Result.IsEmpty() && !Result.EndsWith(TEXT("/")))
	{
		Result += TEXT("/");
	}
	InPath = Result;
	return true;
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	FString A = ConvertRelativePathToFull(PathA);
	FString B = ConvertRelativePathToFull(PathB);
	// Trailing slashes are removed so that 'a/b/' equals 'a/b'. The comparison is on text: case
	// matters and links are not resolved.
	NormalizeDirectoryName(A);
	NormalizeDirectoryName(B);
	return A.Equals(B, ESearchCase::CaseSensitive);
}

const FString& FPaths::GetInvalidFileSystemChars()
{
	// The static string lives until the program ends, so the returned reference stays valid. The
	// set includes both slashes and the space.
	static const FString InvalidChars(TEXT("/?:&\\*\"<>|%#@^ "));
	return InvalidChars;
}

// Expects a single name, not a path, because separators are replaced as well. 'a b?' becomes
// 'a_b_' with '_' and 'ab' with '\0', which drops the characters. The replacement itself is not
// checked against the set.
FString FPaths::MakeValidFileName(const FString& InString, TCHAR InReplacementChar)
{
	const FString& Invalid = GetInvalidFileSystemChars();
	FString Result;
	Result.Reserve(InString.Len());
	for (const TCHAR Char : InString)
	{
		int32 Unused;
		if (!Invalid.FindChar(Char, Unused))
		{
			Result.AppendChar(Char);
		}
		else if (InReplacementChar != '\0')
		{
			Result.AppendChar(InReplacementChar);
		}
	}
	return Result;
}
