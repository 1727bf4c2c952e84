// Text render components, their actor, and the proxy that draws their text as triangles.
#include "Components/TextRenderComponent.h"
#include "Engine/TextRenderActor.h"
#include "Materials/Material.h"
#include "PrimitiveSceneProxy.h"
#include "SceneManagement.h"
#include "Rendering/TextOutlineMesh.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// The text's plane point (line-height units) as a component-space position: the line runs along -Y (so it reads
// from +X) and up along Z, shifted by the alignments.
struct FTextPlacement
{
	float Size = 0.0f;
	float OffsetX = 0.0f;
	float OffsetZ = 0.0f;

	// Width is in the same line-height units as the points, and the offsets stay in them until
	// ToComponent applies Size. A negative world size counts as 0.
	FTextPlacement(const UTextRenderComponent& Component, float Width) : Size(FMath::Max(0.0f, Component.WorldSize))
	{
		// For a Width of 4 the offset is -2 when centred, -4 when right-aligned and 0 otherwise.
		OffsetX = Component.HorizontalAlignment == EHTA_Center	? -0.5f * Width
				  : Component.HorizontalAlignment == EHTA_Right ? -Width
																: 0.0f;
		OffsetZ = Component.VerticalAlignment == EVRTA_TextBottom	? 0.0f
				  : Component.VerticalAlignment == EVRTA_TextCenter ? -0.5f
																	: -1.0f;
	}
	FVector3f ToComponent(const FVector2f& Point) const
	{
		// With Size 10, a centred Width of 4 and bottom alignment, the point (1, 0.5) becomes Y =
		// -(1 - 2) * 10 = 10 and Z = 0.5 * 10 = 5.
		return FVector3f(0.0f, -(Point.X + OffsetX) * Size, (Point.Y + OffsetZ) * Size);
	}
};

class FTextRenderSceneProxy : public FPrimitiveSceneProxy
{
public:
	FTextRenderSceneProxy(const UTextRenderComponent* Component, const TW::FTextOutlineMesh& Text)
		: FPrimitiveSceneProxy(Component)
	{
		const FTextPlacement Placement(*Component, Text.Width);
		TSharedPtr<FMeshBatchGeometry> Built = MakeShared<FMeshBatchGeometry>();
		for (const FVector2f& Point : Text.Points)
		{
			Built->Positions.Add(Placement.ToComponent(Point));
			Built->Colors.Add(Component->TextRenderColor);
			// Bounds are gathered in world space, so each point passes through LocalToWorld first.
			const FVector4 World = LocalToWorld.TransformPosition(FVector(Built->Positions.Last()));
			Bounds += FVector(World.X, World.Y, World.Z);
		}
		// Counter-clockwise in the text's plane is counter-clockwise to a reader on the +X side, which makes
		// (V2 - V0) x (V1 - V0) point at the reader: the engine's front faces.
		Built->Indices = Text.Indices;
		// The geometry is filled while still mutable and then kept as const, so each batch can
		// share it by pointer instead of copying it.
		Geometry = MoveTemp(Built);
		Material = Component->TextMaterial;
	}

	void DrawDynamicElements(FPrimitiveDrawInterface* PDI, const FSceneView*) override
	{
		if (!Material || Geometry->GetNumTriangles() == 0)
			return;
		FMeshBatch Mesh;
		Mesh.Geometry = Geometry;
		Mesh.LocalToWorld = LocalToWorld;
		Mesh.MaterialRenderProxy = Material->GetRenderProxy();
		Mesh.DepthPriorityGroup = SDPG_World;
		PDI->DrawMesh(Mesh);
	}

private:
	TSharedPtr<const FMeshBatchGeometry> Geometry;
	const UMaterialInterface* Material = nullptr;
};
} // namespace

UTextRenderComponent::UTextRenderComponent()
{
	// Must run before the lookup, because FindObject only finds objects already in memory. If the
	// material is not found, TextMaterial is null and the proxy draws nothing.
	UMaterialInterface::InitDefaultMaterials();
	TextMaterial = FindObject<UMaterialInterface>(
		nullptr, TEXT("/Engine/EngineMaterials/DefaultTextMaterialOpaque.DefaultTextMaterialOpaque"));
	CollisionEnabled = ECollisionEnabled::NoCollision;
	bCanEverAffectNavigation = false;
}

// The proxy bakes text, size and colour into its vertices when it is created, so each of these
// setters has to mark the render state dirty for a change to show.
void UTextRenderComponent::SetText(const FText& Value)
{
	Text = Value;
	MarkRenderStateDirty();
}

void UTextRenderComponent::SetWorldSize(float Value)
{
	WorldSize = Value;
	MarkRenderStateDirty();
}

void UTextRenderComponent::SetTextRenderColor(FColor Value)
{
	TextRenderColor = Value;
	MarkRenderStateDirty();
}

FPrimitiveSceneProxy* UTextRenderComponent::CreateSceneProxy()
{
	const TW::FTextOutlineMesh Mesh = TW::BuildTextOutlineMesh(Text.ToString());
	// Text that yields no triangles gets no proxy at all.
	return Mesh.Indices.Num() > 0 ? new FTextRenderSceneProxy(this, Mesh) : nullptr;
}

// Builds the outline again instead of asking the proxy, so the bounds follow the current text even
// when no proxy exists. Using the same FTextPlacement keeps them in line with the drawn triangles.
FBoxSphereBounds UTextRenderComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const TW::FTextOutlineMesh Mesh = TW::BuildTextOutlineMesh(Text.ToString());
	const FTextPlacement Placement(*this, Mesh.Width);
	FBox Box(ForceInit);
	for (const FVector2f& Point : Mesh.Points)
		Box += FVector(Placement.ToComponent(Point));
	// A box that received no points is invalid, so text without outline points falls back to the
	// base class bounds.
	return Box.IsValid ? FBoxSphereBounds(Box.TransformBy(LocalToWorld)) : USceneComponent::CalcBounds(LocalToWorld);
}

ATextRenderActor::ATextRenderActor()
{
	TextRender = FObjectInitializer::Get().CreateDefaultSubobject<UTextRenderComponent>(TEXT("NewTextRenderComponent"));
	// The text component is the root, so the actor's transform is the text's transform.
	RootComponent = TextRender.Get();
}
