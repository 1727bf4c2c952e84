/*
 * Replaces a file as a whole or appends to it through POSIX calls, turning failures into readable
 * messages. Write puts the bytes into a temporary file beside the target and renames it into
 * place, so a reader finds the old contents or the new, not a mixture. Write and Append both
 * refuse an existing target that is not a regular file. ProbeFolder reuses the temporary file step
 * to learn whether a folder can take a given number of bytes.
 */
#include "Misc/OutputFileWriter.h"

#include "Misc/AssertionMacros.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const TCHAR* KindOfTarget(mode_t Mode)
{
	if (S_ISDIR(Mode))
	{
		return TEXT("a folder");
	}
	if (S_ISLNK(Mode))
	{
		return TEXT("a symbolic link");
	}
	if (S_ISFIFO(Mode))
	{
		return TEXT("a FIFO");
	}
	if (S_ISCHR(Mode) || S_ISBLK(Mode))
	{
		return TEXT("a device node");
	}
	if (S_ISSOCK(Mode))
	{
		return TEXT("a socket");
	}
	return TEXT("not a regular file");
}

FString DescribeSystemError(const FString& Filename, const TCHAR* What, int Error)
{
	return FString::Printf(TEXT("'%s' %s: %s"), *Filename, What, std::strerror(Error));
}

bool WriteAllToDescriptor(int Descriptor, const uint8* Data, size_t Size)
{
	while (Size > 0)
	{
		// write may accept fewer bytes than asked, so the loop goes on from where it stopped. An
		// interrupted call wrote nothing and is simply repeated.
		const ssize_t Written = ::write(Descriptor, Data, Size);
		if (Written < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			// errno stays as write left it, because the callers read it straight afterwards.
			return false;
		}
		Data += Written;
		Size -= static_cast<size_t>(Written);
	}
	return true;
}

// A new file beside Filename ("<file>.tmpXXXXXX"), holding the bytes; false with the system's error number, leaving
// nothing behind.
bool WriteTemporaryBeside(const FString& Filename, const void* Data, int64 Size, std::string& OutTemporary, int& OutErrno)
{
	// mkstemp overwrites the six X's in place, so this string then holds the real name. Staying in
	// the same folder keeps the file on the same file system, which rename needs.
	OutTemporary = std::string(*Filename) + ".tmpXXXXXX";
	const int Descriptor = ::mkstemp(OutTemporary.data());
	if (Descriptor < 0)
	{
		OutErrno = errno;
		return false;
	}
	bool bOk = WriteAllToDescriptor(Descriptor, static_cast<const uint8*>(Data), static_cast<size_t>(Size));
	// Saved at once, since close and unlink may change errno.
	int Error = bOk ? 0 : errno;
	// mkstemp creates files that only the owner can access; this sets the mode explicitly,
	// whatever the umask.
	if (bOk && ::fchmod(Descriptor, 0644) != 0)
	{
		bOk = false;
		Error = errno;
	}
	// close reports a write the file system deferred (a full disk on some file systems).
	if (::close(Descriptor) != 0 && bOk)
	{
		bOk = false;
		Error = errno;
	}
	if (!bOk)
	{
		::unlink(OutTemporary.c_str());
		OutErrno = Error;
	}
	return bOk;
}
} // namespace

bool FOutputFileWriter::CheckTarget(const FString& Filename, FString& OutError)
{
	if (Filename.IsEmpty())
	{
		OutError = TEXT("no file name was given");
		return false;
	}
	struct stat Status;
	// lstat does not follow links, so a symbolic link is seen as itself and refused, even when it
	// leads to a regular file.
	if (::lstat(*Filename, &Status) != 0)
	{
		// Nothing stands there, or a part of the folder path is missing or a file: the write itself says so.
		if (errno == ENOENT || errno == ENOTDIR)
		{
			return true;
		}
		OutError = DescribeSystemError(Filename, TEXT("cannot be examined"), errno);
		return false;
	}
	if (S_ISREG(Status.st_mode))
	{
		return true;
	}
	OutError =
		FString::Printf(TEXT("'%s' is %s; an output replaces only a regular file"), *Filename, KindOfTarget(Status.st_mode));
	return false;
}

bool FOutputFileWriter::Write(const FString& Filename, const void* Data, int64 Size, FString& OutError)
{
	check(Size >= 0 && (Data || Size == 0));
	std::string Temporary;
	int Error = 0;
	if (!CheckTarget(Filename, OutError))
	{
		return false;
	}
	if (!WriteTemporaryBeside(Filename, Data, Size, Temporary, Error))
	{
		OutError = DescribeSystemError(Filename, TEXT("could not be written"), Error);
		return false;
	}
	// Checked again just before the rename, which would replace whatever appeared at the target meanwhile.
	if (!CheckTarget(Filename, OutError))
	{
		::unlink(Temporary.c_str());
		return false;
	}
	if (::rename(Temporary.c_str(), *Filename) != 0)
	{
		// The message is built before unlink, which could overwrite the errno of the rename.
		OutError = DescribeSystemError(Filename, TEXT("could not be replaced"), errno);
		::unlink(Temporary.c_str());
		return false;
	}
	return true;
}

bool FOutputFileWriter::Append(const FString& Filename, const void* Data, int64 Size, FString& OutError)
{
	check(Size >= 0 && (Data || Size == 0));
	if (!CheckTarget(Filename, OutError))
	{
		return false;
	}
	// O_APPEND places each write at the current end of the file. O_NOFOLLOW makes the open fail if
	// the last part of the path has become a symbolic link since CheckTarget.
	const int Descriptor = ::open(*Filename, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
	if (Descriptor < 0)
	{
		OutError = DescribeSystemError(Filename, TEXT("could not be opened"), errno);
		return false;
	}
	// The bytes go straight into the target, so unlike in Write a failure halfway leaves those
	// already appended.
	bool bOk = WriteAllToDescriptor(Descriptor, static_cast<const uint8*>(Data), static_cast<size_t>(Size));
	int Error = bOk ? 0 : errno;
	// close comes first in the condition so that it runs even after a failed write, whose error is
	// then the one kept.
	if (::close(Descriptor) != 0 && bOk)
	{
		bOk = false;
		Error = errno;
	}
	if (!bOk)
	{
		OutError = DescribeSystemError(Filename, TEXT("could not be written"), Error);
	}
	return bOk;
}

bool FOutputFileWriter::ProbeFolder(const FString& Folder, int64 Bytes, FString& OutError)
{
	check(Bytes >= 0);
	struct stat Status;
	// stat follows links, so a link to a folder is accepted here.
	if (::stat(Folder.IsEmpty() ? "." : *Folder, &Status) != 0)
	{
		OutError = DescribeSystemError(Folder, TEXT("cannot be examined"), errno);
		return false;
	}
	if (!S_ISDIR(Status.st_mode))
	{
		OutError = FString::Printf(TEXT("'%s' is not a folder"), *Folder);
		return false;
	}
	// Writing the full number of bytes, rather than an empty file, also brings out a lack of
	// space.
	const std::string Filler(static_cast<size_t>(Bytes), ' ');
	std::string Temporary;
	int Error = 0;
	if (!WriteTemporaryBeside((Folder.IsEmpty() ? FString(TEXT(".")) : Folder) + TEXT("/.probe"), Filler.data(), Bytes, Temporary,
							  Error))
	{
		OutError = DescribeSystemError(Folder, TEXT("does not take a new file"), Error);
		return false;
	}
	::unlink(Temporary.c_str());
	return true;
}
