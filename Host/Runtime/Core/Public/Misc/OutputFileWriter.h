// Writing an output file (a picture, a report, an exported scene) without replacing anything that is not one: the
// bytes go to a new temporary file in the target's folder, which is renamed over the target only when nothing or a
// regular file stands there. A folder, a symbolic link, a FIFO, a device node or a socket at the target is refused and
// left as it was. A host facility: FFileHelper's saves, the screenshot writers and the FBX writer all go through it.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

struct CORE_API FOutputFileWriter
{
	// True when Filename may receive an output: nothing stands there, or a regular file does (the name itself, not a
	// link to one). Otherwise false with the reason, as "'<file>' is a FIFO; an output replaces only a regular file".
	[[nodiscard]] static bool CheckTarget(const FString& Filename, FString& OutError);

	// Writes Size bytes of Data (may be null when Size is 0) to Filename through a temporary file in its folder, which
	// must exist. False with the reason when the target is refused or a write fails; the target is then unchanged and
	// no temporary file is left. The new file has mode 0644.
	[[nodiscard]] static bool Write(const FString& Filename, const void* Data, int64 Size, FString& OutError);

	// Appends Size bytes of Data to Filename, creating it (mode 0644) when nothing stands there. False with the reason
	// when something other than a regular file stands there or the write fails.
	[[nodiscard]] static bool Append(const FString& Filename, const void* Data, int64 Size, FString& OutError);

	// Creates a file of Bytes bytes in Folder (which must exist) and removes it again: false with the reason when the
	// folder does not take a new file of that size (not a folder, no permission, the disk is full).
	[[nodiscard]] static bool ProbeFolder(const FString& Folder, int64 Bytes, FString& OutError);
};
