/*
 * Carries the import and export calls from a file name to a scene and back. On import, Initialize
 * looks at the first bytes and the name to settle the file kind and keeps it in mFileKind; Import
 * then loads the whole file into memory and hands it to FbxAssimpReader with that kind. On export,
 * Initialize stores the name, and Export lets FbxBinaryWriter build the bytes in memory before the
 * target on disk is touched. Both classes clear mStatus when a call starts and leave the reason
 * there when it returns false.
 */
#include "FbxAssimpReader.h"
#include "FbxBinaryWriter.h"
#include "FbxFileCheck.h"

#include "fbxsdk.h"
#include "Misc/OutputFileWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Largest file the importer reads [bytes].
constexpr std::streamoff MaxFileBytes = std::streamoff(1) << 31;

// OutBytes counts only when this returns true: it is already resized by the time a read can fail.
bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& OutBytes, FbxStatus& OutStatus)
{
	// Only a regular file has a size to read: a folder reports a huge one and a FIFO blocks the open.
	std::error_code Ec;
	// The error_code overload reports a failure without throwing. A missing file does not pass
	// exists() below, so it goes on to the open and is reported there as not found.
	const std::filesystem::file_status Status = std::filesystem::status(FileName, Ec);
	if (std::filesystem::exists(Status) && !std::filesystem::is_regular_file(Status))
	{
		OutStatus.SetCode(FbxStatus::eFailure, ("Not a regular file: " + FileName).c_str());
		return false;
	}
	// Opening at the end makes tellg() below return the file size.
	std::ifstream File(FileName, std::ios::binary | std::ios::ate);
	if (!File)
	{
		OutStatus.SetCode(FbxStatus::eFailure, ("File not found: " + FileName).c_str());
		return false;
	}
	const std::streamoff Size = File.tellg();
	// tellg() gives -1 on failure, hence the test for negative sizes. The limit itself is
	// accepted: 2147483648 bytes pass, one more is refused. Checking before the resize bounds the
	// allocation.
	if (Size < 0 || Size > MaxFileBytes)
	{
		OutStatus.SetCode(FbxStatus::eInsufficientMemory, ("File is too large to read: " + FileName).c_str());
		return false;
	}
	OutBytes.resize(static_cast<size_t>(Size));
	File.seekg(0);
	// An empty file skips the read and succeeds with an empty buffer. A short read puts the stream
	// in a failed state and ends in the error below.
	if (Size > 0 && !File.read(reinterpret_cast<char*>(OutBytes.data()), Size))
	{
		OutStatus.SetCode(FbxStatus::eFailure, ("File could not be read: " + FileName).c_str());
		return false;
	}
	return true;
}

// Writes Bytes through a temporary file renamed over FileName, so that a failed write leaves whatever was there
// before, and only a regular file is replaced.
bool WriteFileAtomically(const std::string& FileName, const std::string& Bytes, FbxStatus& OutStatus)
{
	FString Error;
	const FString Target(FileName.c_str());
	if (!FOutputFileWriter::CheckTarget(Target, Error))
	{
		OutStatus.SetCode(FbxStatus::eFailure, ("Cannot write file: " + std::string(*Error)).c_str());
		return false;
	}
	if (!FOutputFileWriter::Write(Target, Bytes.data(), static_cast<int64>(Bytes.size()), Error))
	{
		OutStatus.SetCode(FbxStatus::eFailure, ("Cannot write file: " + FileName).c_str());
		return false;
	}
	return true;
}
} // namespace

FbxImporter* FbxImporter::Create(FbxManager* pManager, const char* pName)
{
	return pManager ? pManager->CreateOwned<FbxImporter>(pName) : nullptr;
}

bool FbxImporter::Initialize(const char* pFileName, int pFileFormat, FbxIOSettings*)
{
	mStatus.Clear();
	// Forgetting the earlier kind first means that a failed second Initialize also makes Import
	// refuse to run.
	mFileKind = -1;
	if (pFileFormat != -1)
	{
		mStatus.SetCode(FbxStatus::eInvalidParameter, "Unsupported file format: only -1 (detect) is accepted");
		return false;
	}
	mFileName = pFileName ? pFileName : "";
	std::ifstream File(mFileName, std::ios::binary);
	if (mFileName.empty() || !File)
	{
		mStatus.SetCode(FbxStatus::eFailure, ("File not found: " + mFileName).c_str());
		return false;
	}
	uint8_t Signature[23] = {};
	File.read(reinterpret_cast<char*>(Signature), sizeof(Signature));
	// gcount() is the number of bytes really read, so a file shorter than the buffer is judged by
	// its own bytes and not by the zero padding.
	const EFbxFileKind Kind = FbxFileCheck::DetectKind(mFileName, Signature, static_cast<size_t>(File.gcount()));
	if (Kind == EFbxFileKind::Unknown)
	{
		mStatus.SetCode(FbxStatus::eInvalidFile, ("Unexpected file type: " + mFileName).c_str());
		return false;
	}
	// Unknown (0) was turned away above, so a stored kind is 1 to 3 and -1 stays free to mean "not
	// initialized".
	mFileKind = static_cast<int>(Kind);
	return true;
}

bool FbxImporter::Import(FbxScene* pScene, bool pNonBlocking)
{
	mStatus.Clear();
	if (mFileKind < 0 || !pScene || pNonBlocking)
	{
		mStatus.SetCode(FbxStatus::eInvalidParameter, pNonBlocking ? "Non-blocking import is not supported"
																   : "The importer is not initialized or has no scene");
		return false;
	}
	std::vector<uint8_t> Bytes;
	// The && keeps the reader from running on a failed load; either step writes its own reason
	// into mStatus.
	return ReadWholeFile(mFileName, Bytes, mStatus) &&
		   FbxAssimpReader::ReadScene(*pScene, Bytes.data(), Bytes.size(), static_cast<EFbxFileKind>(mFileKind), mStatus);
}

FbxExporter* FbxExporter::Create(FbxManager* pManager, const char* pName)
{
	return pManager ? pManager->CreateOwned<FbxExporter>(pName) : nullptr;
}

bool FbxExporter::Initialize(const char* pFileName, int pFileFormat, FbxIOSettings*)
{
	mStatus.Clear();
	mFileName = pFileName ? pFileName : "";
	if (pFileFormat != -1)
	{
		mStatus.SetCode(FbxStatus::eInvalidParameter, "Unsupported file format: only -1 (binary FBX 7.4) is accepted");
		return false;
	}
	if (mFileName.empty())
	{
		mStatus.SetCode(FbxStatus::eInvalidParameter, "No file name to export to");
		return false;
	}
	return true;
}

bool FbxExporter::Export(FbxScene* pScene, bool pNonBlocking)
{
	mStatus.Clear();
	if (mFileName.empty() || !pScene || pNonBlocking)
	{
		mStatus.SetCode(FbxStatus::eInvalidParameter, pNonBlocking ? "Non-blocking export is not supported"
																   : "The exporter is not initialized or has no scene");
		return false;
	}
	std::string Bytes;
	std::string Error;
	// A scene that cannot be serialized fails here, before any file is opened, so an existing
	// target keeps its content.
	if (!FbxBinaryWriter::WriteScene(*pScene, Bytes, Error))
	{
		mStatus.SetCode(FbxStatus::eFailure, Error.c_str());
		return false;
	}
	return WriteFileAtomically(mFileName, Bytes, mStatus);
}
