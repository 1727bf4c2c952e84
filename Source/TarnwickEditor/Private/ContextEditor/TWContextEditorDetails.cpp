// The collision details of the context editor: the proxy properties it hides, and an edited hull's settings written
// back to the selected region.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWHullSettingsCopy.h"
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
			// The details hold the hull's settings alone: its paint stays where it is.
			TW::CopyHullSettings(HullDetails->Hull, *Hull);
			++EditSerial;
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

void FTWContextEditorToolkit::ReplayHullPaint(int32 RegionId, FTWHullDef& Hull, const FTWHullPaintChange& Paint, bool bAfter)
{
	Paint.ApplyTo(Hull, bAfter);
	if (RegionId == SelectedRegionId && &Hull == GetSelectedHull())
	{
		// A replay can change the stale state, which the details show among the settings.
		TW::CopyHullSettings(Hull, HullDetails->Hull);
	}
}
