// Engine tasks: UE::Tasks::Launch runs a body on a worker and returns a handle to its result. Dropping the handle keeps
// the task running. Waiting on a task that no worker has started yet runs it on the waiting thread, so waits never
// deadlock on a full pool. When the task system is not running (or runs inline for tests), Launch runs the body at once.
#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace UE::Tasks
{
// Foreground workers take High and Normal tasks; background workers take every priority, foreground ones first.
enum class ETaskPriority : int8
{
	High,
	Normal,
	Default = Normal,
	ForegroundCount,
	BackgroundHigh = ForegroundCount,
	BackgroundNormal,
	BackgroundLow,
	Count
};

enum class EExtendedTaskPriority : int8
{
	None,
	Inline // runs the body inside Launch on the calling thread
};

CORE_API const TCHAR* ToString(ETaskPriority Priority);

namespace Private
{
// Type-erased state shared by the scheduler and every handle of one task.
class CORE_API FTaskBase : public std::enable_shared_from_this<FTaskBase>
{
public:
	FTaskBase(const TCHAR* InDebugName, ETaskPriority InPriority) : DebugName(InDebugName), Priority(InPriority) {}
	virtual ~FTaskBase() = default;

	// Runs the body unless another thread claimed it first; returns whether this call ran it.
	bool TryExecute();
	bool IsCompleted() const { return bCompleted.load(std::memory_order_acquire); }
	// Waits until completed or until the timeout in seconds passes (negative: no limit); true when completed.
	bool Wait(double TimeoutSeconds);

	const TCHAR* GetDebugName() const { return DebugName; }
	ETaskPriority GetPriority() const { return Priority; }

protected:
	virtual void ExecuteBody() = 0;

private:
	const TCHAR* DebugName;
	ETaskPriority Priority;
	std::atomic<bool> bClaimed{false};
	std::atomic<bool> bCompleted{false};
	std::mutex Mutex;
	std::condition_variable Done;
};

template <typename ResultType> class TTaskState final : public FTaskBase
{
public:
	template <typename BodyType>
	TTaskState(const TCHAR* InDebugName, ETaskPriority InPriority, BodyType&& InBody)
		: FTaskBase(InDebugName, InPriority), Body(std::forward<BodyType>(InBody))
	{
	}
	ResultType& GetResult() { return *Result; }

private:
	void ExecuteBody() override
	{
		Result.emplace(Body());
		Body = nullptr;
	}
	TUniqueFunction<ResultType()> Body;
	std::optional<ResultType> Result;
};

template <> class TTaskState<void> final : public FTaskBase
{
public:
	template <typename BodyType>
	TTaskState(const TCHAR* InDebugName, ETaskPriority InPriority, BodyType&& InBody)
		: FTaskBase(InDebugName, InPriority), Body(std::forward<BodyType>(InBody))
	{
	}
	void GetResult() {}

private:
	void ExecuteBody() override
	{
		Body();
		Body = nullptr;
	}
	TUniqueFunction<void()> Body;
};

// Queues the task on the workers, or runs it at once when the task system runs inline.
CORE_API void Schedule(const std::shared_ptr<FTaskBase>& Task, EExtendedTaskPriority ExtendedPriority);
} // namespace Private

template <typename ResultType> class TTask
{
public:
	TTask() = default;

	bool IsValid() const { return State != nullptr; }
	bool IsCompleted() const { return !State || State->IsCompleted(); }
	// Blocks until the task has completed; runs it here when no worker has started it yet.
	bool Wait() const { return !State || State->Wait(-1.0); }
	// FTimespan or UE::FTimeout-like: anything with GetTotalSeconds(); false when the time ran out first.
	template <typename TimeoutType> bool Wait(const TimeoutType& Timeout) const
	{
		return !State || State->Wait(Timeout.GetTotalSeconds());
	}
	// Waits for completion, then returns the body's result.
	decltype(auto) GetResult() const
	{
		check(State);
		State->Wait(-1.0);
		return State->GetResult();
	}

private:
	template <typename BodyType> friend auto Launch(const TCHAR*, BodyType&&, ETaskPriority, EExtendedTaskPriority);

	explicit TTask(std::shared_ptr<Private::TTaskState<ResultType>> InState) : State(std::move(InState)) {}
	std::shared_ptr<Private::TTaskState<ResultType>> State;
};

using FTask = TTask<void>;

template <typename BodyType>
auto Launch(const TCHAR* DebugName, BodyType&& Body, ETaskPriority Priority = ETaskPriority::Normal,
			EExtendedTaskPriority ExtendedPriority = EExtendedTaskPriority::None)
{
	using ResultType = std::invoke_result_t<std::decay_t<BodyType>>;
	auto State = std::make_shared<Private::TTaskState<ResultType>>(DebugName, Priority, std::forward<BodyType>(Body));
	Private::Schedule(State, ExtendedPriority);
	return TTask<ResultType>(std::move(State));
}
} // namespace UE::Tasks
