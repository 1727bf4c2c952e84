// Saving packages. A package file is a JSON document:
//   {"Format": 1, "Package": "/Game/Rock", "Bulk": "Rock.ubulk" (when any),
//    "Objects": [{"Name", "Class", "Outer", "Flags", "Properties", "Native"}...], "MetaData": {path: {key: value}}}
// Objects are listed outers first; properties hold only values that differ from the class defaults, so a field
// missing from the file keeps its default when loaded.
//
// Both files are written to temporary files in the package's folder, flushed to disk and checked, then renamed
// over the old ones one right after the other while the folder is locked, so a save that fails (a full disk, a
// file-size limit) or is killed while writing leaves the previous package as it was, and two saves of one package
// never mix their files. A save over the file a package was loaded from refuses when that file changed since (another
// process saved it meanwhile), so that neither save loses the other's work without a word. Temporaries that killed
// saves left behind are removed by the next save into their folder.
#include "ObjectDocumentArchive.h"
#include "PackageFileStamp.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Misc/PackageName.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogSavePackage, Log, All);

namespace
{
constexpr EObjectFlags SavedFlags = RF_Public | RF_Standalone | RF_Transactional;

int32 Depth(const UObject* Object)
{
	int32 D = 0;
	for (const UObject* O = Object; O; O = O->GetOuter())
		++D;
	return D;
}

// Creates the missing folders of Path one by one and remembers them; unless kept, they are removed again (deepest
// first, as long as they are empty) when this goes away.
class FCreatedFolders
{
public:
	FCreatedFolders() = default;
	FCreatedFolders(const FCreatedFolders&) = delete;
	FCreatedFolders& operator=(const FCreatedFolders&) = delete;
	~FCreatedFolders()
	{
		std::error_code Ec;
		for (auto It = Created.rbegin(); It != Created.rend(); ++It)
			std::filesystem::remove(*It, Ec);
	}
	void Keep() { Created.clear(); }

	bool Create(const std::filesystem::path& Folder, std::string& OutError)
	{
		std::vector<std::filesystem::path> Missing;
		std::error_code Ec;
		for (std::filesystem::path P = Folder; !P.empty() && !std::filesystem::exists(P, Ec); P = P.parent_path())
		{
			Missing.push_back(P);
			if (P == P.parent_path())
				break;
		}
		for (auto It = Missing.rbegin(); It != Missing.rend(); ++It)
		{
			if (!std::filesystem::create_directory(*It, Ec) && Ec)
			{
				OutError = "cannot create folder '" + It->string() + "': " + Ec.message();
				return false;
			}
			Created.push_back(*It);
		}
		return true;
	}

private:
	std::vector<std::filesystem::path> Created;
};

std::string ErrnoText()
{
	return std::strerror(errno);
}

// A file written beside its destination under a unique temporary name; removed unless committed.
class FTemporaryFile
{
public:
	explicit FTemporaryFile(const std::filesystem::path& InDestination) : Destination(InDestination) {}
	~FTemporaryFile()
	{
		if (!Path.empty())
			::unlink(Path.c_str());
	}

	// Writes every byte, flushes the file to disk and closes it; false with the reason on any failure.
	bool Write(const void* Data, size_t Size, std::string& OutError)
	{
		static std::atomic<uint32> Counter{0};
		Path = Destination.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(Counter++);
		const int Descriptor = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
		if (Descriptor < 0)
		{
			OutError = "cannot create '" + Path + "': " + ErrnoText();
			Path.clear();
			return false;
		}
		const char* Bytes = static_cast<const char*>(Data);
		size_t Written = 0;
		bool bOk = true;
		while (bOk && Written < Size)
		{
			const ssize_t Count = ::write(Descriptor, Bytes + Written, Size - Written);
			if (Count < 0 && errno == EINTR)
				continue;
			bOk = Count > 0;
			Written += bOk ? size_t(Count) : 0;
		}
		if (!bOk)
			OutError = "cannot write '" + Path + "': " + ErrnoText();
		else if (::fsync(Descriptor) != 0)
		{
			OutError = "cannot flush '" + Path + "': " + ErrnoText();
			bOk = false;
		}
		if (::close(Descriptor) != 0 && bOk)
		{
			OutError = "cannot close '" + Path + "': " + ErrnoText();
			bOk = false;
		}
		return bOk;
	}

