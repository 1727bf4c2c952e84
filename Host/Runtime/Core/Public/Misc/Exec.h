// FExec: an object that runs console text addressed to it. Exec offers the text to Exec_Runtime and then to
// Exec_Editor; each returns true when it handled the text.
#pragma once

#include "HAL/Platform.h"

class FOutputDevice;
class UWorld;

class CORE_API FExec
{
public:
	virtual ~FExec() = default;
	virtual bool Exec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar);

protected:
	virtual bool Exec_Runtime(UWorld* /*InWorld*/, const TCHAR* /*Cmd*/, FOutputDevice& /*Ar*/) { return false; }
	virtual bool Exec_Editor(UWorld* /*InWorld*/, const TCHAR* /*Cmd*/, FOutputDevice& /*Ar*/) { return false; }
};
