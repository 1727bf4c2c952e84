// FChange: an undoable edit recorded in a transaction as a command rather than as a property snapshot. Undo calls
// Revert on the recorded object, redo calls Apply. A change that has expired (its owner is gone) is skipped.
#pragma once

#include "CoreMinimal.h"

class UObject;

class FChange
{
public:
	enum class EChangeStyle : uint8
	{
		CommandPattern,
	};

	virtual ~FChange() = default;
	virtual EChangeStyle GetChangeType() = 0;
	// Object is the object the change was stored for.
	virtual void Apply(UObject* Object) = 0;
	virtual void Revert(UObject* Object) = 0;
	virtual bool HasExpired(UObject* /*Object*/) const { return false; }
	virtual FString ToString() const = 0;
	// The approximate number of bytes the change holds in memory (its containers' allocations included).
	virtual SIZE_T GetSize() const { return 0; }
};

class FCommandChange : public FChange
{
public:
	EChangeStyle GetChangeType() override { return EChangeStyle::CommandPattern; }
};
