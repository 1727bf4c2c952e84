// Synchronisation events. An auto-reset event releases one waiter per Trigger and resets itself; a manual-reset
// event releases every waiter until Reset.
#pragma once

#include "HAL/Platform.h"

class CORE_API FEvent
{
public:
	virtual ~FEvent() = default;

	virtual void Trigger() = 0;
	virtual void Reset() = 0;
	// Waits up to WaitTime milliseconds (0xffffffff: forever). True when the event was triggered.
	virtual bool Wait(uint32 WaitTime, bool bIgnoreThreadIdleStats = false) = 0;
	bool Wait() { return Wait(0xffffffffu); }
	virtual bool IsManualReset() const = 0;
};

enum class EEventMode
{
	AutoReset,
	ManualReset
};

// Owns a pooled event for its lifetime.
class CORE_API FEventRef
{
public:
	explicit FEventRef(EEventMode Mode = EEventMode::AutoReset);
	~FEventRef();
	FEventRef(const FEventRef&) = delete;
	FEventRef& operator=(const FEventRef&) = delete;

	FEvent* operator->() const { return Event; }
	FEvent& operator*() const { return *Event; }
	FEvent* Get() const { return Event; }

private:
	FEvent* Event;
};
