/*
 * Keeps one context pointer per thread and routes a solve's cancellation, progress and messages
 * through it. A scope swaps its own context in and puts the earlier one back, and the reporting
 * functions read the pointer when they are called. A cancel leaves as a thrown Cancelled, which
 * unwinds through those scopes.
 */
#include "RunContext.h"

namespace tw_coacd
{
constinit thread_local RunContext* GCurrentRunContext = nullptr;

namespace
{
bool ShouldCancelNow(const RunContext& Context)
{
	return Context.Callbacks && Context.Callbacks->ShouldCancel && Context.Callbacks->ShouldCancel(Context.Callbacks->User) != 0;
}
} // namespace

RunContext* GetCurrentRunContext()
{
	return GCurrentRunContext;
}

FScopedRunContext::FScopedRunContext(RunContext& Context) : Previous(GCurrentRunContext)
{
	GCurrentRunContext = &Context;
}

FScopedRunContext::~FScopedRunContext()
{
	GCurrentRunContext = Previous;
}

void ConsultCancel(const RunContext& Context)
{
	if (ShouldCancelNow(Context))
	{
		throw Cancelled();
	}
}

void CheckCancel()
{
	const RunContext* Context = GCurrentRunContext;
	if (Context && ShouldCancelNow(*Context))
	{
		throw Cancelled();
	}
}

void ReportProgress(double Fraction, const char* Stage)
{
	CheckCancel();
	RunContext* Context = GCurrentRunContext;
	if (Context && !Context->bWorker && Context->Callbacks && Context->Callbacks->Progress)
	{
		// With a base of 0.2 and a scale of 0.4, a fraction of 0.5 gives 0.4; if 0.45 was already
		// reported, 0.45 is sent again.
		const double InWindow = Fraction * Context->WindowScale + Context->WindowBase;
		const double Value = InWindow > 1.0 ? 1.0 : (InWindow > Context->LastProgress ? InWindow : Context->LastProgress);
		Context->LastProgress = Value;
		Context->Callbacks->Progress(Context->Callbacks->User, Value, Stage);
	}
	// Catches a cancel requested while the callback ran.
	CheckCancel();
}

void ReportMessage(const char* Text)
{
	CheckCancel();
	const RunContext* Context = GCurrentRunContext;
	if (Context && !Context->bWorker && Context->Callbacks && Context->Callbacks->Message)
	{
		Context->Callbacks->Message(Context->Callbacks->User, Text);
	}
}
} // namespace tw_coacd
