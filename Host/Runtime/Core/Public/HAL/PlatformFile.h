// IPlatformFile: the lowest file layer. Paths are UTF-8; '\' is read as '/'; relative paths are taken from the
// process's working directory. No shell is ever involved, so any character a file name may hold is accepted.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

class CORE_API IPlatformFile
{
public:
	// Visit is called with the full path of each entry ("Directory/Name"); returning false stops the iteration.
	class FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() = default;
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};
	typedef TFunctionRef<bool(const TCHAR*, bool)> FDirectoryVisitorFunc;

	virtual ~IPlatformFile() = default;

	virtual const TCHAR* GetName() const = 0;
	virtual bool FileExists(const TCHAR* Filename) = 0;
	// Bytes, or -1 when the file does not exist.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	virtual bool DeleteFile(const TCHAR* Filename) = 0;
	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	virtual bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) = 0;
	// Renames (or moves across file systems); an existing destination file is replaced.
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
	// Copies the bytes; an existing destination file is replaced.
	virtual bool CopyFile(const TCHAR* To, const TCHAR* From) = 0;
	// Last modification time (UTC), or FDateTime::MinValue() when the file does not exist.
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;

	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	// Creates one directory; true when it exists afterwards.
	virtual bool CreateDirectory(const TCHAR* Directory) = 0;
	// Removes an empty directory.
	virtual bool DeleteDirectory(const TCHAR* Directory) = 0;
	// Creates the directory and every missing parent; true when it exists afterwards.
	virtual bool CreateDirectoryTree(const TCHAR* Directory);
	// Removes the directory with everything in it.
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory) = 0;

	// The entries directly inside Directory, in name order. False when the directory cannot be read or a visit
	// returned false.
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	// Every entry below Directory, depth first, a directory before its contents.
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor);
	bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);

	// Appends the full paths of the files in Directory (with FileExtension, "txt" or ".txt", when not null).
	virtual void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);
	virtual void FindFilesRecursively(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);
};
