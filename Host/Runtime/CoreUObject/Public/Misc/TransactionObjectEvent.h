// FTransactionObjectEvent: what one transaction did to one object, as undo clients see it after an undo or a redo.
// The transaction buffer fills it from the difference between the object's snapshots before and after the
// transaction: the reflected properties whose values differ, and whether anything the object serializes besides its
// reflected properties differs. Names, outers and packages are not recorded by the host's snapshots, so those
// changes never show.
#pragma once

#include "CoreMinimal.h"

enum class ETransactionObjectEventType : uint8
{
	UndoRedo,
	Finalized,
	Snapshot,
};

class FTransactionObjectEvent
{
public:
	FTransactionObjectEvent() = default;
	FTransactionObjectEvent(ETransactionObjectEventType InEventType, bool bInHasNonPropertyChanges,
							TArray<FName> InChangedProperties)
		: EventType(InEventType), bHasNonPropertyChanges(bInHasNonPropertyChanges),
		  ChangedProperties(MoveTemp(InChangedProperties))
	{
	}

	ETransactionObjectEventType GetEventType() const { return EventType; }
	bool HasNameChange() const { return bHasNameChange; }
	bool HasOuterChange() const { return bHasOuterChange; }
	bool HasExternalPackageChange() const { return bHasExternalPackageChange; }
	bool HasPendingKillChange() const { return bHasPendingKillChange; }
	bool HasNonPropertyChanges(const bool bSerializationOnly = false) const
	{
		(void)bSerializationOnly;
		return bHasNonPropertyChanges;
	}
	bool HasPropertyChanges() const { return ChangedProperties.Num() > 0; }
	// The top-level reflected properties whose values differ, in declaration order.
	const TArray<FName>& GetChangedProperties() const { return ChangedProperties; }

	void SetNameChange(bool bInChange) { bHasNameChange = bInChange; }
	void SetOuterChange(bool bInChange) { bHasOuterChange = bInChange; }
	void SetExternalPackageChange(bool bInChange) { bHasExternalPackageChange = bInChange; }
	void SetPendingKillChange(bool bInChange) { bHasPendingKillChange = bInChange; }

private:
	ETransactionObjectEventType EventType = ETransactionObjectEventType::UndoRedo;
	bool bHasNameChange = false;
	bool bHasOuterChange = false;
	bool bHasExternalPackageChange = false;
	bool bHasPendingKillChange = false;
	bool bHasNonPropertyChanges = false;
	TArray<FName> ChangedProperties;
};