	bool Commit(std::string& OutError)
	{
		if (::rename(Path.c_str(), Destination.c_str()) != 0)
		{
			OutError = "cannot replace '" + Destination.string() + "': " + ErrnoText();
			return false;
		}
		Path.clear();
		return true;
	}

private:
	std::filesystem::path Destination;
	std::string Path;
};

// An exclusive lock on a folder for as long as it lives: saves into one folder from any thread or process take
// turns renaming their files.
class FFolderLock
{
public:
	explicit FFolderLock(const std::filesystem::path& Folder)
		: Descriptor(::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
	{
		if (Descriptor >= 0)
			while (::flock(Descriptor, LOCK_EX) != 0 && errno == EINTR)
			{
			}
	}
	~FFolderLock()
	{
		if (Descriptor >= 0)
			::close(Descriptor);
	}
	FFolderLock(const FFolderLock&) = delete;
	FFolderLock& operator=(const FFolderLock&) = delete;

private:
	int Descriptor;
};

// The process id in a temporary's name "<file>.tmp<pid>_<n>" or "<file>.old<pid>", or 0 for any other name.
long TemporaryOwner(const std::string& Name)
{
	for (const char* Marker : {".tmp", ".old"})
	{
		const size_t At = Name.rfind(Marker);
		if (At == std::string::npos || At == 0)
			continue;
		size_t Index = At + 4;
		const size_t Digits = Index;
		while (Index < Name.size() && std::isdigit(static_cast<unsigned char>(Name[Index])))
			++Index;
		if (Index == Digits || Index - Digits > 9)
			continue;
		const long Pid = std::stol(Name.substr(Digits, Index - Digits));
		if (Marker[1] == 'o' && Index == Name.size())
			return Pid;
		if (Marker[1] == 't' && Index < Name.size() && Name[Index] == '_')
		{
			size_t End = Index + 1;
			while (End < Name.size() && std::isdigit(static_cast<unsigned char>(Name[End])))
				++End;
			if (End > Index + 1 && End == Name.size())
				return Pid;
		}
	}
	return 0;
}

// Removes, once per folder and process, the temporaries of saves whose process no longer runs. The caller holds the
// folder's lock, so no save of another process is renaming in the folder meanwhile.
void RemoveStaleTemporaries(const std::filesystem::path& Folder)
{
	static std::mutex Mutex;
	static std::set<std::string> Cleaned;
	{
		const std::lock_guard<std::mutex> Guard(Mutex);
		if (!Cleaned.insert(Folder.string()).second)
			return;
	}
	std::error_code Ec;
	for (std::filesystem::directory_iterator It(Folder.empty() ? "." : Folder, Ec), End; !Ec && It != End; It.increment(Ec))
	{
		const std::string Name = It->path().filename().string();
		const long Pid = TemporaryOwner(Name);
		if (Pid <= 0 || Pid == long(::getpid()) || !It->is_regular_file(Ec))
			continue;
		if (::kill(pid_t(Pid), 0) != 0 && errno == ESRCH && ::unlink(It->path().c_str()) == 0)
			UE_LOG(LogSavePackage, Display, TEXT("Removed '%s', left by a save of process %ld that did not finish"),
				   It->path().c_str(), Pid);
	}
}

// The stamp of the package file this process wrote last, per path: saves of one package from several threads of this
// process follow each other and must not take the other's file for a stranger's. Guarded by the folder's lock and this
// mutex.
class FWrittenStamps
{
public:
	bool WasWrittenHere(const std::string& Path, const std::string& Stamp)
	{
		const std::lock_guard<std::mutex> Guard(Mutex);
		const auto It = Stamps.find(Path);
		return It != Stamps.end() && It->second == Stamp;
	}
	void Record(const std::string& Path, const std::string& Stamp)
	{
		const std::lock_guard<std::mutex> Guard(Mutex);
		Stamps[Path] = Stamp;
	}
	static FWrittenStamps& Get()
	{
		static FWrittenStamps Instance;
		return Instance;
	}

private:
	std::mutex Mutex;
	std::map<std::string, std::string> Stamps;
};

bool SyncFolder(const std::filesystem::path& Folder)
{
	const int Descriptor = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (Descriptor < 0)
		return false;
	const bool bOk = ::fsync(Descriptor) == 0;
	::close(Descriptor);
	return bOk;
}
} // namespace

class FPackageSaver
{
public:
	static bool Save(UPackage* Package, const TCHAR* Filename, const FSavePackageArgs& Args)
	{
		UE::PropertyDocument::FBulkBytes Bulk;
		std::string Error;
		nlohmann::json Doc = Describe(Package, Bulk, Error);
		if (!Error.empty())
			return Refuse(Filename, Args, Error);
		const std::filesystem::path Path(Filename);
		std::filesystem::path BulkPath = Path;
		BulkPath.replace_extension(FPackageName::GetBulkDataExtension());
		if (!Bulk.empty())
			Doc["Bulk"] = BulkPath.filename().string();
		// Only a save over the file the package was read from (or last written to) knows what that file should be.
		const bool bSameFile =
			!Package->LoadedPath.IsEmpty() &&
			std::filesystem::path(std::string(*Package->LoadedPath)).lexically_normal() == Path.lexically_normal();
		std::string Stamp = bSameFile ? std::string(*Package->FileStamp) : std::string();
		if (!Write(Path, BulkPath, Doc.dump(1, '\t') + "\n", Bulk, Stamp, Error))
			return Refuse(Filename, Args, Error);
		Package->SetDirtyFlag(false);
		Package->LoadedPath = Filename;
		Package->FileStamp = FString(Stamp.c_str());
		return true;
	}

private:
	static bool Refuse(const TCHAR* Filename, const FSavePackageArgs& Args, const std::string& Error)
	{
		const FString Message = FString::Printf(TEXT("Error saving '%s': %s"), Filename, Error.c_str());
		UE_LOG(LogSavePackage, Error, TEXT("%s"), *Message);
		if (Args.Error)
			Args.Error->Log(Message);
		return false;
	}

