// Writing an output file (a results CSV, a screenshot) without replacing anything that is not one: the bytes go to a
// new temporary file in the target's folder, which is renamed over the target only when nothing or a regular file
// stands there. A folder, a symbolic link or any other kind of entry (a FIFO, a device node, a socket) at the target
// is refused and left as it was, so a save never destroys the last good file. Built on the engine's platform file.
#pragma once

#include "CoreMinimal.h"

struct FTWOutputFileWriter
{
	// True when Filename may receive an output: nothing stands there, or a regular file does (the name itself, not a
	// link to one). Otherwise false with the reason, as "'<file>' is a symbolic link; an output replaces only a
	// regular file".
	[[nodiscard]] static bool CheckTarget(const FString& Filename, FString& OutError);

	// Writes Bytes to Filename through a temporary file in its folder, which must exist. False with the reason when
	// the target is refused or a write fails; the target is then unchanged and no temporary file is left.
	[[nodiscard]] static bool Write(const FString& Filename, TArrayView64<const uint8> Bytes, FString& OutError);

	// Write with Text encoded as UTF-8 without a byte order mark.
	[[nodiscard]] static bool WriteUtf8(const FString& Filename, const FString& Text, FString& OutError);

	// Creates a file of Bytes bytes in Folder (which must exist) and removes it again: false with the reason when
	// the folder does not take a new file of that size (not a folder, no permission, the disk is full).
	[[nodiscard]] static bool ProbeFolder(const FString& Folder, int64 Bytes, FString& OutError);
};
