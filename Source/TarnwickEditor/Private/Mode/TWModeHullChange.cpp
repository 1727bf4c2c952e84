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

void FTWModeHullChange::Apply(UObject*)
{
	if (const TSharedPtr<FTWModeHullChangeTarget> Pinned = Target.Pin())
	{
		Pinned->Apply(Delta, false);
	}
}

void FTWModeHullChange::Revert(UObject*)
{
	if (const TSharedPtr<FTWModeHullChangeTarget> Pinned = Target.Pin())
	{
		Pinned->Apply(Delta, true);
	}
}

bool FTWModeHullChange::HasExpired(UObject*) const
{
	const TSharedPtr<FTWModeHullChangeTarget> Pinned = Target.Pin();
	return !Pinned || !Pinned->CanApply();
}
