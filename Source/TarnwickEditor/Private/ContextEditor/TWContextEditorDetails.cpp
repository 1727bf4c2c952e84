// The collision details of the context editor: the proxy properties it hides, and an edited hull written back to the
// selected region.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Authoring/TWHullPaintChange.h"
#include "ContextEditor/STWContextViewport.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWHullDetails.h"
#include "IDetailsView.h"
#include "Jobs/TWContextGeneration.h"
#include "UObject/UnrealType.h"

bool FTWContextEditorToolkit::IsDetailsPropertyVisible(const FPropertyAndParent& PropertyAndParent) const
{
	// Replace All stays off in this editor, the fit runs on demand, and the Static Mesh editor's brush mirroring and
	// falloff have no meaning on bone and piece regions.
	static const FName Hidden[] = {
		TEXT("bReplaceAllCollision"), TEXT("bLiveFit"), TEXT("bMirrorX"), TEXT("bMirrorY"), TEXT("bMirrorZ"), TEXT("Falloff"),
		TEXT("bConnectedOnly")};
	const FName Name = PropertyAndParent.Property.GetFName();
	for (const FName& Entry : Hidden)
	{
		if (Name == Entry)
		{
			return false;
		}
	}
	return true;
}

void FTWContextEditorToolkit::HandleHullDetailsChanged(FName MemberPropertyName)
{
	if (MemberPropertyName == TEXT("Hull"))
	{
		if (FTWHullDef* Hull = GetSelectedHull())
		{
			*Hull = HullDetails->Hull;
			++EditSerial;
			MarkHullDetailsInStep();
			FitCancel.Cancel();
			if (GenerationJob)
			{
				GenerationJob->Token.Cancel();
			}
			PreviewShapes.Remove(SelectedRegionId);
			PreviewGeometry.Remove(SelectedRegionId);
		}
	}
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

bool FTWContextEditorToolkit::DoHullDetailsHoldPaintOf(const FTWHullDef& Hull) const
{
	// Every change of a hull's paint, every undo and redo and every rebuild of the regions moves the edit serial on or
	// drops the mark, and the paths that keep the copy equal to the hull mark it again after the edit; the sizes guard
	// against a write that went past both.
	const FTWHullDef& Shown = HullDetails->Hull;
	return &Hull == GetSelectedHull() && HullDetailsInStepRegion == SelectedRegionId && HullDetailsInStepSerial == EditSerial &&
		   Shown.bStale == Hull.bStale && Shown.Triangles.Num() == Hull.Triangles.Num() &&
		   Shown.PaintSamples.Num() == Hull.PaintSamples.Num() && Shown.PaintWeights.Num() == Hull.PaintWeights.Num();
}

void FTWContextEditorToolkit::MarkHullDetailsInStep()
{
	HullDetailsInStepRegion = SelectedRegionId;
	HullDetailsInStepSerial = EditSerial;
}

void FTWContextEditorToolkit::UpdateHullDetails(const FTWHullDef& Hull, const FTWHullPaintChange* Change, bool bHeldBefore,
												bool bAfter)
{
	// Replaying a record costs a weight update per changed triangle, copying the hull a pass over all of its paint: the
	// record goes when it changed at most an eighth as many triangles as the hull holds.
	if (bHeldBefore && Change && 8 * int64(Change->GetChangedTriangleCount()) <= Hull.Triangles.Num())
	{
		Change->ApplyTo(HullDetails->Hull, bAfter);
	}
	else
	{
		HullDetails->Hull = Hull;
	}
}

void FTWContextEditorToolkit::ReplayHullPaint(int32 RegionId, FTWHullDef& Hull, const FTWHullPaintChange& Paint, bool bAfter)
{
	const bool bShown = RegionId == SelectedRegionId && &Hull == GetSelectedHull();
	// An open stroke has written its working selection into the hull, which the copy does not hold.
	const bool bDetailsHeldBefore = bShown && !PaintTransaction && DoHullDetailsHoldPaintOf(Hull);
	Paint.ApplyTo(Hull, bAfter);
	if (bShown)
	{
		UpdateHullDetails(Hull, &Paint, bDetailsHeldBefore, bAfter);
		MarkHullDetailsInStep();
		bHullDetailsFollowedUndo = true;
	}
}
