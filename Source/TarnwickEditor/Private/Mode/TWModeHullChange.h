// The authoring tool's undo record. FTWModeHullChange holds either one FTWModeHullDelta (whole hulls, for list and
// settings edits) or one FTWHullPaintChange (what a paint or selection edit changed in one hull's paint), and a weak
// pointer to the tool's FTWModeHullChangeTarget; the tool releases its target at Shutdown, so every record of the
// session expires with it and undo and redo skip it. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullPaintChange.h"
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
	// Replays the after side of Paint (bRevert false) or its before side.
	void ApplyPaint(const FTWHullPaintChange& Paint, bool bRevert) const;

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
	FTWModeHullChange(const TSharedPtr<FTWModeHullChangeTarget>& InTarget, TUniquePtr<FTWHullPaintChange> InPaint)
		: Target(InTarget), Paint(MoveTemp(InPaint))
	{
		check(Paint.IsValid());
	}

	void Apply(UObject* Object) override;
	void Revert(UObject* Object) override;
	bool HasExpired(UObject* Object) const override;
	FString ToString() const override { return TEXT("FTWModeHullChange"); }
	// Not marked override: the engine's FChange declares GetSize from 5.7 on, and the class builds on 5.6 too.
	virtual SIZE_T GetSize() const;

	// Empty for a paint record.
	const FTWModeHullDelta& GetDelta() const { return Delta; }
	// Null for a record of whole hulls.
	const FTWHullPaintChange* GetPaint() const { return Paint.Get(); }

private:
	TWeakPtr<FTWModeHullChangeTarget> Target;
	FTWModeHullDelta Delta;
	TUniquePtr<FTWHullPaintChange> Paint;
};
