// The tabs of the Static Mesh collision editor (the viewport with the stale banner and the stats strip, the hull list
// with the selection buttons and the budget banner, the details), the per-frame hand-over of the paint overlay to the viewport,
// and the drawing of the collision previews.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Editor/TWHullDetails.h"
#include "IDetailsView.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "SceneView.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"
#include "Styling/AppStyle.h"
#include "TWPreviewMaterials.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/STWHullList.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
const FName ViewportTabId(TEXT("Tarnwick.Viewport"));
const FName HullsTabId(TEXT("Tarnwick.Hulls"));
const FName DetailsTabId(TEXT("Tarnwick.Details"));
} // namespace

void FTWStaticMeshEditorToolkit::RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	TTWRegisteredToolkit::RegisterTabSpawners(InTabManager);
	WorkspaceMenuCategory = InTabManager->AddLocalWorkspaceMenuCategory(GetBaseToolkitName());
	InTabManager->RegisterTabSpawner(ViewportTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnViewportTab))
		.SetDisplayName(LOCTEXT("Viewport", "Viewport"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
	InTabManager->RegisterTabSpawner(HullsTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnHullListTab))
		.SetDisplayName(LOCTEXT("HullList", "Hull List"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
	InTabManager->RegisterTabSpawner(DetailsTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnDetailsTab))
		.SetDisplayName(LOCTEXT("Details", "Details"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
}

void FTWStaticMeshEditorToolkit::UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	InTabManager->UnregisterTabSpawner(ViewportTabId);
	InTabManager->UnregisterTabSpawner(HullsTabId);
	InTabManager->UnregisterTabSpawner(DetailsTabId);
	TTWRegisteredToolkit::UnregisterTabSpawners(InTabManager);
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnViewportTab(const FSpawnTabArgs&)
{
	Viewport = SNew(STWStaticMeshViewport, StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared()));
	bOverlayMeshDirty = true;
	bPreviewDirty = true;
	const FMargin& Padding = FAppStyle::GetMargin(TEXT("Menu.SToolBarButtonBlock.Padding"));
	return SNew(SDockTab).Label(LOCTEXT(
		"Viewport", "Viewport"))[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().Padding(Padding)[MakeStalePaintBanner()] +
								 SVerticalBox::Slot().FillHeight(1.0f)[Viewport.ToSharedRef()] +
								 SVerticalBox::Slot().AutoHeight()[BuildStatsPanel()]];
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnHullListTab(const FSpawnTabArgs&)
{
	const TSharedRef<FTWStaticMeshHullListSource> Source =
		MakeShared<FTWStaticMeshHullListSource>(StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared()));
	const TWeakPtr<FTWStaticMeshEditorToolkit> WeakThis = StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared());
	auto Run = [WeakThis](void (FTWStaticMeshEditorToolkit::*Action)())
	{
		return [WeakThis, Action]
		{
			if (const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin())
				(This.Get()->*Action)();
		};
	};
	auto RunGrowOrShrink = [WeakThis](bool bShrink)
	{
		return [WeakThis, bShrink]
		{
			if (const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin())
				This->GrowOrShrinkSelection(bShrink);
		};
	};
	const FMargin& Padding = FAppStyle::GetMargin(TEXT("Menu.SToolBarButtonBlock.Padding"));
	return SNew(SDockTab).Label(LOCTEXT("HullList", "Hull List"))
		[SNew(SVerticalBox) +
		 SVerticalBox::Slot().AutoHeight().Padding(Padding)
			 [SNew(SHorizontalBox) +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("SelectAll", "Select All"), LOCTEXT("SelectAllTip", "Assign every source triangle to the active hull."),
				  Run(&FTWStaticMeshEditorToolkit::SelectAllTriangles))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Clear", "Clear"), LOCTEXT("ClearTip", "Remove every triangle from the active hull."),
				  Run(&FTWStaticMeshEditorToolkit::ClearPaintedTriangles))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Invert", "Invert"), LOCTEXT("InvertTip", "Invert the active hull's triangle selection."),
				  Run(&FTWStaticMeshEditorToolkit::InvertTriangleSelection))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Grow", "Grow"), LOCTEXT("GrowTip", "Grow the selection by one ring of adjacent triangles."),
				  RunGrowOrShrink(false))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Shrink", "Shrink"), LOCTEXT("ShrinkTip", "Shrink the selection by one ring of boundary triangles."),
				  RunGrowOrShrink(true))]] +
		 SVerticalBox::Slot().FillHeight(1.0f)[SAssignNew(HullList, STWHullList, Source)] +
		 SVerticalBox::Slot().AutoHeight().Padding(Padding)[MakeBudgetWarningBanner()]];
}

