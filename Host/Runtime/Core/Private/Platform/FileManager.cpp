/*
 * Provides the general file operations as a thin layer over the current platform file, adding
 * replace and read-only rules, wildcard matching and the creation of target folders. The platform
 * file is looked up anew for each operation, so the manager itself holds no state. Iteration,
 * sizes and time stamps are passed straight through. FindFiles returns bare names, whereas
 * FindFilesRecursive returns entries with the path the iteration gave them.
 */
#include "HAL/FileManager.h"

#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

#include <cctype>

namespace
{
IPlatformFile& PlatformFile()
{
	return FPlatformFileManager::Get().GetPlatformFile();
}

// '*' matches any run of characters, '?' any one; letters match ignoring case.
bool MatchesWildcard(const TCHAR* Name, const TCHAR* Pattern)
{
	// Only the latest '*' has to be remembered: on a mismatch, matching restarts just after it
	// with the star taking one more character. With 'a.b.txt' and '*.txt' the first dot matches,
	// 'b' fails against 't', and the star grows until the second dot fits.
	const TCHAR* StarPattern = nullptr;
	const TCHAR* StarName = nullptr;
	while (*Name)
	{
		if (*Pattern == '*')
		{
			StarPattern = ++Pattern;
			StarName = Name;
		}
		else if (*Pattern == '?' ||
				 std::tolower(static_cast<unsigned char>(*Pattern)) == std::tolower(static_cast<unsigned char>(*Name)))
		{
			++Pattern;
			++Name;
		}
		else if (StarPattern)
		{
			Pattern = StarPattern;
			Name = ++StarName;
		}
		else
		{
			return false;
		}
	}
	// Stars left over match an empty run, so 'abc' fits 'abc*' but not 'abc?'.
	while (*Pattern == '*')
	{
		++Pattern;
	}
	return *Pattern == '\0';
}

FString WildcardOf(const TCHAR* Filename)
{
	// A null name or one ending in a separator gives an empty pattern, which matches no entry.
	const FString Clean = Filename ? FPaths::GetCleanFilename(Filename) : FString();
	// Taken literally, '*.*' would demand a dot and leave out names such as 'Makefile'.
	return Clean == TEXT("*.*") ? FString(TEXT("*")) : Clean;
}
} // namespace

IFileManager& IFileManager::Get()
{
	// Created on the first call; C++ runs this initialisation once even if several threads arrive
	// together.
	static struct FFileManagerGeneric final : IFileManager
	{
	} Manager;
	return Manager;
}

bool IFileManager::MakeDirectory(const TCHAR* Path, bool Tree)
{
	if (!Path || !*Path)
	{
		return false;
	}
	return Tree ? PlatformFile().CreateDirectoryTree(Path) : PlatformFile().CreateDirectory(Path);
}

bool IFileManager::DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree)
{
	if (!PlatformFile().DirectoryExists(Path))
	{
		// A missing folder counts as success unless the caller insisted that it exist; Delete
		// treats files the same way.
		return !RequireExists;
	}
	return Tree ? PlatformFile().DeleteDirectoryRecursively(Path) : PlatformFile().DeleteDirectory(Path);
}

bool IFileManager::Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool /*Quiet*/)
{
	if (!PlatformFile().FileExists(Filename))
	{
		return !RequireExists;
	}
	if (PlatformFile().IsReadOnly(Filename))
	{
		if (!EvenReadOnly)
		{
			return false;
		}
		PlatformFile().SetReadOnly(Filename, false);
	}
	// This result alone is reported, whatever came of clearing the read-only state above.
	return PlatformFile().DeleteFile(Filename);
}

bool IFileManager::FileExists(const TCHAR* Filename)
{
	return PlatformFile().FileExists(Filename);
}

bool IFileManager::DirectoryExists(const TCHAR* InDirectory)
{
	return PlatformFile().DirectoryExists(InDirectory);
}