	// OutError: why an object could not be written (its archive reported an error); the document is then incomplete.
	static nlohmann::json Describe(UPackage* Package, UE::PropertyDocument::FBulkBytes& OutBulk, std::string& OutError)
	{
		nlohmann::json Doc;
		Doc["Format"] = 1;
		Doc["Package"] = std::string(*Package->GetName());
		TArray<UObject*> Inner;
		GetObjectsWithOuter(Package, Inner, true);
		std::stable_sort(Inner.GetData(), Inner.GetData() + Inner.Num(),
						 [](UObject* A, UObject* B) { return Depth(A) < Depth(B); });
		nlohmann::json Objects = nlohmann::json::array();
		for (UObject* Object : Inner)
		{
			if (Object->HasAnyFlags(RF_Transient) || Object->IsA(UMetaData::StaticClass()) || !IsValid(Object))
				continue;
			nlohmann::json Entry;
			Entry["Name"] = std::string(*Object->GetName());
			Entry["Class"] = std::string(*Object->GetClass()->GetPathName());
			Entry["Outer"] = Object->GetOuter() == Package ? std::string() : std::string(*Object->GetOuter()->GetPathName());
			Entry["Flags"] = uint32(Object->GetFlags() & SavedFlags);
			FObjectDocumentArchive Ar(Entry, false, true, false, &OutBulk);
			Object->Serialize(Ar);
			Ar.Finish();
			if (Ar.IsError() && OutError.empty())
				OutError = "'" + std::string(*Object->GetPathName()) + "' could not be written; the file was left as it is";
			Objects.push_back(std::move(Entry));
		}
		Doc["Objects"] = std::move(Objects);
		if (Package->MetaData)
		{
			nlohmann::json Meta = nlohmann::json::object();
			for (const auto& Pair : Package->MetaData->ObjectMetaDataMap)
				for (const auto& KV : Pair.Value)
					Meta[std::string(*Pair.Key)][std::string(*KV.Key.ToString())] = std::string(*KV.Value);
			Doc["MetaData"] = std::move(Meta);
		}
		return Doc;
	}

	// Replaces the package file (and its bulk file, or removes a bulk file the package no longer has). InOutStamp: the
	// stamp the package file must still have (empty: any), then the stamp of the file written.
	static bool Write(const std::filesystem::path& Path, const std::filesystem::path& BulkPath, const std::string& Text,
					  const UE::PropertyDocument::FBulkBytes& Bulk, std::string& InOutStamp, std::string& OutError)
	{
		const std::filesystem::path Folder = Path.parent_path();
		FCreatedFolders Folders;
		if (!Folder.empty() && !Folders.Create(Folder, OutError))
			return false;
		FTemporaryFile PackageFile(Path);
		FTemporaryFile BulkFile(BulkPath);
		if (!PackageFile.Write(Text.data(), Text.size(), OutError) ||
			(!Bulk.empty() && !BulkFile.Write(Bulk.data(), Bulk.size(), OutError)))
			return false;
		const FFolderLock Lock(Folder);
		RemoveStaleTemporaries(Folder);
		const std::string OnDisk = PackageFileStamp::Read(Path.string());
		if (!InOutStamp.empty() && OnDisk != InOutStamp && !FWrittenStamps::Get().WasWrittenHere(Path.string(), OnDisk))
		{
			OutError = "'" + Path.string() +
					   "' changed on disk since this package was loaded (another save replaced it); it was left as it is";
			return false;
		}
		std::error_code Ec;
		// The old bulk file stays reachable under a second name until the new package file is in place, so a
		// failed rename of the package file can put it back.
		const std::string Backup = BulkPath.string() + ".old" + std::to_string(::getpid());
		const bool bBackedUp = !Bulk.empty() && ::link(BulkPath.c_str(), Backup.c_str()) == 0;
		if (!Bulk.empty() && !BulkFile.Commit(OutError))
		{
			if (bBackedUp)
				::unlink(Backup.c_str());
			return false;
		}
		if (!PackageFile.Commit(OutError))
		{
			if (bBackedUp)
				::rename(Backup.c_str(), BulkPath.c_str());
			else if (!Bulk.empty())
				::unlink(BulkPath.c_str());
			return false;
		}
		if (bBackedUp)
			::unlink(Backup.c_str());
		if (Bulk.empty())
			std::filesystem::remove(BulkPath, Ec);
		SyncFolder(Folder);
		Folders.Keep();
		InOutStamp = PackageFileStamp::Read(Path.string());
		FWrittenStamps::Get().Record(Path.string(), InOutStamp);
		return true;
	}
};

bool UPackage::SavePackage(UPackage* InOuter, UObject* Asset, const TCHAR* Filename, const FSavePackageArgs& SaveArgs)
{
	(void)Asset;
	check(InOuter && Filename);
	return FPackageSaver::Save(InOuter, Filename, SaveArgs);
}
