// UInterface: the reflected class of a native interface (UINTERFACE); its native half IFoo is what objects implement.
#pragma once

#include "UObject/Class.h"

class COREUOBJECT_API UInterface : public UObject
{
public:
	using Super = UObject;
	using ThisClass = UInterface;
	static UClass* StaticClass();
	using UObject::UObject;
};

class IInterface
{
protected:
	virtual ~IInterface() = default;

public:
	using UClassType = UInterface;
	virtual UObject* _getUObject() const { return nullptr; }
};
