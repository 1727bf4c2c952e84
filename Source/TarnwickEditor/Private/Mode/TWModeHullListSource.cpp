/*
 * Feeds the hull list widget from the active authoring tool and passes its edits back. Hull data
 * is read through GetTool, which pins the toolkit and asks FindHost, so a list that outlives a
 * tool gets empty answers. Type and active-hull changes go straight to the tool, while the toolkit
 * builds the context menu.
 */
#include "Mode/TWModeHullListSource.h"

#include "Editing/TWHullRules.h"
#include "Mode/TWMeshAuthoringTool.h"
#include "Editing/TWModeHullOperations.h"
#include "Mode/TWModeToolkit.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

UTWMeshAuthoringTool* FTWModeHullListSource::GetTool() const
{
	const TSharedPtr<FTWModeToolkit> Pinned = Toolkit.Pin();
	return Pinned ? FindHost(*Pinned) : nullptr;
}

TArray<FGuid> FTWModeHullListSource::GetHullIds() const
{
	const UTWMeshAuthoringTool* Tool = GetTool();
	return Tool ? TW::GetHullIds(Tool->WorkingHulls) : TArray<FGuid>();
}

bool FTWModeHullListSource::GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const
{
	const UTWMeshAuthoringTool* Tool = GetTool();
	// A null tool gives a null hull, so the one test below covers both, and OutRow stays untouched
	// on failure.
	const FTWHullDef* Hull = Tool ? Tool->FindHull(HullId) : nullptr;
	if (!Hull)
	{
		return false;
	}
	const TArray<FTWShape>* Previewed = Tool->GetPreviewShapes().Find(HullId);
	// Preview shapes are counted first. A hull with no preview and no triangles falls back to its
	// imported shapes, which give a vertex count but leave Cost unset, since cost comes from the
	// preview alone.
	const TArray<FTWShape>* Counted = Previewed;
	if (!Counted && Hull->Triangles.IsEmpty() && !Hull->ImportedShapes.IsEmpty())
	{
		Counted = &Hull->ImportedShapes;
	}
	TOptional<int32> Vertices;
	TOptional<double> Cost;
	if (Counted)
	{
		Vertices = TW::SumConvexVertices(*Counted);
	}
	if (Previewed)
	{
		Cost = TW::SumShapeCost(*Previewed);
	}
	FText Warning;
	const ETWHullWarningSeverity Level = TW::GetHullWarningSeverity(Tool->GetHullWarning(HullId, Warning));
	const FTWHullDef* MirrorSource = Hull->MirrorOf.IsValid() ? Tool->FindHull(Hull->MirrorOf) : nullptr;
	OutRow = TW::MakeHullListRow(*Hull, Hull->Color, Vertices, Cost, Level, Warning, Tool->GetSoloedHullIds().Contains(HullId),
								 MirrorSource, !Hull->bLocked && Tool->IsEditable());
	return true;
}

FGuid FTWModeHullListSource::GetActiveHullId() const
{
	const UTWMeshAuthoringTool* Tool = GetTool();
	return Tool ? Tool->ActiveHullId : FGuid();
}

void FTWModeHullListSource::SetActiveHull(const FGuid& HullId)
{
	if (UTWMeshAuthoringTool* Tool = GetTool())
	{
		Tool->SetActiveHull(HullId);
	}
}

UTWMeshAuthoringTool* FTWModeHullListSource::FindHost(FTWModeToolkit& Pinned) const
{
	return Pinned.GetActiveMeshAuthoringTool();
}

bool FTWModeHullListSource::IsHostEditable(const UTWMeshAuthoringTool& Host) const
{
	return Host.IsEditable();
}

void FTWModeHullListSource::SetHullType(TConstArrayView<FGuid> HullIds, ETWHullType Type)
{
	if (UTWMeshAuthoringTool* Tool = GetTool())
	{
		Tool->SetHullType(HullIds, Type);
	}
}

FText FTWModeHullListSource::GetHullColorTooltip() const
{
	return LOCTEXT("HullColorTip", "Hull preview color. Change it in the hull settings.");
}

TSharedPtr<SWidget> FTWModeHullListSource::MakeHullContextMenu(TConstArrayView<FGuid> SelectedIds)
{
	const TSharedPtr<FTWModeToolkit> Pinned = Toolkit.Pin();
	// The view does not own its ids, so they are copied for menu actions that run after this call.
	return Pinned ? Pinned->FillHullMenu(TArray<FGuid>(SelectedIds.GetData(), SelectedIds.Num())) : nullptr;
}

#undef LOCTEXT_NAMESPACE