TSharedRef<SWidget> FTWStaticMeshEditorToolkit::MakeSelectionButton(const FText& Label, const FText& ToolTip,
																	TFunction<void()> Action)
{
	return SNew(SButton)
		.Text(Label)
		.ToolTipText(ToolTip)
		.IsEnabled(this, &FTWStaticMeshEditorToolkit::CanEditSelection)
		.OnClicked_Lambda(
			[Action = MoveTemp(Action)]
			{
				Action();
				return FReply::Handled();
			});
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnDetailsTab(const FSpawnTabArgs&)
{
	return SNew(SDockTab).Label(LOCTEXT("Details", "Details"))[DetailsView.ToSharedRef()];
}

void FTWStaticMeshEditorToolkit::Tick(float)
{
	if (bDetailsRefreshPending)
	{
		bDetailsRefreshPending = false;
		RefreshHullDetails();
	}
	if (!Viewport.IsValid())
	{
		return;
	}
	if (bOverlayMeshDirty)
	{
		Viewport->SetPaintOverlayMesh(AuthoringMesh);
		bOverlayMeshDirty = false;
	}
	if (!bPreviewDirty)
	{
		return;
	}
	bPreviewDirty = false;
	TArray<int32> Triangles;
	FLinearColor Color = FLinearColor::White;
	const FTWHullDef* Active = GetActiveHull();
	if (Active && !Active->bStale && HullDetails && HullDetails->bShowPaint)
	{
		for (const int32 SourceId : Active->Triangles)
		{
			if (const int32* Index = SourceTriangleLookup.Find(SourceId))
				Triangles.Add(*Index);
		}
		Color = GetHullDisplayColor(*Active);
	}
	Viewport->SetPaintOverlaySelection(MoveTemp(Triangles), TArray<FLinearColor>(), Color);
}

void FTWStaticMeshEditorToolkit::DrawCollisionPreview(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	const UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || !PDI || !HullDetails || !HullDetails->bShowCollision)
	{
		return;
	}
	// The elements' draw calls apply each element's own transform before the one given: the bias for fills, none
	// for wires (the mesh is shown at the origin).
	const FTransform Bias = TW::MakeViewDepthBiasTransform(View);
	for (const FTWHullDef& Hull : Data->Hulls)
	{
		const FKAggregateGeom* Geometry = HullPreviewGeometry.Find(Hull.Id);
		if (Hull.bStale || !Geometry || !TW::IsHullVisible(Hull, Data->Hulls, SoloHullIds))
			continue;
		const FLinearColor Linear = GetHullDisplayColor(Hull);
		const FColor Wire = Linear.ToFColorSRGB();
		TObjectPtr<UMaterialInstanceDynamic>* Slot = HullMaterials.Find(Hull.Id);
		const bool bFill = HullDetails->bShowSolidCollision && !ShouldShowDistanceHeatmap() && Slot;
		if (UMaterialInstanceDynamic* Material =
				bFill ? TW::GetOrCreatePreviewMaterial(*Slot, HullDetails->bSeeThroughCollision, GetTransientPackage()) : nullptr)
		{
			TW::SetPreviewMaterialColor(Material, Linear, HullDetails->CollisionOpacity);
			const FMaterialRenderProxy* Proxy = Material->GetRenderProxy();
			for (const FKBoxElem& Box : Geometry->BoxElems)
				Box.DrawElemSolid(PDI, Bias, 1.0f, Proxy);
			for (const FKSphereElem& Sphere : Geometry->SphereElems)
				Sphere.DrawElemSolid(PDI, Bias, 1.0f, Proxy);
			for (const FKSphylElem& Capsule : Geometry->SphylElems)
				Capsule.DrawElemSolid(PDI, Bias, 1.0f, Proxy);
			for (const FKConvexElem& Convex : Geometry->ConvexElems)
				Convex.DrawElemSolid(PDI, Bias, 1.0f, Proxy);
		}
		for (const FKBoxElem& Box : Geometry->BoxElems)
			Box.DrawElemWire(PDI, FTransform::Identity, 1.0f, Wire);
		for (const FKSphereElem& Sphere : Geometry->SphereElems)
			Sphere.DrawElemWire(PDI, FTransform::Identity, 1.0f, Wire);
		for (const FKSphylElem& Capsule : Geometry->SphylElems)
			Capsule.DrawElemWire(PDI, FTransform::Identity, 1.0f, Wire);
		for (const FKConvexElem& Convex : Geometry->ConvexElems)
			Convex.DrawElemWire(PDI, FTransform::Identity, 1.0f, Wire);
	}
}

#undef LOCTEXT_NAMESPACE
