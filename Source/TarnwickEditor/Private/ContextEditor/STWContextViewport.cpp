/*
 * Hosts one preview component for the edited asset in a private scene and keeps the camera on the
 * toolkit's regions. Construct builds the scene and the component first, because the base class
 * asks for the viewport client while it is being constructed and that client needs the scene. Tick
 * repeats the first framing once the viewport has a real size, and RefreshPreview brings the
 * component up to date on request. The destructor ends any paint stroke before the scene goes
 * away.
 */
#include "ContextEditor/STWContextViewport.h"

#include "Components/SkeletalMeshComponent.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "ContextEditor/TWContextViewportClient.h"
#include "Engine/SkeletalMesh.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Slate/SceneViewport.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

void STWContextViewport::Construct(const FArguments&, const TSharedPtr<FTWContextEditorToolkit>& InToolkit)
{
	Toolkit = InToolkit;
	PreviewScene = MakeUnique<FAdvancedPreviewScene>(FPreviewScene::ConstructionValues(), 0.0f);
	PreviewScene->SetFloorVisibility(false, true);

	UObject* Asset = InToolkit.IsValid() ? InToolkit->GetEditedAsset() : nullptr;
	if (USkeletalMesh* Mesh = Cast<USkeletalMesh>(Asset))
	{
		// The component lives in the transient package, so it never becomes part of the edited
		// asset's package.
		USkeletalMeshComponent* Component = NewObject<USkeletalMeshComponent>(GetTransientPackage());
		Component->SetSkeletalMesh(Mesh, true);
		Component->SetForceRefPose(true);
		PreviewComponent = Component;
	}
	else if (const UGeometryCollection* Collection = Cast<UGeometryCollection>(Asset))
	{
		UGeometryCollectionComponent* Component = NewObject<UGeometryCollectionComponent>(GetTransientPackage());
		Component->SetRestCollection(Collection, true);
		Component->SetSimulatePhysics(false);
		PreviewComponent = Component;
	}
	if (PreviewComponent)
	{
		PreviewComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		// The preview scene also keeps the component referenced for the garbage collector, which
		// does not see this widget's own pointer.
		PreviewScene->AddComponent(PreviewComponent, FTransform::Identity);
	}

	// Creates the client and the command list, so the toolkit's commands and the framing below can
	// only follow it.
	SEditorViewport::Construct(SEditorViewport::FArguments());
	if (InToolkit.IsValid())
	{
		GetCommandList()->Append(InToolkit->GetToolkitCommands());
		FocusOnBox(InToolkit->GetAllRegionsBounds());
	}
}

STWContextViewport::~STWContextViewport()
{
	// A stroke still open here would get no mouse release from this viewport any more, so it is
	// closed while the toolkit can still be reached.
	if (const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin())
	{
		Pinned->EndPaintStroke();
	}
	if (PreviewComponent)
	{
		PreviewScene->RemoveComponent(PreviewComponent);
	}
	PreviewScene.Reset();
}

void STWContextViewport::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SEditorViewport::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	if (!SceneViewport)
	{
		return;
	}
	SceneViewport->OnDrawViewport(AllottedGeometry);
	const FIntPoint Size = SceneViewport->GetSizeXY();
	// Framing needs the aspect ratio, so a size with a zero side waits for a later tick. The flag
	// is set before the toolkit is pinned, so this happens once, and later resizes leave the
	// user's camera alone.
	if (!bFramedWithSize && Size.X > 0 && Size.Y > 0)
	{
		bFramedWithSize = true;
		if (const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin())
		{
			FocusOnBox(Pinned->GetAllRegionsBounds());
		}
	}
}

TSharedRef<FEditorViewportClient> STWContextViewport::MakeEditorViewportClient()
{
	return MakeShared<FTWContextViewportClient>(PreviewScene.Get(), Toolkit, SharedThis(this));
}

TSharedPtr<SWidget> STWContextViewport::MakeViewportToolbar()
{
	return SNew(SCommonEditorViewportToolbarBase, SharedThis(this));
}

void STWContextViewport::PopulateViewportOverlays(TSharedRef<SOverlay>) {}

TSharedPtr<FExtender> STWContextViewport::GetExtenders() const
{
	return MakeShared<FExtender>();
}

TSharedPtr<FTWContextViewportClient> STWContextViewport::GetContextClient() const
{
	// The unchecked cast holds because MakeEditorViewportClient creates no other client type; a
	// null client stays null.
	return StaticCastSharedPtr<FTWContextViewportClient>(Client);
}

void STWContextViewport::OnFocusViewportToSelection()
{
	if (const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin(); Pinned && Client)
	{
		Client->FocusViewportOnBox(Pinned->GetSelectionBounds(), true);
	}
}

void STWContextViewport::RefreshPreview()
{
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	// Without a live toolkit there is no asset to hand over, but the component is still marked
	// dirty and redrawn below.
	if (UGeometryCollectionComponent* Collection = Cast<UGeometryCollectionComponent>(PreviewComponent); Collection && Pinned)
	{
		Collection->SetRestCollection(Cast<UGeometryCollection>(Pinned->GetEditedAsset()), true);
	}
	if (PreviewComponent)
	{
		PreviewComponent->MarkRenderStateDirty();
	}
	Invalidate();
}

void STWContextViewport::FocusOnBox(const FBox& Box)
{
	// An invalid box, such as one no point was added to, has no usable centre or extent, so the
	// camera stays where it is.
	if (Client && Box.IsValid)
	{
		Client->FocusViewportOnBox(Box, true);
	}
	Invalidate();
}
