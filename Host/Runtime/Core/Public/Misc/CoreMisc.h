// FSelfRegisteringExec: an FExec that is on the process's list of exec handlers from its construction to its
// destruction. StaticExec offers console text to each handler in the order they registered until one handles it;
// the console manager calls it for a line whose first word is no console object. Game thread only.
#pragma once

#include "Misc/Exec.h"

class CORE_API FSelfRegisteringExec : public FExec
{
public:
	FSelfRegisteringExec();
	virtual ~FSelfRegisteringExec() override;
	FSelfRegisteringExec(const FSelfRegisteringExec&) = delete;
	FSelfRegisteringExec& operator=(const FSelfRegisteringExec&) = delete;

	// True when a registered handler ran the text.
	static bool StaticExec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar);
};
