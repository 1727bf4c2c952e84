/*
 * Gives each hit proxy a numeric id for as long as it lives and finds the proxy again from that
 * id. The constructor registers and the destructor unregisters, both under the registry's mutex.
 */
#include "HitProxies.h"

#include <map>
#include <mutex>

namespace
{
struct FHitProxyRegistry
{
	std::mutex Mutex;
	std::map<uint32, HHitProxy*> Live;
	uint32 NextIndex = 1;

	static FHitProxyRegistry& Get()
	{
		static FHitProxyRegistry Instance;
		return Instance;
	}
	// The next free 24-bit id; 0 is never given out.
	uint32 Allocate(HHitProxy* Proxy)
	{
		std::lock_guard Guard(Mutex);
		while (NextIndex == 0 || Live.count(NextIndex))
			NextIndex = (NextIndex + 1) & 0xFFFFFF;
		const uint32 Index = NextIndex;
		// Advancing past the last id, rather than restarting at 1, delays reuse of freed ids. The
		// mask wraps to 0, which the loop above then skips.
		NextIndex = (NextIndex + 1) & 0xFFFFFF;
		Live[Index] = Proxy;
		return Index;
	}
};
} // namespace

const FHitProxyId FHitProxyId::InvisibleHitProxyId(0xFFFFFF);

HHitProxy::HHitProxy(EHitProxyPriority InPriority) : HHitProxy(InPriority, InPriority) {}

HHitProxy::HHitProxy(EHitProxyPriority InPriority, EHitProxyPriority InOrthoPriority)
	: Priority(InPriority), OrthoPriority(InOrthoPriority), Id(FHitProxyRegistry::Get().Allocate(this))
{
}

HHitProxy::~HHitProxy()
{
	FHitProxyRegistry& Registry = FHitProxyRegistry::Get();
	std::lock_guard Guard(Registry.Mutex);
	Registry.Live.erase(Id.Index);
}

HHitProxyType* HHitProxy::StaticGetType()
{
	static HHitProxyType StaticType(nullptr, TEXT("HHitProxy"));
	return &StaticType;
}

bool HHitProxy::IsA(HHitProxyType* TestType) const
{
	// Walks from the dynamic type up through its parents, so a base type matches too.
	for (HHitProxyType* Type = GetType(); Type; Type = Type->GetParent())
		if (Type == TestType)
			return true;
	return false;
}

// The lock covers the lookup only; the returned pointer is not owned and is valid only while the
// proxy lives.
HHitProxy* GetHitProxyById(FHitProxyId Id)
{
	FHitProxyRegistry& Registry = FHitProxyRegistry::Get();
	std::lock_guard Guard(Registry.Mutex);
	const auto Found = Registry.Live.find(Id.Index);
	return Found != Registry.Live.end() ? Found->second : nullptr;
}
