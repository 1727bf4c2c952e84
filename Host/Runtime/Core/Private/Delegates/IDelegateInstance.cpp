/*
 * Hands out delegate handle IDs from one atomic counter shared by all threads, and reports
 * execution of an unbound delegate.
 */
#include "Delegates/IDelegateInstance.h"

#include "Delegates/DelegateInstancesImpl.h"

#include <atomic>

uint64 FDelegateHandle::GenerateNewID()
{
	// Starts at 1: zero is the invalid handle.
	static std::atomic<uint64> NextID{1};
	return NextID.fetch_add(1, std::memory_order_relaxed);
}

void UE::Delegates::Private::OnExecuteUnbound()
{
	FDebug::AssertFailed("IsBound()", __FILE__, __LINE__, "Executing an unbound delegate (or one whose object was destroyed)");
}
