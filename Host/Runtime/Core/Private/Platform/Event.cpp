/*
 * Implements waitable events on a mutex and a condition variable, and hands them out through the
 * platform layer. Trigger sets a flag under the mutex and wakes waiters, while Wait sleeps until
 * the flag is set or its time runs out. FEventRef takes an event from the pool and gives it back
 * when destroyed.
 */
#include "HAL/Event.h"

#include "HAL/PlatformProcess.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
class FHostEvent final : public FEvent
{
public:
	explicit FHostEvent(bool bInManualReset) : bManualReset(bInManualReset) {}

	void Trigger() override
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bTriggered = true;
		if (bManualReset)
		{
			Condition.notify_all();
		}
		else
		{
			Condition.notify_one();
		}
	}

	void Reset() override
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bTriggered = false;
	}

	bool Wait(uint32 WaitTime, bool /*bIgnoreThreadIdleStats*/) override
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		// Waiting on the flag filters out spurious wakeups and lets a Trigger that came before the
		// Wait still count.
		const auto IsTriggered = [this] { return bTriggered; };
		bool bSignalled;
		// 0xffffffff waits without limit; other values are milliseconds, so 0 just polls the flag.
		if (WaitTime == 0xffffffffu)
		{
			Condition.wait(Lock, IsTriggered);
			bSignalled = true;
		}
		else
		{
			bSignalled = Condition.wait_for(Lock, std::chrono::milliseconds(WaitTime), IsTriggered);
		}
		// An auto-reset event lets exactly one waiter through per trigger.
		if (bSignalled && !bManualReset)
		{
			bTriggered = false;
		}
		return bSignalled;
	}

	bool IsManualReset() const override { return bManualReset; }

private:
	const bool bManualReset;
	bool bTriggered = false;
	std::mutex Mutex;
	std::condition_variable Condition;
};
} // namespace

FEvent* FPlatformProcess::CreateSynchEvent(bool bIsManualReset)
{
	return new FHostEvent(bIsManualReset);
}

FEventRef::FEventRef(EEventMode Mode) : Event(FPlatformProcess::GetSynchEventFromPool(Mode == EEventMode::ManualReset)) {}

FEventRef::~FEventRef()
{
	FPlatformProcess::ReturnSynchEventToPool(Event);
}
