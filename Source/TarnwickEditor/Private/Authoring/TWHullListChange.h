// FTWHullListChange: the undo record of adding or removing one hull of a UTWAuthoringData's list. It holds that hull
// and its index, so adding to or deleting from a long list costs the one hull, not the list. Game thread only.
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

	// Hull is the added hull (as it is after the edit) or the removed one (as it was); Index its place in the list.
	FTWHullListChange(EKind InKind, FTWHullDef InHull, int32 InIndex) : Kind(InKind), Hull(MoveTemp(InHull)), Index(InIndex) {}

	// Puts the list in its state after the edit (Apply) or before it (Revert).
	void Apply(UObject* Object) override;
	void Revert(UObject* Object) override;
	FString ToString() const override { return TEXT("FTWHullListChange"); }
	SIZE_T GetSize() const override;

private:
	void Insert(TArray<FTWHullDef>& Hulls) const;
	void Remove(TArray<FTWHullDef>& Hulls) const;

	EKind Kind;
	FTWHullDef Hull;
	int32 Index;
};
