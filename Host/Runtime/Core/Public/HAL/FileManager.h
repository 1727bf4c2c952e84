// IFileManager: the engine's everyday file layer over the platform file. Paths as in IPlatformFile.
#pragma once

#include "HAL/PlatformFile.h"

class FCopyProgress;

// Flags of the file writers (FFileHelper's WriteFlags).
enum EFileWrite
{
	FILEWRITE_None = 0x00,
	FILEWRITE_NoFail = 0x01,
	FILEWRITE_NoReplaceExisting = 0x02, // fail when the file exists
	FILEWRITE_EvenIfReadOnly = 0x04,	// replace a read-only file
	FILEWRITE_Append = 0x08,			// add to the end of an existing file
	FILEWRITE_AllowRead = 0x10,
	FILEWRITE_Silent = 0x20,
};

// Flags of the file readers (FFileHelper's ReadFlags).
enum EFileRead
{
	FILEREAD_None = 0x00,
	FILEREAD_NoFail = 0x01,
	FILEREAD_Silent = 0x02,
	FILEREAD_AllowWrite = 0x04,
};

enum ECopyResult
{
	COPY_OK = 0,
	COPY_Fail = 1,
	COPY_Canceled = 2,
};

class CORE_API IFileManager
{
public:
	static IFileManager& Get();

	virtual ~IFileManager() = default;

	// True when the directory exists afterwards. Tree also creates missing parents.
	virtual bool MakeDirectory(const TCHAR* Path, bool Tree = false);
	// True when the directory is gone afterwards (RequireExists: and existed before). Without Tree only an empty
	// directory is removed.
	virtual bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false);
	// True when the file is gone afterwards (RequireExists: and existed before). A read-only file is deleted only
	// with EvenReadOnly.
	virtual bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false);
	virtual bool FileExists(const TCHAR* Filename);
	virtual bool DirectoryExists(const TCHAR* InDirectory);

	// Appends the clean names (no folder) of the entries matching Filename, a path whose last part may hold the
	// wildcards '*' and '?' (matched ignoring case; "*.*" matches every name).
	virtual void FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories);
	// Appends the clean names of the files in Directory, with FileExtension ("txt" or ".txt") when not null or empty.
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr);
	// Full paths of the entries below StartDirectory whose name matches the wildcard Filename, depth first.
	virtual void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files,
									bool Directories, bool bClearFileNames = true);
	virtual bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor);
	bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor);
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor);
	bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor);

	// Moves a file, creating the destination's folder. False when Dest exists and Replace is false, or when Dest is
	// read-only and EvenIfReadOnly is false.
	virtual bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false,
					  bool Attributes = false, bool bDoNotRetryOrError = false);
	// Copies a file, creating the destination's folder; an ECopyResult. Progress is not reported.
	virtual uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false,
						bool Attributes = false, FCopyProgress* Progress = nullptr);

	// Bytes, or -1 (INDEX_NONE) when the file does not exist.
	virtual int64 FileSize(const TCHAR* Filename);
	// Last modification time (UTC), or FDateTime::MinValue() when the file does not exist.
	virtual FDateTime GetTimeStamp(const TCHAR* Path);

protected:
	IFileManager() = default;
};
