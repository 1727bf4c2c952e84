// Hit proxies: objects that pixels of a view can be traced back to. A draw made while a hit proxy is set writes the
// proxy's id into the view's hit proxy map; FViewport::GetHitProxy reads the map back.
#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Templates/RefCounting.h"

enum EHitProxyPriority
{
	HPP_World = 0,
	HPP_Wireframe = 1,
	HPP_Foreground = 2,
	HPP_UI = 3
};

// The run-time type of a hit proxy class, for HitProxyCast.
class ENGINE_API HHitProxyType
{
public:
	HHitProxyType(HHitProxyType* InParent, const TCHAR* InName) : Parent(InParent), Name(InName) {}
	HHitProxyType* GetParent() const { return Parent; }
	const TCHAR* GetName() const { return Name; }

private:
	HHitProxyType* Parent;
	const TCHAR* Name;
};

// In the body of a hit proxy class: its type object and the virtual that returns it.
#define DECLARE_HIT_PROXY(...)                                                                                                   \
public:                                                                                                                          \
	static HHitProxyType* StaticGetType();                                                                                       \
	HHitProxyType* GetType() const override                                                                                      \
	{                                                                                                                            \
		return StaticGetType();                                                                                                  \
	}

// In one source file per hit proxy class.
#define IMPLEMENT_HIT_PROXY(TypeName, ParentTypeName)                                                                            \
	HHitProxyType* TypeName::StaticGetType()                                                                                     \
	{                                                                                                                            \
		static HHitProxyType StaticType(ParentTypeName::StaticGetType(), TEXT(#TypeName));                                       \
		return &StaticType;                                                                                                      \
	}

// The 24-bit id a hit proxy writes into the hit map; 0 is no hit proxy.
struct ENGINE_API FHitProxyId
{
	FHitProxyId() = default;
	explicit FHitProxyId(uint32 InIndex) : Index(InIndex & 0xFFFFFF) {}
	// The id a pixel of the hit map encodes (R high, G middle, B low byte).
	explicit FHitProxyId(FColor Color) : Index((uint32(Color.R) << 16) | (uint32(Color.G) << 8) | uint32(Color.B)) {}
	FColor GetColor() const { return FColor(uint8(Index >> 16), uint8(Index >> 8), uint8(Index), 0); }
	bool IsValid() const { return Index != 0; }
	bool operator==(const FHitProxyId& Other) const { return Index == Other.Index; }
	bool operator!=(const FHitProxyId& Other) const { return Index != Other.Index; }

	static const FHitProxyId InvisibleHitProxyId;

	uint32 Index = 0;
};

struct ENGINE_API HHitProxy : public FRefCountBase
{
	explicit HHitProxy(EHitProxyPriority InPriority = HPP_World);
	HHitProxy(EHitProxyPriority InPriority, EHitProxyPriority InOrthoPriority);
	~HHitProxy() override;

	static HHitProxyType* StaticGetType();
	virtual HHitProxyType* GetType() const { return StaticGetType(); }
	bool IsA(HHitProxyType* TestType) const;
	// Whether the proxy is hit through translucent primitives drawn over it.
	virtual bool AlwaysAllowsTranslucentPrimitives() const { return false; }

	const EHitProxyPriority Priority;
	const EHitProxyPriority OrthoPriority;
	// Unique among live proxies; given at construction.
	const FHitProxyId Id;
};

// The live hit proxy of an id, or null (the proxy was deleted or the id is 0).
ENGINE_API HHitProxy* GetHitProxyById(FHitProxyId Id);

template <class HitProxyType> HitProxyType* HitProxyCast(HHitProxy* HitProxy)
{
	return HitProxy && HitProxy->IsA(HitProxyType::StaticGetType()) ? static_cast<HitProxyType*>(HitProxy) : nullptr;
}
