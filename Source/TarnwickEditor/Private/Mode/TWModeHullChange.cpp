/*
 * Replays a hull edit on the authoring tool for undo and redo. Apply and Revert pin the weak
 * target, take the paint or the whole-hull path by whether Paint is set, and differ only in the
 * bRevert flag they pass. The target checks CanApply again before it reaches the tool, so a replay
 * on a tool that is gone or shutting down does nothing.
 */
#include "Mode/TWModeHullChange.h"

#include "Mode/TWMeshAuthoringTool.h"

bool FTWModeHullChangeTarget::CanApply() const
{
	const UTWMeshAuthoringTool* Alive = Tool.Get();
	return Alive && !Alive->IsShuttingDown();
}

void FTWModeHullChangeTarget::Apply(const FTWModeHullDelta& Delta, bool bRevert) const
{
	if (CanApply())
	{
		Tool.Get()->ApplyHullSnapshot(Delta, bRevert);
	}
}

void FTWModeHullChangeTarget::ApplyPaint(const FTWHullPaintChange& Paint, bool bRevert) const
{
	if (CanApply())
	{
		Tool.Get()->ApplyHullPaintChange(Paint, bRevert);
	}
}

void FTWModeHullChange::Apply(UObject*)
{
	if (const TSharedPtr<FTWModeHullChangeTarget> Pinned = Target.Pin())
	{
		if (Paint)
		{
			Pinned->ApplyPaint(*Paint, false);
		}
		else
		{
			Pinned->Apply(Delta, false);
		}
	}
}

void FTWModeHullChange::Revert(UObject*)
{
	if (const TSharedPtr<FTWModeHullChangeTarget> Pinned = Target.Pin())
	{
		if (Paint)
		{
			Pinned->ApplyPaint(*Paint, true);
		}
		else
		{
			Pinned->Apply(Delta, true);
		}
	}
}

SIZE_T FTWModeHullChange::GetSize() const
{
	if (Paint)
	{
		return sizeof(*this) + Paint->GetSize();
	}
	SIZE_T Size = sizeof(*this) + Delta.OrderBefore.GetAllocatedSize() + Delta.OrderAfter.GetAllocatedSize();
	// Estimates the heap memory behind both sides; each paint weight counts as 8 bytes, so 100
	// weights add 800.
	for (const TArray<FTWHullDef>* Side : {&Delta.ChangedBefore, &Delta.ChangedAfter})
	{
		for (const FTWHullDef& Hull : *Side)
		{
			Size += sizeof(FTWHullDef) + Hull.Triangles.GetAllocatedSize() + Hull.PaintSamples.GetAllocatedSize() +
					SIZE_T(Hull.PaintWeights.Num()) * (sizeof(int32) + sizeof(float));
		}
	}
	return Size;
}

bool FTWModeHullChange::HasExpired(UObject*) const
{
	const TSharedPtr<FTWModeHullChangeTarget> Pinned = Target.Pin();
	return !Pinned || !Pinned->CanApply();
}
