// FTWHullListChange: the undo record of adding or removing one hull of a UTWAuthoringData's list. It holds that hull's
// id and index, and the hull itself while the hull is out of the list: replaying a side moves the hull between the
// record and the list, so adding to or deleting from a long list costs neither a copy of the list nor of the hull.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Misc/Change.h"

class FTWHullListChange : public FCommandChange
{
public:
	enum class EKind : uint8
	{
		Added,
		Removed,
	};

	// The record of adding Added, which is in the list at Index now; the record keeps its id only.
	static TUniquePtr<FTWHullListChange> MakeAdded(const FTWHullDef& Added, int32 Index);
	// The record of removing Removed (moved out of the list, or a copy) from Index.
	static TUniquePtr<FTWHullListChange> MakeRemoved(FTWHullDef Removed, int32 Index);

	// Puts the list in its state after the edit (Apply) or before it (Revert).
	void Apply(UObject* Object) override;
	void Revert(UObject* Object) override;
	FString ToString() const override { return TEXT("FTWHullListChange"); }
	// Not marked override: the engine's FChange declares GetSize from 5.7 on, and the class builds on 5.6 too.
	virtual SIZE_T GetSize() const;

private:
	FTWHullListChange(EKind InKind, const FGuid& InHullId, int32 InIndex) : Kind(InKind), HullId(InHullId), Index(InIndex) {}

	// Moves the held hull into the list at Index.
	void Insert(TArray<FTWHullDef>& Hulls);
	// Moves the hull with the record's id out of the list into the record.
	void Remove(TArray<FTWHullDef>& Hulls);

	EKind Kind;
	FGuid HullId;
	int32 Index;
	// The hull while it is out of the list (Hull.Id is HullId then).
	bool bHeld = false;
	FTWHullDef Hull;
};
