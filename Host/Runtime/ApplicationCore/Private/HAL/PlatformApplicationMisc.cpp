/*
 * Keeps one string for the whole process behind a mutex: copying replaces it, storing null as
 * empty text, and pasting assigns it to Dest.
 */
#include "HAL/PlatformApplicationMisc.h"

#include <mutex>

namespace
{
std::mutex ClipboardMutex;
FString& ClipboardText()
{
	static FString Text;
	return Text;
}
} // namespace

void FPlatformApplicationMisc::ClipboardCopy(const TCHAR* Str)
{
	const std::lock_guard<std::mutex> Lock(ClipboardMutex);
	ClipboardText() = Str ? FString(Str) : FString();
}

void FPlatformApplicationMisc::ClipboardPaste(FString& Dest)
{
	const std::lock_guard<std::mutex> Lock(ClipboardMutex);
	Dest = ClipboardText();
}
