/*
 * Offers a command to the registered handlers in turn until one accepts it. Handlers add
 * themselves on construction and remove themselves on destruction.
 */
#include "Misc/CoreMisc.h"

#include "Containers/Array.h"

namespace
{
TArray<FSelfRegisteringExec*>& GetRegisteredExecs()
{
	static TArray<FSelfRegisteringExec*> Execs;
	return Execs;
}
} // namespace

bool FExec::Exec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar)
{
	return Exec_Runtime(InWorld, Cmd, Ar) || Exec_Editor(InWorld, Cmd, Ar);
}

FSelfRegisteringExec::FSelfRegisteringExec()
{
	GetRegisteredExecs().Add(this);
}

FSelfRegisteringExec::~FSelfRegisteringExec()
{
	GetRegisteredExecs().Remove(this);
}

bool FSelfRegisteringExec::StaticExec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar)
{
	// A copy: a handler may register or unregister others while it runs.
	const TArray<FSelfRegisteringExec*> Execs = GetRegisteredExecs();
	for (FSelfRegisteringExec* Exec : Execs)
	{
		// An earlier handler may have destroyed this one since the copy was made, so the live list
		// is checked before the pointer is used.
		if (GetRegisteredExecs().Contains(Exec) && Exec->Exec(InWorld, Cmd, Ar))
		{
			return true;
		}
	}
	return false;
}
