// Whole-file reads and writes. Text in memory is UTF-8 (FString); on disk it may be ANSI, UTF-8 or UTF-16.
#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"

struct CORE_API FFileHelper
{
	enum class EHashOptions
	{
		None = 0,
		EnableVerify = 1 << 0,
		ErrorMissingHash = 1 << 1,
	};

	// How SaveStringToFile writes text.
	enum class EEncodingOptions
	{
		// 7-bit text as ANSI (its bytes as they are); anything else as UTF-16LE with a byte-order mark.
		AutoDetect,
		// One byte per character; characters outside 7-bit ASCII become '?'.
		ForceAnsi,
		// UTF-16LE with a byte-order mark.
		ForceUnicode,
		// UTF-8 with a byte-order mark.
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	// Decodes file bytes: a UTF-8 byte-order mark is dropped, UTF-16LE and UTF-16BE (by their marks) are converted,
	// anything else is taken as UTF-8. Invalid UTF-16 becomes U+FFFD.
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	// False when the file cannot be read; Result is then unchanged.
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);
	static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None,
								 uint32 ReadFlags = 0);
	// The file's lines without terminators ("\n" or "\r\n"); empty lines are skipped.
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);

	// Writers create the file's folder with its parents. Unless FILEWRITE_Append is given the bytes go to a
	// temporary file that then replaces the target, so a failed write leaves an existing file as it was.
	// FILEWRITE_NoReplaceExisting fails on an existing file; a read-only file is replaced only with
	// FILEWRITE_EvenIfReadOnly. FileManager is used for the folder and the checks; null means IFileManager::Get().
	static bool SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename,
								IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
								 EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
								 IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
	// Each line followed by "\n", encoded as SaveStringToFile would encode the whole text.
	static bool SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename,
									  EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
									  IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
};
