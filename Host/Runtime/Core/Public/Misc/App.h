// Facts about the running application that the engine loop sets up and everything else reads.
#pragma once

#include "Containers/UnrealString.h"

class CORE_API FApp
{
public:
	// The project's name; empty until the engine loop sets it.
	static const TCHAR* GetProjectName();
	static void SetProjectName(const TCHAR* InProjectName);

	// True when no user is there to answer dialogs: -unattended on the command line (read once) or set by the host.
	static bool IsUnattended();
	static void SetUnattended(bool bInUnattended);

	// True when this process can ever draw: not a commandlet unless commandlet rendering is allowed, not a dedicated
	// server, and no -nullrhi on the command line (read once).
	static bool CanEverRender();

	// The host runs the editor, never a packaged game.
	static bool IsGame() { return false; }

	// The engine loop's clock: the time of the current frame and the length of the last one, in seconds.
	static double GetCurrentTime();
	static void SetCurrentTime(double Seconds);
	static double GetDeltaTime();
	static void SetDeltaTime(double Seconds);

	// Forgets what was read from the command line, so a test can change it and have it read again.
	static void ResetCommandLineCachesForTesting();
};
