// TTWHostedHullListSource: the part of a hull list source that every editor hosting the list shares. It holds the
// editor's toolkit (ToolkitType) weakly and finds, at every call, the object that owns the hulls (HostType: the Static
// Mesh editor's toolkit itself, the mode's active authoring tool), which offers FindHull, SetHullHidden,
// SetHullLocked, ToggleHullSolo, RenameHull and MoveHull under those names. Without a host every answer is empty and
// every edit is ignored. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Templates/Function.h"
#include "Widgets/TWHullListSource.h"

template <typename ToolkitType, typename HostType = ToolkitType> class TTWHostedHullListSource : public ITWHullListSource
{
public:
	explicit TTWHostedHullListSource(const TWeakPtr<ToolkitType>& InToolkit) : Toolkit(InToolkit) {}

	bool IsEditable() const override
	{
		bool bEditable = false;
		VisitHost([this, &bEditable](HostType& Host) { bEditable = IsHostEditable(Host); });
		return bEditable;
	}
	bool CanEditHull(const FGuid& HullId) const override
	{
		bool bEditable = false;
		VisitHost(
			[this, &HullId, &bEditable](HostType& Host)
			{
				const FTWHullDef* Hull = Host.FindHull(HullId);
				bEditable = Hull && !Hull->bLocked && IsHostEditable(Host);
			});
		return bEditable;
	}
	void SetHullHidden(const FGuid& HullId, bool bHidden) override
	{
		VisitHost([&HullId, bHidden](HostType& Host) { Host.SetHullHidden(HullId, bHidden); });
	}
	void SetHullLocked(const FGuid& HullId, bool bLocked) override
	{
		VisitHost([&HullId, bLocked](HostType& Host) { Host.SetHullLocked(HullId, bLocked); });
	}
	void ToggleHullSolo(const FGuid& HullId) override
	{
		VisitHost([&HullId](HostType& Host) { Host.ToggleHullSolo(HullId); });
	}
	void RenameHull(const FGuid& HullId, const FString& NewName) override
	{
		if (!NewName.IsEmpty())
		{
			VisitHost([&HullId, &NewName](HostType& Host) { Host.RenameHull(HullId, NewName); });
		}
	}
	void MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter) override
	{
		VisitHost([&DraggedId, &TargetId, bAfter](HostType& Host) { Host.MoveHull(DraggedId, TargetId, bAfter); });
	}

protected:
	// The host of the open toolkit Pinned; null while it has none.
	virtual HostType* FindHost(ToolkitType& Pinned) const = 0;
	// Whether the host accepts edits now.
	virtual bool IsHostEditable(const HostType& Host) const = 0;

	// Calls Visit with the host while the toolkit is open and has one; does nothing otherwise.
	void VisitHost(TFunctionRef<void(HostType&)> Visit) const
	{
		if (const TSharedPtr<ToolkitType> Pinned = Toolkit.Pin())
		{
			if (HostType* Host = FindHost(*Pinned))
			{
				Visit(*Host);
			}
		}
	}

	TWeakPtr<ToolkitType> Toolkit;
};
