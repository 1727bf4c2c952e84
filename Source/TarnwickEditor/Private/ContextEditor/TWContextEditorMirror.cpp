// Copy Fit to Mirrored Bone: the selected bone's previewed or stored collision mirrored onto the bone on the other
// side, as that bone's preview, with the source hull's fitting settings.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "ContextEditor/STWContextViewport.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Editor/TWContextAssetEditor.h"
#include "Engine/SkeletalMesh.h"
#include "ScopedTransaction.h"
#include "Editing/TWContextEditorLogic.h"
#include "Templates/Casts.h"

// Mirroring runs as a chain of checks followed by one commit. The partner bone is looked up by
// name, the source shapes are gathered, a mirror plane is derived from the two region positions,
// and the shapes are reflected and converted to engine geometry in local variables. Any step that
// fails sets the status text and returns, so draft and previews change only once everything has
// succeeded.
#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

// Acts on the selected region and returns silently while a job runs or when no valid bone is
// selected. The partner receives settings and a preview only; its painted triangles stay as they
// are.
void FTWContextEditorToolkit::CopyFitToMirroredBone()
{
	check(IsInGameThread());
	const USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset);
	if (!Mesh || bJobRunning || !Mesh->GetRefSkeleton().IsValidIndex(SelectedRegionId))
	{
		return;
	}
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	// Filled in bone index order, so the selected region's id can index it directly.
	TArray<FName> BoneNames;
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		BoneNames.Add(Skeleton.GetBoneName(Bone));
	}
	const FName Partner = FTWContextEditorLogic::GetMirroredBoneName(BoneNames[SelectedRegionId], BoneNames);
	if (Partner.IsNone())
	{
		StatusText = LOCTEXT("NoMirrorBone", "This bone has no left or right counterpart. Names ending _l/_r or .L/.R, or "
											 "containing Left/Right, are paired.");
		return;
	}
	const FText PartnerText = FText::FromName(Partner);
	const int32 PartnerId = Skeleton.FindBoneIndex(Partner);

	// Either lookup may give null, as a region can have shapes, geometry, both or neither; an
	// array left empty is reported below.
	TArray<FTWShape> SourceShapes;
	FTWContextEditorLogic::GatherMirrorSourceShapes(PreviewShapes.Find(SelectedRegionId), PreviewGeometry.Find(SelectedRegionId),
													SourceShapes);
	const FTWContextRegion* Source = Regions.Find(SelectedRegionId);
	const FTWHullDef* SourceHull = FindHull(SelectedRegionId);
	if (SourceShapes.IsEmpty() || !Source || !SourceHull)
	{
		StatusText =
			LOCTEXT("FitBeforeMirror", "Fit or generate collision for this bone before copying it to the opposite side.");
		return;
	}
	const FTWContextRegion* Target = Regions.Find(PartnerId);
	const FTWHullDef* TargetHull = FindHull(PartnerId);
	if (!Target || !TargetHull)
	{
		StatusText = FText::Format(
			LOCTEXT("MirrorTargetNoRegion", "{0} owns no triangles, so it has no region to receive the fit."), PartnerText);
		return;
	}
	// Checked before anything is computed, so a locked or stale partner keeps both its settings
	// and its preview.
	if (TargetHull->bLocked || TargetHull->bStale)
	{
		StatusText = FText::Format(LOCTEXT("MirrorTargetLocked", "{0} is locked or stale. Unlock it or clear its paint first."),
								   PartnerText);
		return;
	}
	FTWMirrorPlane Plane;
	FString Error;
	if (!FTWContextEditorLogic::ComputeMirrorPlane(Source->Transform.GetTranslation(), Target->Transform.GetTranslation(), Plane,
												   Error))
	{
		StatusText = FText::FromString(Error);
		return;
	}
	TArray<FTWShape> Mirrored;
	for (const FTWShape& Shape : SourceShapes)
	{
		FTWShape& Out = Mirrored.AddDefaulted_GetRef();
		if (!FTWContextEditorLogic::MirrorShape(Shape, Source->Transform, Target->Transform, Plane, Out, Error))
		{
			StatusText = FText::FromString(Error);
			return;
		}
	}
	// The shapes take on the target hull's identity before conversion, so the geometry is built
	// from the same shapes that are stored as the preview.
	TargetHull->ApplyIdentityToShapes(Mirrored);
	FKAggregateGeom Geometry;
	if (!TW::ConvertShapesToAggregateGeom(Mirrored, Geometry, Error))
	{
		StatusText = FText::FromString(Error);
		return;
	}
	{
		FScopedTransaction Transaction(NSLOCTEXT("Tarnwick", "CopyToMirroredBone", "Copy Fit to Mirrored Bone"));
		// A copy by value, so the assignments below do not depend on SourceHull after the draft is
		// marked as modified.
		const FTWHullDef Copied = *SourceHull;
		DraftData->Modify();
		FTWHullDef* Edited = FindHull(PartnerId);
		Edited->Type = Copied.Type;
		Edited->Fit = Copied.Fit;
		Edited->Decomposition = Copied.Decomposition;
		// A default FGuid is invalid, so the partner refers to no other hull and stands on the
		// settings just copied.
		Edited->MirrorOf = FGuid();
	}
	// Both preview maps are replaced together, so the shapes and the geometry drawn from them
	// describe the same fit.
	PreviewShapes.Add(PartnerId, MoveTemp(Mirrored));
	PreviewGeometry.Add(PartnerId, MoveTemp(Geometry));
	if (const TSharedPtr<FTWContextTreeItem>* Item = Tree ? TreeItemsById.Find(PartnerId) : nullptr)
	{
		Tree->SetSelection(*Item, ESelectInfo::Direct);
		Tree->RequestScrollIntoView(*Item);
	}
	// Set after the tree selection, because OnRegionSelectionChanged leads to ShowRegion, which
	// writes a status text of its own.
	StatusText =
		FText::Format(LOCTEXT("MirrorCopied", "Copied the fit to {0}. Review the preview, then Bake to write it."), PartnerText);
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

#undef LOCTEXT_NAMESPACE
