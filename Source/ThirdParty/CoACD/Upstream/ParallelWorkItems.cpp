/*
 * Runs a batch of indexed work items either inline on the calling thread or through the host's
 * parallel-for callback. The batch entry point picks the path, fills one job record on its own
 * stack and passes the host a work function that gets the job back through an opaque pointer.
 * Threads meet only in that record: atomics carry cancellation and the lowest failing index, while
 * an item writes just its own slot of the two vectors. Once the callback returns, coverage is
 * checked first, then cancellation, then failures.
 */
#include "ParallelWorkItems.h"

#include "RunContext.h"

#include <stdexcept>

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace tw_coacd
{
namespace
{
// Rounding mode, flush-to-zero, denormals-are-zero and the exception masks of MXCSR; the low six bits are status flags.
constexpr uint32_t FloatControlMask = 0xFFC0;

uint32_t ReadFloatControl()
{
#if defined(__x86_64__) || defined(_M_X64)
	return _mm_getcsr();
#else
	// Other processors: the default floating-point environment is assumed on every thread; nothing is carried.
	return 0;
#endif
}

void WriteFloatControl(uint32_t Value)
{
#if defined(__x86_64__) || defined(_M_X64)
	_mm_setcsr(Value);
#else
	(void)Value;
#endif
}

// Loads the job's control bits on a helper thread for the duration of one item.
class FScopedFloatControl
{
public:
	explicit FScopedFloatControl(uint32_t JobControl)
	{
		const uint32_t Current = ReadFloatControl();
		if ((Current & FloatControlMask) != (JobControl & FloatControlMask))
		{
			Saved = Current;
			bChanged = true;
			// Masking also starts the item with clear status flags; the destructor puts back the
			// thread's whole register.
			WriteFloatControl(JobControl & FloatControlMask);
		}
	}
	~FScopedFloatControl()
	{
		if (bChanged)
		{
			WriteFloatControl(Saved);
		}
	}
	FScopedFloatControl(const FScopedFloatControl&) = delete;
	FScopedFloatControl& operator=(const FScopedFloatControl&) = delete;

private:
	uint32_t Saved = 0;
	bool bChanged = false;
};
} // namespace

void ParallelJob::RecordFailure(int32_t Index, std::exception_ptr Failure)
{
	Failures[Index] = std::move(Failure);
	int32_t Lowest = LowestFailure.load();
	// A failed exchange reloads Lowest, so the loop ends once a lower index is stored. Items 5 and
	// 3 failing together leave 3 in either order.
	while (Index < Lowest && !LowestFailure.compare_exchange_weak(Lowest, Index))
	{
	}
}

void RunWorkItem(void* JobPointer, int32_t Index)
{
	ParallelJob& Job = *static_cast<ParallelJob*>(JobPointer);
	if (Index < 0 || Index >= Job.Count)
	{
		return;
	}
	// Marked before the early return below, so a skipped item still counts as delivered by the
	// host.
	Job.Ran[Index] = 1;
	// Only items above a known failure are skipped. Lower ones must still run, since one of them
	// may fail and become the reported failure.
	if (Job.bCancelled.load() || (!Job.bCollectFailures && Job.LowestFailure.load() < Index))
	{
		return;
	}
	const FScopedFloatControl FloatControl(Job.FloatControl);
	RunContext Worker;
	Worker.Callbacks = Job.HostCallbacks;
	Worker.bWorker = true;
	const FScopedRunContext Scope(Worker);
	try
	{
		CheckCancel();
		Job.Body(Job.Closure, Index);
	}
	catch (const Cancelled&)
	{
		Job.bCancelled.store(true);
	}
	catch (...)
	{
		Job.RecordFailure(Index, std::current_exception());
	}
}

void RunWorkItems(int32_t Count, WorkItemBody Body, void* Closure, bool bCollectFailures,
				  std::vector<std::exception_ptr>* OutFailures)
{
	RunContext* Context = GetCurrentRunContext();
	if (Context != nullptr && !Context->bWorker)
	{
		++Context->ParallelRegions;
	}
	if (OutFailures != nullptr)
	{
		OutFailures->assign(Count > 0 ? static_cast<size_t>(Count) : 0, nullptr);
	}
	if (Count <= 0)
	{
		return;
	}

	// A worker context never fans out, so a batch started inside an item runs inline on that
	// thread.
	const bool bFanOut = Context != nullptr && !Context->bWorker && Context->Parallel != nullptr &&
						 Context->Parallel->ParallelFor != nullptr && Context->Concurrency > 1 && Count > 1;
	if (!bFanOut)
	{
		for (int32_t Index = 0; Index < Count; ++Index)
		{
			PollCancel();
			if (!bCollectFailures)
			{
				// Items run in ascending order here, so the first exception to escape is already
				// that of the lowest failing item.
				Body(Closure, Index);
				continue;
			}
			try
			{
				Body(Closure, Index);
			}
			catch (const Cancelled&)
			{
				throw;
			}
			catch (...)
			{
				(*OutFailures)[Index] = std::current_exception();
			}
		}
		return;
	}

	ParallelJob Job;
	Job.Body = Body;
	Job.Closure = Closure;
	Job.HostCallbacks = Context->Callbacks;
	Job.FloatControl = ReadFloatControl();
	Job.bCollectFailures = bCollectFailures;
	Job.Count = Count;
	Job.Failures.assign(static_cast<size_t>(Count), nullptr);
	Job.Ran.assign(static_cast<size_t>(Count), 0);
	CheckCancel();
	Context->Parallel->ParallelFor(Context->Parallel->User, static_cast<uint32>(Count), &RunWorkItem, &Job);
	for (const uint8_t bRan : Job.Ran)
	{
		if (bRan == 0)
		{
			throw std::logic_error("The parallel-for callback returned before running every work item.");
		}
	}
	if (Job.bCancelled.load())
	{
		throw Cancelled();
	}
	if (bCollectFailures)
	{
		*OutFailures = std::move(Job.Failures);
		return;
	}
	const int32_t Lowest = Job.LowestFailure.load();
	if (Lowest != 2147483647)
	{
		std::rethrow_exception(Job.Failures[Lowest]);
	}
}
} // namespace tw_coacd
