// The global log device: hands every line to each registered device. Thread-safe: lines from any thread reach
// the devices one at a time, in the order they were logged.
#pragma once

#include "Misc/OutputDevice.h"

#include <mutex>
#include <vector>

class CORE_API FOutputDeviceRedirector final : public FOutputDevice
{
public:
	// The process's redirector (GLog). Never null.
	static FOutputDeviceRedirector* Get();

	// Devices are not owned; each must stay valid until removed. Adding one twice has no effect.
	void AddOutputDevice(FOutputDevice* OutputDevice);
	void RemoveOutputDevice(FOutputDevice* OutputDevice);
	bool IsRedirectingTo(FOutputDevice* OutputDevice) const;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;
	// Flushes, tears every device down and removes them all.
	void TearDown() override;
	bool CanBeUsedOnAnyThread() const override { return true; }
	bool CanBeUsedOnMultipleThreads() const override { return true; }

private:
	FOutputDeviceRedirector() = default;
	friend struct FOutputDeviceRedirectorAccess;

	mutable std::recursive_mutex Mutex;
	std::vector<FOutputDevice*> OutputDevices;
};
