/*
 * Implements the platform file interface with std::filesystem and POSIX calls. A single host
 * object does the work, and its methods send paths through ToPath first, so backslashes are
 * accepted as separators. The IPlatformFile helpers at the end build on the virtual
 * IterateDirectory: function visitors are wrapped in an adapter, recursion is a visitor that calls
 * IterateDirectory again, and the find functions are visitors that collect names. Results are
 * reported through return values; no error text is kept.
 */
#include "HAL/PlatformFileManager.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A null path becomes the empty path. Backslashes turn into slashes, so "Saved\Logs" is opened as
// "Saved/Logs"; a Linux file whose name really contains a backslash cannot be reached this way.
fs::path ToPath(const TCHAR* Path)
{
	std::string Text = Path ? Path : "";
	std::replace(Text.begin(), Text.end(), '\\', '/');
	return fs::path(Text);
}

// Joins Directory and Name the way visitors see entries: exactly one '/' between them.
std::string JoinEntry(const TCHAR* Directory, const std::string& Name)
{
	std::string Text = Directory ? Directory : "";
	std::replace(Text.begin(), Text.end(), '\\', '/');
	// An empty directory gets no slash, since adding one would turn a relative name into a path at
	// the root.
	if (!Text.empty() && Text.back() != '/')
	{
		Text += '/';
	}
	return Text + Name;
}

// The extension may come with or without its dot, and case is ignored. A null or empty extension
// matches every file.
bool HasExtension(const FString& Filename, const TCHAR* FileExtension)
{
	if (!FileExtension || !*FileExtension)
	{
		return true;
	}
	const FString Wanted = FileExtension[0] == '.' ? FString(FileExtension) : FString(TEXT(".")) + FileExtension;
	// The match has to start at or after the last slash, so it cannot reach back into a directory
	// name. "Dir/a.txt" has 9 characters and ".txt" has 4, so the match starts at 5, past the
	// slash at 3. Without a slash the bound is 0.
	const int32 Slash = std::max(Filename.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd), 0);
	return Filename.EndsWith(Wanted, ESearchCase::IgnoreCase) && Filename.Len() - Wanted.Len() >= Slash;
}

// Lets a function stand where the platform file takes a visitor object.
class FFuncVisitor final : public IPlatformFile::FDirectoryVisitor
{
public:
	explicit FFuncVisitor(IPlatformFile::FDirectoryVisitorFunc& InFunc) : Func(InFunc) {}
	bool Visit(const TCHAR* Name, bool bIsDirectory) override { return Func(Name, bIsDirectory); }

private:
	// Only a reference is held, so the wrapped function must outlive the adapter. The callers
	// below keep both in the same stack frame.
	IPlatformFile::FDirectoryVisitorFunc& Func;
};

// Owns an open descriptor: deleting the handle closes the file.
class FHostFileHandle final : public IFileHandle
{
public:
	explicit FHostFileHandle(int InDescriptor) : Descriptor(InDescriptor) {}
	~FHostFileHandle() override { ::close(Descriptor); }

	bool Write(const uint8* Source, int64 BytesToWrite) override
	{
		// write may take fewer bytes than offered, so the loop continues from where it stopped: if
		// 6 of 10 bytes are taken, the next call offers the remaining 4. A count of zero or less
		// succeeds without a call.
		while (BytesToWrite > 0)
		{
			const ssize_t Written = ::write(Descriptor, Source, static_cast<size_t>(BytesToWrite));
			if (Written < 0)
			{
				// A signal interrupted the call before any byte was taken, so the same range is
				// simply tried again.
				if (errno == EINTR)
				{
					continue;
				}
				// Bytes taken by earlier passes stay in the file; a failure does not roll them
				// back.
				return false;
			}
			Source += Written;
			BytesToWrite -= Written;
		}
		return true;
	}

	// write() hands every byte to the system at once, so only a full flush has work: fsync reports a write the
	// file system deferred.
	bool Flush(const bool bFullFlush) override { return !bFullFlush || ::fsync(Descriptor) == 0; }

private:
	int Descriptor;
};

// Has no data members, so one instance can serve all callers.
class FHostPlatformFile final : public IPlatformFile
{
public:
	const TCHAR* GetName() const override { return TEXT("LinuxPlatformFile"); }

	bool FileExists(const TCHAR* Filename) override
	{
		// The error_code overloads report failure by value instead of throwing, so a path that
		// cannot be examined just counts as not being a file.
		std::error_code Error;
		return fs::is_regular_file(ToPath(Filename), Error);
	}

