/*
 * Screens a mesh source file before it is read and words the refusals. Check goes from cheap tests
 * to dear ones: file status, file kind, a trial open and, for .obj names, a scan of the contents.
 * The first test to fail fills OutError and ends the check; on success OutError is left as it was.
 * DescribeReadFailure stands apart from that chain and rewrites assimp's error text after a failed
 * read.
 */
#include "SourceFileCheck.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace
{
bool HasObjExtension(const FString& Filename)
{
	const std::string Name(*Filename);
	// Size() is unsigned, so for a shorter name the subtraction below would wrap round and substr
	// would throw.
	if (Name.size() < 4)
	{
		return false;
	}
	std::string Ext = Name.substr(Name.size() - 4);
	for (char& C : Ext)
	{
		// Tolower is undefined for negative values, which bytes above 127 can be as plain char.
		C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
	}
	return Ext == ".obj";
}

// Expects a mode that is not a regular file, so a socket is what remains after the other tests.
const TCHAR* KindOfSourceFile(mode_t Mode)
{
	if (S_ISDIR(Mode))
	{
		return TEXT("a folder");
	}
	if (S_ISFIFO(Mode))
	{
		return TEXT("a FIFO");
	}
	if (S_ISCHR(Mode) || S_ISBLK(Mode))
	{
		return TEXT("a device node");
	}
	return TEXT("a socket");
}

// An OBJ file is text: UTF-16 (a byte-order mark) and NUL bytes are refused with their offset.
bool CheckObjIsText(const FString& Filename, FString& OutError)
{
	std::ifstream In(*Filename, std::ios::binary);
	char Chunk[65536];
	uint64 Offset = 0;
	// The last read usually falls short and fails, yet its bytes still count: 70000 bytes arrive
	// as 65536 and then 4464. An empty file passes.
	while (In.read(Chunk, sizeof(Chunk)) || In.gcount() > 0)
	{
		const size_t Read = static_cast<size_t>(In.gcount());
		// Tested before the NUL search, because UTF-16 text is full of NUL bytes and would get the
		// wrong message.
		if (Offset == 0 && Read >= 2 &&
			((uint8(Chunk[0]) == 0xFF && uint8(Chunk[1]) == 0xFE) || (uint8(Chunk[0]) == 0xFE && uint8(Chunk[1]) == 0xFF)))
		{
			OutError =
				FString::Printf(TEXT("Source file '%s' is UTF-16 text; an OBJ file is read as UTF-8 or ASCII."), *Filename);
			return false;
		}
		if (const void* Nul = std::memchr(Chunk, 0, Read))
		{
			OutError = FString::Printf(TEXT("Source file '%s' has a NUL byte at byte %llu; an OBJ file is text."), *Filename,
									   static_cast<unsigned long long>(Offset + (static_cast<const char*>(Nul) - Chunk)));
			return false;
		}
		Offset += Read;
	}
	return true;
}
} // namespace

bool SourceFileCheck::Check(const FString& Filename, FString& OutError)
{
	struct stat Status;
	if (::stat(*Filename, &Status) != 0)
	{
		// Kept at once, since later calls may overwrite errno.
		const int Error = errno;
		if (Error == ENOENT || Error == ENOTDIR)
		{
			OutError = FString::Printf(TEXT("Source file '%s' does not exist."), *Filename);
		}
		else if (Error == ELOOP)
		{
			OutError = FString::Printf(TEXT("Source file '%s' is a symbolic link that leads back to itself."), *Filename);
		}
		else
		{
			OutError = FString::Printf(TEXT("Source file '%s' cannot be examined: %s."), *Filename, std::strerror(Error));
		}
		return false;
	}
	// Must precede the open, which would block on a FIFO that has no writer.
	if (!S_ISREG(Status.st_mode))
	{
		OutError = FString::Printf(TEXT("Source file '%s' is %s, not a file."), *Filename, KindOfSourceFile(Status.st_mode));
		return false;
	}
	if (!std::ifstream(*Filename, std::ios::binary))
	{
		OutError = FString::Printf(TEXT("Source file '%s' cannot be opened: %s."), *Filename, std::strerror(errno));
		return false;
	}
	return !HasObjExtension(Filename) || CheckObjIsText(Filename, OutError);
}

FString SourceFileCheck::DescribeReadFailure(const FString& Filename, const FString& AssimpError)
{
	// Assimp's check of the scene it built ("Validation failed: aiMesh::mFaces[1] is a POINT but ...") names its own
	// data structures; the user is told what in the file leads to it.
	FString Cause = AssimpError;
	if (AssimpError.StartsWith(TEXT("Validation failed")))
	{
		if (AssimpError.Contains(TEXT("mNumMeshes is 0")))
		{
			Cause = TEXT("it holds no mesh: no face with three or more corners was found in it");
		}
		else if (AssimpError.Contains(TEXT("mFaces")))
		{
			Cause = TEXT("a face has fewer than three corners");
		}
		else
		{
			Cause = TEXT("its mesh data is malformed");
		}
	}
	else if (AssimpError.StartsWith(TEXT("No suitable reader found")))
	{
		Cause = TEXT("it is not an OBJ, FBX or glTF file that the importer can read");
	}
	else if (AssimpError.IsEmpty())
	{
		Cause = TEXT("the reader gave no reason");
	}
	return FString::Printf(TEXT("Source file '%s' could not be read as a mesh: %s"), *Filename, *Cause);
}