void IFileManager::FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories)
{
	const FString Directory = Filename ? FPaths::GetPath(Filename) : FString();
	const FString Wildcard = WildcardOf(Filename);
	PlatformFile().IterateDirectory(Directory.IsEmpty() ? TEXT(".") : *Directory,
									[&](const TCHAR* Entry, bool bIsDirectory)
									{
										const FString Clean = FPaths::GetCleanFilename(Entry);
										if ((bIsDirectory ? Directories : Files) && MatchesWildcard(*Clean, *Wildcard))
										{
											// Matches are added to what the array already holds;
											// nothing here clears it.
											FileNames.Add(Clean);
										}
										// Returning true keeps the iteration going to the next
										// entry.
										return true;
									});
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	if (!Directory)
	{
		return;
	}
	TArray<FString> Paths;
	PlatformFile().FindFiles(Paths, Directory, FileExtension);
	for (const FString& Path : Paths)
	{
		FoundFiles.Add(FPaths::GetCleanFilename(Path));
	}
}

void IFileManager::FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files,
									  bool Directories, bool bClearFileNames)
{
	if (bClearFileNames)
	{
		FileNames.Empty();
	}
	// Only the last part of Filename serves as the pattern; a folder in it is ignored, since the
	// search starts at StartDirectory.
	const FString Wildcard = WildcardOf(Filename);
	PlatformFile().IterateDirectoryRecursively(StartDirectory,
											   [&](const TCHAR* Entry, bool bIsDirectory)
											   {
												   if ((bIsDirectory ? Directories : Files) &&
													   MatchesWildcard(*FPaths::GetCleanFilename(Entry), *Wildcard))
												   {
													   // The path is kept because a bare name could not
													   // tell apart equal names in different subfolders.
													   FileNames.Add(Entry);
												   }
												   return true;
											   });
}

bool IFileManager::IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor)
{
	return PlatformFile().IterateDirectory(Directory, Visitor);
}

bool IFileManager::IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor)
{
	return PlatformFile().IterateDirectory(Directory, Visitor);
}

bool IFileManager::IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor)
{
	return PlatformFile().IterateDirectoryRecursively(Directory, Visitor);
}

bool IFileManager::IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor)
{
	return PlatformFile().IterateDirectoryRecursively(Directory, Visitor);
}

// The destination comes before the source, here as in the calls to the platform file.
bool IFileManager::Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool /*Attributes*/,
						bool /*bDoNotRetryOrError*/)
{
	if (!PlatformFile().FileExists(Src))
	{
		return false;
	}
	if (PlatformFile().FileExists(Dest))
	{
		// Replacing a read-only file takes both Replace and EvenIfReadOnly.
		if (!Replace || (PlatformFile().IsReadOnly(Dest) && !EvenIfReadOnly))
		{
			return false;
		}
	}
	// The result is ignored on purpose: a bare Dest has an empty folder, for which MakeDirectory
	// returns false though nothing is wrong. The move itself decides.
	MakeDirectory(*FPaths::GetPath(Dest), true);
	return PlatformFile().MoveFile(Dest, Src);
}

uint32 IFileManager::Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool /*Attributes*/,
						  FCopyProgress* /*Progress*/)
{
	if (!PlatformFile().FileExists(Src))
	{
		return COPY_Fail;
	}
	if (PlatformFile().FileExists(Dest))
	{
		if (!Replace)
		{
			return COPY_Fail;
		}
		if (PlatformFile().IsReadOnly(Dest))
		{
			if (!EvenIfReadOnly)
			{
				return COPY_Fail;
			}
			// Unlike Move, a copy first makes a permitted read-only target writable.
			PlatformFile().SetReadOnly(Dest, false);
		}
	}
	MakeDirectory(*FPaths::GetPath(Dest), true);
	return PlatformFile().CopyFile(Dest, Src) ? COPY_OK : COPY_Fail;
}

int64 IFileManager::FileSize(const TCHAR* Filename)
{
	return PlatformFile().FileSize(Filename);
}

FDateTime IFileManager::GetTimeStamp(const TCHAR* Path)
{
	return PlatformFile().GetTimeStamp(Path);
}