	int64 FileSize(const TCHAR* Filename) override
	{
		std::error_code Error;
		const fs::path Path = ToPath(Filename);
		// Directories and missing files both give -1, which keeps them apart from an empty file
		// with size 0.
		if (!fs::is_regular_file(Path, Error))
		{
			return -1;
		}
		const uintmax_t Size = fs::file_size(Path, Error);
		return Error ? -1 : static_cast<int64>(Size);
	}

	bool DeleteFile(const TCHAR* Filename) override
	{
		std::error_code Error;
		const fs::path Path = ToPath(Filename);
		// The type check comes first because fs::remove would also delete an empty directory. For
		// a link to a file, the check looks at the target but remove deletes the link.
		return fs::is_regular_file(Path, Error) && fs::remove(Path, Error);
	}

	bool IsReadOnly(const TCHAR* Filename) override
	{
		std::error_code Error;
		const fs::file_status Status = fs::status(ToPath(Filename), Error);
		// Only the owner's write bit decides, whichever user the process runs as. A missing file
		// is not read-only.
		return !Error && fs::exists(Status) && (Status.permissions() & fs::perms::owner_write) == fs::perms::none;
	}

	bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override
	{
		std::error_code Error;
		// Read-only takes the write bit from everyone, but lifting it gives the bit back to the
		// owner alone: 0666 becomes 0444 and then 0644.
		const fs::perms Write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
		fs::permissions(ToPath(Filename), bNewReadOnlyValue ? Write : fs::perms::owner_write,
						bNewReadOnlyValue ? fs::perm_options::remove : fs::perm_options::add, Error);
		return !Error;
	}

	bool MoveFile(const TCHAR* To, const TCHAR* From) override
	{
		std::error_code Error;
		// rename replaces an existing target file.
		fs::rename(ToPath(From), ToPath(To), Error);
		if (!Error)
		{
			return true;
		}
		// rename cannot cross file systems: copy, then remove the source only once the copy is complete.
		if (!CopyFile(To, From))
		{
			return false;
		}
		return fs::remove(ToPath(From), Error);
	}

	bool CopyFile(const TCHAR* To, const TCHAR* From) override
	{
		std::error_code Error;
		if (!fs::is_regular_file(ToPath(From), Error))
		{
			return false;
		}
		return fs::copy_file(ToPath(From), ToPath(To), fs::copy_options::overwrite_existing, Error) && !Error;
	}

	FDateTime GetTimeStamp(const TCHAR* Filename) override
	{
		struct stat Info;
		if (::stat(ToPath(Filename).c_str(), &Info) != 0)
		{
			return FDateTime::MinValue();
		}
		// A timespan tick is 100 ns, so the nanoseconds are divided by 100: half a second,
		// 500000000 ns, adds 5000000 ticks.
		return FDateTime::FromUnixTimestamp(Info.st_mtim.tv_sec) + FTimespan(Info.st_mtim.tv_nsec / 100);
	}

	FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override
	{
		FFileStatData Data;
		struct stat Info;
		// stat follows links, so the data describes the target. If it fails, Data goes back as it
		// was constructed.
		if (::stat(ToPath(FilenameOrDirectory).c_str(), &Info) == 0)
		{
			Data.bIsValid = true;
			Data.bIsDirectory = S_ISDIR(Info.st_mode);
			Data.bIsReadOnly = (Info.st_mode & S_IWUSR) == 0;
			Data.FileSize = Data.bIsDirectory ? -1 : static_cast<int64>(Info.st_size);
		}
		return Data;
	}

	ESymlinkResult IsSymlink(const TCHAR* Filename) override
	{
		struct stat Info;
		// lstat looks at the link itself where stat would follow it. A missing path is reported as
		// NonSymlink.
		return ::lstat(ToPath(Filename).c_str(), &Info) == 0 && S_ISLNK(Info.st_mode) ? ESymlinkResult::Symlink
																					  : ESymlinkResult::NonSymlink;
	}

	IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
	{
		// O_APPEND puts each write at the current end of the file, while O_TRUNC discards the old
		// content on opening. O_CLOEXEC keeps the descriptor from being inherited by programs the
		// process starts.
		const int Flags = (bAllowRead ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC | (bAppend ? O_APPEND : O_TRUNC);
		const int Descriptor = ::open(ToPath(Filename).c_str(), Flags, 0644);
		// The caller owns the returned handle and closes the file by deleting it.
		return Descriptor < 0 ? nullptr : new FHostFileHandle(Descriptor);
	}

	bool DirectoryExists(const TCHAR* Directory) override
	{
		std::error_code Error;
		return fs::is_directory(ToPath(Directory), Error);
	}

	bool CreateDirectory(const TCHAR* Directory) override
	{
		std::error_code Error;
		const fs::path Path = ToPath(Directory);
		fs::create_directory(Path, Error);
		// create_directory returns false for a directory that already exists, so the result comes
		// from looking afterwards: an existing directory counts as success. Missing parents are
		// not created here; CreateDirectoryTree does that.
		return fs::is_directory(Path, Error);
	}

	bool DeleteDirectory(const TCHAR* Directory) override
	{
		std::error_code Error;
		const fs::path Path = ToPath(Directory);
		// remove refuses a directory that still has entries, so only an empty one is deleted.
		return fs::is_directory(Path, Error) && fs::remove(Path, Error);
	}

	bool DeleteDirectoryRecursively(const TCHAR* Directory) override
	{
		std::error_code Error;
		const fs::path Path = ToPath(Directory);
		if (!fs::is_directory(Path, Error))
		{
			return false;
		}
		fs::remove_all(Path, Error);
		// Error is tested before exists runs, because exists overwrites it.
		return !Error && !fs::exists(Path, Error);
	}

	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
	{
		std::error_code Error;
		fs::directory_iterator It(ToPath(Directory), Error);
		if (Error)
		{
			return false;
		}
		// Sorted so every caller sees the same order on every machine.
		std::vector<std::pair<std::string, bool>> Entries;
		// The whole listing is read before the first visit, so a visitor may add or delete entries
		// without disturbing the walk.
		for (const fs::directory_entry& Entry : It)
		{
			Entries.emplace_back(Entry.path().filename().string(), Entry.is_directory(Error));
		}
		std::sort(Entries.begin(), Entries.end());
		for (const auto& [Name, bIsDirectory] : Entries)
		{
			// The name is a temporary that lives only for this call, so a visitor has to copy what
			// it wants to keep. A false from the visitor ends the walk and is passed on, so false
			// can mean either stopped early or not opened.
			if (!Visitor.Visit(JoinEntry(Directory, Name).c_str(), bIsDirectory))
			{
				return false;
			}
		}
		return true;
	}
};
} // namespace

bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
	std::error_code Error;
	const fs::path Path = ToPath(Directory);
	fs::create_directories(Path, Error);
	return fs::is_directory(Path, Error);
}

bool IPlatformFile::IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	FFuncVisitor Adapter(Visitor);
	return IterateDirectory(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	struct FRecurse final : FDirectoryVisitor
	{
		IPlatformFile& File;
		FDirectoryVisitor& Inner;
		FRecurse(IPlatformFile& InFile, FDirectoryVisitor& InInner) : File(InFile), Inner(InInner) {}
		bool Visit(const TCHAR* Name, bool bIsDirectory) override
		{
			// Parents are visited before their contents. Name already carries the directory
			// prefix, so it can be passed on as the next directory to list. A false at any depth
			// travels back up through every level and ends the whole walk.
			return Inner.Visit(Name, bIsDirectory) && (!bIsDirectory || File.IterateDirectory(Name, *this));
		}
	} Recurse(*this, Visitor);
	return IterateDirectory(Directory, Recurse);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	FFuncVisitor Adapter(Visitor);
	return IterateDirectoryRecursively(Directory, Adapter);
}

void IPlatformFile::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	// Matches are appended with the directory prefix; whatever FoundFiles already holds stays. The
	// visitor returns true throughout so that the listing runs to its end.
	IterateDirectory(Directory,
					 [&FoundFiles, FileExtension](const TCHAR* Name, bool bIsDirectory)
					 {
						 if (!bIsDirectory && HasExtension(Name, FileExtension))
						 {
							 FoundFiles.Add(Name);
						 }
						 return true;
					 });
}

void IPlatformFile::FindFilesRecursively(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	IterateDirectoryRecursively(Directory,
								[&FoundFiles, FileExtension](const TCHAR* Name, bool bIsDirectory)
								{
									if (!bIsDirectory && HasExtension(Name, FileExtension))
									{
										FoundFiles.Add(Name);
									}
									return true;
								});
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Manager;
	return Manager;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	static FHostPlatformFile PlatformFile;
	return PlatformFile;
}
