// FTWHullEditingState: the hulls of one mesh's authoring data as an editor edits them. It holds the edited mesh, the
// active hull, the per-hull results keyed by hull id (previewed shapes, their engine geometry, the working copy each
// preview was made from, fit errors), the soloed hulls, the hulls queued for a refit, the edit revision and the hulls
// as they were right before an undo or redo. Authoring data of a newer schema than this build reads counts as absent.
// The owner reports Mesh to the garbage collector. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "UObject/ObjectPtr.h"

class UStaticMesh;
class UTWAuthoringData;

class FTWHullEditingState
{
public:
	// Queries. Hull pointers stay valid only until the next change of the hull array.
	UTWAuthoringData* GetAuthoringData() const;
	int32 GetHullCount() const;
	int32 GetActiveHullIndex() const;
	FTWHullDef* GetActiveHull() const;
	FTWHullDef* FindHull(const FGuid& HullId) const;
	int32 GetStaleHullCount() const;
	// Not hidden, and soloed when any existing hull is soloed; false without usable authoring data.
	bool IsHullShownInPreview(const FTWHullDef& Hull) const;
	// The elements of every hull's previewed engine geometry.
	int32 GetPreviewElementCount() const;

	UStaticMesh* GetMesh() const { return Mesh; }
	const FGuid& GetActiveHullId() const { return ActiveHullId; }
	const TMap<FGuid, TArray<FTWShape>>& GetHullPreviewShapes() const { return HullPreviewShapes; }
	const TMap<FGuid, FKAggregateGeom>& GetHullPreviewGeometry() const { return HullPreviewGeometry; }
	const TMap<FGuid, FTWHullDef>& GetHullPreviewSources() const { return HullPreviewSources; }
	const TMap<FGuid, FString>& GetHullFitErrors() const { return HullFitErrors; }
	const TSet<FGuid>& GetSoloHullIds() const { return SoloHullIds; }
	const TSet<FGuid>& GetPendingRefitHullIds() const { return PendingRefitHullIds; }
	uint64 GetEditRevision() const { return EditRevision; }

protected:
	// Gives the hull's previewed shapes its identity (id, name, collision flags).
	void RestampHullPreviewShapes(const FTWHullDef& Hull);

	TObjectPtr<UStaticMesh> Mesh;
	FGuid ActiveHullId;
	TMap<FGuid, TArray<FTWShape>> HullPreviewShapes;
	TMap<FGuid, FKAggregateGeom> HullPreviewGeometry;
	// The working copy (FTWHullDef::MakeWorkingCopy) of each hull its preview was made from.
	TMap<FGuid, FTWHullDef> HullPreviewSources;
	TMap<FGuid, FString> HullFitErrors;
	TSet<FGuid> SoloHullIds;
	TSet<FGuid> PendingRefitHullIds;
	// Bumped by every hull edit.
	uint64 EditRevision = 0;
	TMap<FGuid, FTWHullDef> UndoSnapshot;
	bool bUndoSnapshotValid = false;
};
