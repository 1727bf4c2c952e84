// FPlatformApplicationMisc: the platform application's clipboard. The host has no desktop, so the clipboard lives in
// the process: what one part of the program copies, another pastes; it starts empty. Any thread.
#pragma once

#include "CoreMinimal.h"

struct APPLICATIONCORE_API FPlatformApplicationMisc
{
	static void ClipboardCopy(const TCHAR* Str);
	// The clipboard's text; empty when nothing was copied.
	static void ClipboardPaste(FString& Dest);
};
