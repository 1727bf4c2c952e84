// Writes each log line to standard output in the engine's line layout (FOutputDeviceHelper::FormatLogLine).
#pragma once

#include "Misc/OutputDevice.h"

class CORE_API FOutputDeviceStdOutput : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;
	bool CanBeUsedOnAnyThread() const override { return true; }
};
