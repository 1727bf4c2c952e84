#include "TWOutputFileWriter.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"

namespace
{
// The system's words for the error the last failed file call left, as "No space left on device".
FString DescribeLastSystemError()
{
	TCHAR Buffer[256];
	return FPlatformMisc::GetSystemErrorMessage(Buffer, UE_ARRAY_COUNT(Buffer), 0);
}

// A new file beside Filename ("<file>.<guid>.tmp") holding Bytes, flushed to the disk. False with the system's
// reason in OutError, leaving nothing behind.
bool WriteTemporaryBeside(const FString& Filename, TArrayView64<const uint8> Bytes, FString& OutTemporary, FString& OutError)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	OutTemporary = FString::Printf(TEXT("%s.%s.tmp"), *Filename, *FGuid::NewGuid().ToString());
	IFileHandle* Handle = PlatformFile.OpenWrite(*OutTemporary, /*bAppend*/ false, /*bAllowRead*/ false);
	if (!Handle)
	{
		OutError = DescribeLastSystemError();
		return false;
	}
	// The full flush reports a write the file system deferred (a full disk on some file systems).
	const bool bWritten = Handle->Write(Bytes.GetData(), Bytes.Num()) && Handle->Flush(/*bFullFlush*/ true);
	if (!bWritten)
	{
		OutError = DescribeLastSystemError();
	}
	delete Handle;
	if (!bWritten)
	{
		PlatformFile.DeleteFile(*OutTemporary);
	}
	return bWritten;
}
} // namespace

bool FTWOutputFileWriter::CheckTarget(const FString& Filename, FString& OutError)
{
	if (Filename.IsEmpty())
	{
		OutError = TEXT("no file name was given");
		return false;
	}
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const TCHAR* Kind = nullptr;
	if (PlatformFile.IsSymlink(*Filename) == ESymlinkResult::Symlink)
	{
		Kind = TEXT("a symbolic link");
	}
	else if (PlatformFile.DirectoryExists(*Filename))
	{
		Kind = TEXT("a folder");
	}
	else if (!PlatformFile.FileExists(*Filename) && PlatformFile.GetStatData(*Filename).bIsValid)
	{
		// Something stands there that the platform file calls neither a file nor a folder.
		Kind = TEXT("neither a regular file nor a folder (a FIFO, a device node or a socket)");
	}
	if (!Kind)
	{
		return true;
	}
	OutError = FString::Printf(TEXT("'%s' is %s; an output replaces only a regular file"), *Filename, Kind);
	return false;
}

bool FTWOutputFileWriter::Write(const FString& Filename, TArrayView64<const uint8> Bytes, FString& OutError)
{
	if (!CheckTarget(Filename, OutError))
	{
		return false;
	}
	FString Temporary, Reason;
	if (!WriteTemporaryBeside(Filename, Bytes, Temporary, Reason))
	{
		OutError = FString::Printf(TEXT("'%s' could not be written: %s"), *Filename, *Reason);
		return false;
	}
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	// Checked again just before the rename, which would replace whatever appeared at the target meanwhile.
	if (!CheckTarget(Filename, OutError))
	{
		PlatformFile.DeleteFile(*Temporary);
		return false;
	}
	// IFileManager::Move is the engine's replacing rename (the platform file's MoveFile keeps an existing file). A
	// read-only target is replaced like any other regular file: the rename changes the folder, not the file.
	if (!IFileManager::Get().Move(*Filename, *Temporary, /*Replace*/ true, /*EvenIfReadOnly*/ true))
	{
		const FString Reason = DescribeLastSystemError();
		// Where the move took the old file away without putting the new one in its place, the temporary file holds
		// the only copy of the new bytes and stays.
		if (PlatformFile.FileExists(*Filename))
		{
			PlatformFile.DeleteFile(*Temporary);
			OutError = FString::Printf(TEXT("'%s' could not be replaced: %s"), *Filename, *Reason);
		}
		else
		{
			OutError = FString::Printf(TEXT("'%s' could not be replaced (%s); the new bytes are in '%s'"), *Filename, *Reason,
									   *Temporary);
		}
		return false;
	}
	return true;
}

bool FTWOutputFileWriter::WriteUtf8(const FString& Filename, const FString& Text, FString& OutError)
{
	const FTCHARToUTF8 Utf8(*Text);
	return Write(Filename, TArrayView64<const uint8>(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length()), OutError);
}

bool FTWOutputFileWriter::ProbeFolder(const FString& Folder, int64 Bytes, FString& OutError)
{
	check(Bytes >= 0 && Bytes <= TNumericLimits<int32>::Max());
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Where = Folder.IsEmpty() ? FString(TEXT(".")) : Folder;
	if (!PlatformFile.DirectoryExists(*Where))
	{
		OutError = PlatformFile.GetStatData(*Where).bIsValid ? FString::Printf(TEXT("'%s' is not a folder"), *Folder)
															 : FString::Printf(TEXT("'%s' does not exist"), *Folder);
		return false;
	}
	TArray<uint8> Filler;
	Filler.SetNumZeroed(static_cast<int32>(Bytes));
	FString Temporary, Reason;
	if (!WriteTemporaryBeside(Where / TEXT(".probe"), Filler, Temporary, Reason))
	{
		OutError = FString::Printf(TEXT("'%s' does not take a new file: %s"), *Folder, *Reason);
		return false;
	}
	PlatformFile.DeleteFile(*Temporary);
	return true;
}
