/*
 * Loads files into arrays or strings and saves them back, converting between the UTF-8 text held
 * in FString and the encodings found on disk. Loading reads the whole file as bytes, and
 * BufferToString then picks the decoding from the byte-order mark. Saving encodes the string into
 * a byte vector first, then WriteBytes applies the write flags, creates the folder and passes the
 * bytes to FOutputFileWriter. Failures come back as false, and a failure in that writer is also
 * logged here.
 */
#include "Misc/FileHelper.h"

#include "HAL/PlatformFileManager.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputFileWriter.h"
#include "Misc/Paths.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogFileHelper, Log, All);

namespace
{
constexpr uint32 ReplacementCharacter = 0xFFFD;

void AppendUtf8(std::string& Out, uint32 CodePoint)
{
	if (CodePoint < 0x80)
	{
		Out += static_cast<char>(CodePoint);
	}
	else if (CodePoint < 0x800)
	{
		// Two bytes carry 5 + 6 bits: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
		Out += static_cast<char>(0xC0 | (CodePoint >> 6));
		Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
	}
	else if (CodePoint < 0x10000)
	{
		Out += static_cast<char>(0xE0 | (CodePoint >> 12));
		Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
		Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
	}
	else
	{
		Out += static_cast<char>(0xF0 | (CodePoint >> 18));
		Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
		Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
		Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
	}
}

std::string Utf16ToUtf8(const uint8* Bytes, int32 Size, bool bBigEndian)
{
	std::string Out;
	Out.reserve(static_cast<size_t>(Size));
	const auto Unit = [Bytes, bBigEndian](int32 Index) -> uint32
	{ return bBigEndian ? (uint32(Bytes[Index]) << 8) | Bytes[Index + 1] : (uint32(Bytes[Index + 1]) << 8) | Bytes[Index]; };
	// Requiring Index + 1 < Size leaves out an odd byte at the end instead of reading past it.
	for (int32 Index = 0; Index + 1 < Size; Index += 2)
	{
		const uint32 First = Unit(Index);
		// A high surrogate is joined only if a whole unit follows and is a low one; an unpaired
		// half becomes U+FFFD below.
		if (First >= 0xD800 && First <= 0xDBFF && Index + 3 < Size)
		{
			const uint32 Second = Unit(Index + 2);
			if (Second >= 0xDC00 && Second <= 0xDFFF)
			{
				// 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of
				// 2 skips the low half just used.
				AppendUtf8(Out, 0x10000 + ((First - 0xD800) << 10) + (Second - 0xDC00));
				Index += 2;
				continue;
			}
		}
		AppendUtf8(Out, First >= 0xD800 && First <= 0xDFFF ? ReplacementCharacter : First);
	}
	return Out;
}

// Decodes one UTF-8 sequence at Index; malformed bytes decode as U+FFFD one byte at a time.
uint32 NextCodePoint(const std::string& Text, size_t& Index)
{
	// Index moves past the lead byte before any check, so loops over the text advance even on
	// malformed input.
	const uint8 Lead = static_cast<uint8>(Text[Index++]);
	if (Lead < 0x80)
	{
		return Lead;
	}
	// Number of continuation bytes announced by the lead byte; -1 marks 0x80 to 0xBF, which cannot
	// start a sequence.
	const int32 Extra = Lead >= 0xF0 && Lead < 0xF8 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC0 ? 1 : -1;
	if (Extra < 0 || Index + Extra > Text.size())
	{
		return ReplacementCharacter;
	}
	// The mask strips the length bits from the lead: 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation
	// bytes.
	uint32 CodePoint = Lead & (0x3F >> Extra);
	for (int32 Step = 0; Step < Extra; ++Step)
	{
		const uint8 Next = static_cast<uint8>(Text[Index + Step]);
		if ((Next & 0xC0) != 0x80)
		{
			return ReplacementCharacter;
		}
		CodePoint = (CodePoint << 6) | (Next & 0x3F);
	}
	// Skips the continuation bytes only after all of them passed, so after a failure decoding
	// resumes right behind the lead byte.
	Index += Extra;
	return CodePoint > 0x10FFFF ? ReplacementCharacter : CodePoint;
}

std::vector<uint8> Utf8ToUtf16LEWithBOM(const std::string& Text)
{
	std::vector<uint8> Out{0xFF, 0xFE};
	// A UTF-8 byte yields at most one 16-bit unit (four bytes make two units), so this capacity is
	// enough for any text.
	Out.reserve(2 + Text.size() * 2);
	const auto Push = [&Out](uint32 Unit)
	{
		Out.push_back(static_cast<uint8>(Unit & 0xFF));
		Out.push_back(static_cast<uint8>(Unit >> 8));
	};
	for (size_t Index = 0; Index < Text.size();)
	{
		const uint32 CodePoint = NextCodePoint(Text, Index);
		if (CodePoint >= 0x10000)
		{
			// 0x1F600 gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00, the reverse of the
			// joining in Utf16ToUtf8.
			Push(0xD800 + ((CodePoint - 0x10000) >> 10));
			Push(0xDC00 + ((CodePoint - 0x10000) & 0x3FF));
		}
		else
		{
			Push(CodePoint);
		}
	}
	return Out;
}

bool IsSevenBit(const std::string& Text)
{
	for (const char Char : Text)
	{
		if (static_cast<uint8>(Char) >= 0x80)
		{
			return false;
		}
	}
	return true;
}

bool ReadWholeFile(const TCHAR* Filename, std::vector<uint8>& Out)
{
	if (!Filename || !IFileManager::Get().FileExists(Filename))
	{
		return false;
	}
	FILE* File = std::fopen(Filename, "rb");
	if (!File)
	{
		return false;
	}
	// The bytes end up in an array of at most 2^31 - 1 elements; a longer file is refused before it outgrows that.
	std::vector<uint8> Bytes;
	uint8 Chunk[65536];
	size_t Read;
	bool bTooLong = false;
	while (!bTooLong && (Read = std::fread(Chunk, 1, sizeof(Chunk), File)) > 0)
	{
		bTooLong = Bytes.size() + Read > size_t(std::numeric_limits<int32>::max());
		if (!bTooLong)
		{
			Bytes.insert(Bytes.end(), Chunk, Chunk + Read);
		}
	}
	// fread returns 0 both at the end of the file and on an error, and ferror tells the two apart.
	const bool bOk = !bTooLong && !std::ferror(File);
	std::fclose(File);
	if (bOk)
	{
		// Out is touched only on success, so a failed or refused read leaves the caller's vector
		// as it was.
		Out = std::move(Bytes);
	}
	return bOk;
}

bool WriteBytes(const uint8* Data, size_t Size, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	if (!Filename || !*Filename)
	{
		return false;
	}
	IFileManager& Manager = FileManager ? *FileManager : IFileManager::Get();
	const bool bExists = Manager.FileExists(Filename);
	if (bExists && (WriteFlags & FILEWRITE_NoReplaceExisting))
	{
		return false;
	}
	// Renaming over a file does not need write permission on that file, so the read-only state has
	// to be tested here.
	if (bExists && !(WriteFlags & FILEWRITE_EvenIfReadOnly) && FPlatformFileManager::Get().GetPlatformFile().IsReadOnly(Filename))
	{
		return false;
	}
	const FString Folder = FPaths::GetPath(Filename);
	// An empty folder means a bare file name, which lands in the working directory with nothing to
	// create.
	if (!Folder.IsEmpty() && !Manager.MakeDirectory(*Folder, true))
	{
		return false;
	}
	// A replacement is renamed over a read-only file as over any other, and is writable itself.
	FString Error;
	const bool bAppend = (WriteFlags & FILEWRITE_Append) != 0;
	if (!(bAppend ? FOutputFileWriter::Append(Filename, Data, static_cast<int64>(Size), Error)
				  : FOutputFileWriter::Write(Filename, Data, static_cast<int64>(Size), Error)))
	{
		UE_LOG(LogFileHelper, Warning, TEXT("Not saved: %s."), *Error);
		return false;
	}
	return true;
}

std::vector<uint8> Encode(const FString& String, FFileHelper::EEncodingOptions EncodingOptions)
{
	const std::string Text(*String, static_cast<size_t>(String.Len()));
	using EEncoding = FFileHelper::EEncodingOptions;
	EEncoding Encoding = EncodingOptions;
	if (Encoding == EEncoding::AutoDetect)
	{
		// The choice covers the whole text: a single character outside 7 bits turns all of it into
		// UTF-16 with a byte-order mark, which BufferToString recognises on loading.
		Encoding = IsSevenBit(Text) ? EEncoding::ForceAnsi : EEncoding::ForceUnicode;
	}
	switch (Encoding)
	{
		case EEncoding::ForceUnicode:
			return Utf8ToUtf16LEWithBOM(Text);
		case EEncoding::ForceUTF8:
		{
			std::vector<uint8> Out{0xEF, 0xBB, 0xBF};
			Out.insert(Out.end(), Text.begin(), Text.end());
			return Out;
		}
		case EEncoding::ForceUTF8WithoutBOM:
			return std::vector<uint8>(Text.begin(), Text.end());
		case EEncoding::ForceAnsi:
		default:
		{
			std::vector<uint8> Out;
			Out.reserve(Text.size());
			for (size_t Index = 0; Index < Text.size();)
			{
				const uint32 CodePoint = NextCodePoint(Text, Index);
				// Decoding first gives one '?' per character rather than per byte, so a
				// well-formed three-byte character becomes a single '?'.
				Out.push_back(CodePoint < 0x80 ? static_cast<uint8>(CodePoint) : static_cast<uint8>('?'));
			}
			return Out;
		}
	}
}
} // namespace

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	// The size is tested before the bytes, so these checks read nothing from an empty buffer.
	// Without a mark the bytes are taken over as they are, as UTF-8.
	if (Size >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE)
	{
		Result = Utf16ToUtf8(Buffer + 2, Size - 2, false).c_str();
	}
	else if (Size >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF)
	{
		Result = Utf16ToUtf8(Buffer + 2, Size - 2, true).c_str();
	}
	else if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
	{
		Result = FString(Size - 3, reinterpret_cast<const TCHAR*>(Buffer + 3));
	}
	else
	{
		Result = FString(Size, reinterpret_cast<const TCHAR*>(Buffer));
	}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 /*Flags*/)
{
	std::vector<uint8> Bytes;
	if (!ReadWholeFile(Filename, Bytes))
	{
		return false;
	}
	// Cleared only after a complete read, so a failed load keeps the previous contents.
	Result.Reset();
	// The cast cannot overflow, because ReadWholeFile refuses anything longer than an int32 can
	// count.
	Result.Append(Bytes.data(), static_cast<int32>(Bytes.size()));
	return true;
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions /*VerifyFlags*/, uint32 /*ReadFlags*/)
{
	std::vector<uint8> Bytes;
	if (!ReadWholeFile(Filename, Bytes))
	{
		return false;
	}
	BufferToString(Result, Bytes.data(), static_cast<int32>(Bytes.size()));
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	Result.Reset();
	Text.ParseIntoArrayLines(Result, true);
	return true;
}

bool FFileHelper::SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager,
								  uint32 WriteFlags)
{
	return WriteBytes(Array.GetData(), static_cast<size_t>(Array.Num()), Filename, FileManager, WriteFlags);
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions,
								   IFileManager* FileManager, uint32 WriteFlags)
{
	const std::vector<uint8> Bytes = Encode(String, EncodingOptions);
	return WriteBytes(Bytes.data(), Bytes.size(), Filename, FileManager, WriteFlags);
}

bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions,
										IFileManager* FileManager, uint32 WriteFlags)
{
	FString Text;
	for (const FString& Line : Lines)
	{
		Text += Line;
		// The last line gets its newline too, and an empty array saves an empty text.
		Text += TEXT("\n");
	}
	return SaveStringToFile(Text, Filename, EncodingOptions, FileManager, WriteFlags);
}
