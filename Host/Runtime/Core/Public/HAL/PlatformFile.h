// IPlatformFile: the lowest file layer. Paths are UTF-8; '\' is read as '/'; relative paths are taken from the
// process's working directory. No shell is ever involved, so any character a file name may hold is accepted.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

// A file opened by IPlatformFile::OpenWrite; deleting the handle closes the file.
class CORE_API IFileHandle
{
public:
	virtual ~IFileHandle() = default;
	// Writes BytesToWrite bytes of Source at the current position; false when not all of them were written.
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	// Hands the written bytes to the operating system; bFullFlush also waits until they are on the disk. False when
	// the system reports a failed write (a full disk on a file system that defers the allocation).
	virtual bool Flush(const bool bFullFlush = false) = 0;
};

// What stands at a path (a symbolic link followed); bIsValid is false when nothing does.
struct FFileStatData
{
	int64 FileSize = -1; // [bytes] -1 for a directory or when nothing is there
	bool bIsDirectory = false;
	bool bIsReadOnly = false;
	bool bIsValid = false;
};

// IPlatformFile::IsSymlink's answer.
enum class ESymlinkResult : int8
{
	Unimplemented = -1,
	NonSymlink = 0,
	Symlink = 1,
};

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
	virtual FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) = 0;
	// Whether the last part of Filename is a symbolic link (a link to nothing included).
	virtual ESymlinkResult IsSymlink(const TCHAR* /*Filename*/) { return ESymlinkResult::Unimplemented; }
	// Opens Filename for writing, creating it (mode 0644 under the process's umask) or, without bAppend, emptying it;
	// null when it cannot be opened, with the system's error number left for FPlatformMisc::GetSystemErrorMessage.
	// The caller deletes the handle.
	virtual IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) = 0;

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
