#include "Async/TaskGraphInterfaces.h"
#include "HAL/PlatformMisc.h"
#include "Tasks/Task.h"

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace UE::Tasks
{
const TCHAR* ToString(ETaskPriority Priority)
{
	switch (Priority)
	{
		case ETaskPriority::High:
			return TEXT("High");
		case ETaskPriority::Normal:
			return TEXT("Normal");
		case ETaskPriority::BackgroundHigh:
			return TEXT("BackgroundHigh");
		case ETaskPriority::BackgroundNormal:
			return TEXT("BackgroundNormal");
		case ETaskPriority::BackgroundLow:
			return TEXT("BackgroundLow");
		default:
			return TEXT("Unknown");
	}
}

namespace Private
{
namespace
{
// One FIFO queue per priority. Foreground workers serve the foreground priorities; background workers serve every
// priority, highest first, so normal tasks may run on any worker and background tasks only on background workers.
class FScheduler
{
public:
	static FScheduler& Get()
	{
		static FScheduler Instance;
		return Instance;
	}

	void Start(int32 NumForeground, int32 NumBackground)
	{
		Stop();
		std::lock_guard<std::mutex> Lock(Mutex);
		bStopping = false;
		ForegroundCount = NumForeground < 0 ? 0 : NumForeground;
		BackgroundCount = NumBackground < 0 ? 0 : NumBackground;
		for (int32 Index = 0; Index < ForegroundCount; ++Index)
		{
			Workers.emplace_back([this] { WorkerLoop(false); });
		}
		for (int32 Index = 0; Index < BackgroundCount; ++Index)
		{
			Workers.emplace_back([this] { WorkerLoop(true); });
		}
		bRunning = true;
	}

	void Stop()
	{
		std::vector<std::thread> Joining;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (!bRunning)
			{
				return;
			}
			bStopping = true;
			Joining.swap(Workers);
		}
		ForegroundWorkAvailable.notify_all();
		BackgroundWorkAvailable.notify_all();
		for (std::thread& Worker : Joining)
		{
			Worker.join();
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		bRunning = false;
		ForegroundCount = 0;
		BackgroundCount = 0;
	}

	// One task wakes one waiting worker that may run it: a foreground task one of each pool (a busy foreground pool
	// must not leave it to wait while a background worker idles), a background task one background worker. Workers
	// look at the queues again before they wait, so a task enqueued while every worker is busy is taken next.
	void Enqueue(const std::shared_ptr<FTaskBase>& Task)
	{
		const bool bForegroundTask = Task->GetPriority() < ETaskPriority::ForegroundCount;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Queues[static_cast<int32>(Task->GetPriority())].push_back(Task);
		}
		if (bForegroundTask)
		{
			ForegroundWorkAvailable.notify_one();
		}
		BackgroundWorkAvailable.notify_one();
	}

	bool IsRunning()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return bRunning;
	}
	bool HasWorkerFor(ETaskPriority Priority)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Priority < ETaskPriority::ForegroundCount ? ForegroundCount + BackgroundCount > 0 : BackgroundCount > 0;
	}
	int32 NumForeground()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return ForegroundCount;
	}
	int32 NumBackground()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return BackgroundCount;
	}

	std::atomic<bool> bInline{false};

private:
	~FScheduler() { Stop(); }

	std::shared_ptr<FTaskBase> PopLocked(bool bBackgroundWorker)
	{
		const int32 Last = bBackgroundWorker ? int32(ETaskPriority::Count) : int32(ETaskPriority::ForegroundCount);
		for (int32 Priority = 0; Priority < Last; ++Priority)
		{
			if (!Queues[Priority].empty())
			{
				std::shared_ptr<FTaskBase> Task = std::move(Queues[Priority].front());
				Queues[Priority].pop_front();
				return Task;
			}
		}
		return nullptr;
	}

	void WorkerLoop(bool bBackgroundWorker)
	{
		for (;;)
		{
			std::shared_ptr<FTaskBase> Task;
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				(bBackgroundWorker ? BackgroundWorkAvailable : ForegroundWorkAvailable)
					.wait(Lock, [&] { return (Task = PopLocked(bBackgroundWorker)) != nullptr || bStopping; });
				if (!Task)
				{
					return; // stopping with nothing left that this worker may run
				}
			}
			Task->TryExecute();
		}
	}

	std::mutex Mutex;
	std::condition_variable ForegroundWorkAvailable;
	std::condition_variable BackgroundWorkAvailable;
	std::deque<std::shared_ptr<FTaskBase>> Queues[int32(ETaskPriority::Count)];
	std::vector<std::thread> Workers;
	int32 ForegroundCount = 0;
	int32 BackgroundCount = 0;
	bool bRunning = false;
	bool bStopping = false;
};
} // namespace

bool FTaskBase::TryExecute()
{
	bool bExpected = false;
	if (!bClaimed.compare_exchange_strong(bExpected, true, std::memory_order_acq_rel))
	{
		return false;
	}
	ExecuteBody();
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bCompleted.store(true, std::memory_order_release);
	}
	Done.notify_all();
	return true;
}

bool FTaskBase::Wait(double TimeoutSeconds)
{
	if (IsCompleted())
	{
		return true;
	}
	// Retraction: a task nobody has started runs on the waiting thread.
	if (TryExecute())
	{
		return true;
	}
	std::unique_lock<std::mutex> Lock(Mutex);
	if (TimeoutSeconds < 0.0)
	{
		Done.wait(Lock, [this] { return IsCompleted(); });
		return true;
	}
	return Done.wait_for(Lock, std::chrono::duration<double>(TimeoutSeconds), [this] { return IsCompleted(); });
}

void Schedule(const std::shared_ptr<FTaskBase>& Task, EExtendedTaskPriority ExtendedPriority)
{
	FScheduler& Scheduler = FScheduler::Get();
	if (ExtendedPriority == EExtendedTaskPriority::Inline || Scheduler.bInline.load() ||
		!Scheduler.HasWorkerFor(Task->GetPriority()))
	{
		Task->TryExecute();
		return;
	}
	Scheduler.Enqueue(Task);
}
} // namespace Private
} // namespace UE::Tasks

using UE::Tasks::Private::FScheduler;

FTaskGraphInterface& FTaskGraphInterface::Get()
{
	static FTaskGraphInterface Instance;
	return Instance;
}

void FTaskGraphInterface::Startup(int32 NumForeground, int32 NumBackground)
{
	FScheduler::Get().Start(NumForeground, NumBackground);
}

void FTaskGraphInterface::Startup()
{
	const int32 Foreground = FPlatformMisc::NumberOfWorkerThreadsToSpawn();
	Startup(Foreground, Foreground / 2 > 0 ? Foreground / 2 : 1);
}

void FTaskGraphInterface::Shutdown()
{
	FScheduler::Get().Stop();
}

bool FTaskGraphInterface::IsRunning()
{
	return FScheduler::Get().IsRunning();
}

void FTaskGraphInterface::SetRunInlineForTesting(bool bInline)
{
	FScheduler::Get().bInline.store(bInline);
}

bool FTaskGraphInterface::IsRunningInline()
{
	return FScheduler::Get().bInline.load();
}

int32 FTaskGraphInterface::GetNumWorkerThreads() const
{
	return FScheduler::Get().NumForeground();
}

int32 FTaskGraphInterface::GetNumBackgroundThreads() const
{
	return FScheduler::Get().NumBackground();
}
