// The authoring tool's undo record. FTWModeHullChange holds one FTWModeHullDelta and a weak pointer to the tool's
// FTWModeHullChangeTarget; the tool releases its target at Shutdown, so every record of the session expires with it
// and undo and redo skip it. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "InteractiveToolChange.h"
#include "Editing/TWModeHullOperations.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UTWMeshAuthoringTool;

class FTWModeHullChangeTarget
{
public:
	explicit FTWModeHullChangeTarget(UTWMeshAuthoringTool* InTool) : Tool(InTool) {}

	// The tool is alive and not shutting down.
	bool CanApply() const;
	// Replays the after side of Delta (bRevert false) or its before side.
	void Apply(const FTWModeHullDelta& Delta, bool bRevert) const;

private:
	TWeakObjectPtr<UTWMeshAuthoringTool> Tool;
};

class FTWModeHullChange : public FToolCommandChange
{
public:
	FTWModeHullChange(const TSharedPtr<FTWModeHullChangeTarget>& InTarget, FTWModeHullDelta&& InDelta)
		: Target(InTarget), Delta(MoveTemp(InDelta))
	{
	}

	void Apply(UObject* Object) override;
	void Revert(UObject* Object) override;
	bool HasExpired(UObject* Object) const override;
	FString ToString() const override { return TEXT("FTWModeHullChange"); }

	const FTWModeHullDelta& GetDelta() const { return Delta; }

private:
	TWeakPtr<FTWModeHullChangeTarget> Target;
	FTWModeHullDelta Delta;
};
