// The per-thread run context of a solve: the caller's callbacks, the progress window of the component being solved,
// the parallel options and the cancellation poll counter. Every part of the solver reaches it through the calling
// thread's current-context pointer instead of passing it around.
#pragma once

#include "TarnwickCoACDApi.h"

namespace tw_coacd
{
// Thrown by value when ShouldCancel answers nonzero. Deliberately not a std::exception, so that handlers of solver
// failures never swallow it; only the entry points and the parallel-for adapter catch it.
struct Cancelled
{
};

// One per solve on the calling thread, and one per work item on the thread that runs it.
struct RunContext
{
	const tw_coacd::Callbacks* Callbacks = nullptr; // the caller's callbacks, may be null
	int32 PollCount = 0;							// polls made under this context
	double LastProgress = 0.0;						// last fraction handed to Progress
	double WindowBase = 0.0;						// offset of the progress window
	double WindowScale = 1.0;						// width of the progress window
	const ParallelOptions* Parallel = nullptr;		// kept only when Concurrency is above 1, else null
	int32 Concurrency = 1;							// [Limit: 1 .. 256]
	bool bWorker = false;							// set in the contexts of work items: no Progress, Message or fan-out
	int32 ParallelRegions = 0;						// batches of work items started under this context
};

// The calling thread's current context; null when the thread runs no solve. Every counted poll reads it: constinit
// tells the compiler it needs no dynamic initialization, so a read is one TLS access without an accessor call. (The
// module is loaded at run time into a process with little static TLS left, so the default TLS model stays.)
extern constinit thread_local RunContext* GCurrentRunContext;

// The calling thread's current context; null when the thread runs no solve.
RunContext* GetCurrentRunContext();

// Installs a context as the thread's current one for the lifetime of the scope and restores the previous one on every
// way out, normal or by exception. Scopes nest strictly. The context must outlive the scope.
class FScopedRunContext
{
public:
	explicit FScopedRunContext(RunContext& Context);
	~FScopedRunContext();
	FScopedRunContext(const FScopedRunContext&) = delete;
	FScopedRunContext& operator=(const FScopedRunContext&) = delete;

private:
	RunContext* Previous;
};

// Consults ShouldCancel under the context. Throws Cancelled.
void ConsultCancel(const RunContext& Context);

// Counted poll under Context (may be null): consults ShouldCancel on every 128th call. Throws Cancelled.
inline void PollCancelUnder(RunContext* Context)
{
	if (!Context)
	{
		return;
	}
	// Unsigned arithmetic: a very long solve wraps the counter instead of overflowing it.
	Context->PollCount = int32(uint32(Context->PollCount) + 1u);
	if ((uint32(Context->PollCount) & 127u) != 0)
	{
		return;
	}
	ConsultCancel(*Context);
}

// Counted poll for long loops: consults ShouldCancel on every 128th call under the current context, or at once when
// bForce is set (without counting). Does nothing without a context or a ShouldCancel. Throws Cancelled. Inline, as
// the hot loops of every stage call it once per element.
inline void PollCancel(bool bForce = false)
{
	RunContext* Context = GCurrentRunContext;
	if (bForce)
	{
		if (Context)
		{
			ConsultCancel(*Context);
		}
		return;
	}
	PollCancelUnder(Context);
}

// The counted poll of one hot loop: reads the thread's current context once, so that each poll is the counter alone
// instead of a thread-local look-up. Counts and consults exactly as PollCancel does; the loop must not install another
// context while it polls.
class FLoopCancelPoll
{
public:
	FLoopCancelPoll() : Context(GCurrentRunContext) {}
	// Throws Cancelled.
	void operator()() const { PollCancelUnder(Context); }

private:
	RunContext* Context;
};

// Direct check: consults ShouldCancel at once. For expensive loop steps. Throws Cancelled.
void CheckCancel();

// Reports a fraction (0 to 1) of the current progress window with a stage name, checking cancellation before and after.
// The caller sees Fraction * WindowScale + WindowBase, never lower than the last reported value and capped at 1.
// Nothing is reported from a worker context or without a Progress callback. Throws Cancelled.
void ReportProgress(double Fraction, const char* Stage);

// Sends an advisory note through the Message callback after a direct cancellation check; nothing is sent from a worker
// context or without a Message callback. Throws Cancelled.
void ReportMessage(const char* Text);
} // namespace tw_coacd
