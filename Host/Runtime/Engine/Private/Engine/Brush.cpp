// Brush actors, their model and component, and volumes.
#include "Engine/Brush.h"
#include "GameFramework/Volume.h"
#include "UObject/UObjectGlobals.h"

FBox UModel::GetBounds() const
{
	FBox Box(ForceInit);
	for (const FPoly& Poly : Polys)
		for (const FVector3f& Vertex : Poly.Vertices)
			Box += FVector(Vertex);
	return Box;
}

bool UBrushBuilder::Build(UWorld*, ABrush*)
{
	return false;
}

FBoxSphereBounds UBrushComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (!Brush || !Brush->GetBounds().IsValid)
		return USceneComponent::CalcBounds(LocalToWorld);
	return FBoxSphereBounds(Brush->GetBounds().TransformBy(LocalToWorld));
}

ABrush::ABrush()
{
	BrushComponent = FObjectInitializer::Get().CreateDefaultSubobject<UBrushComponent>(TEXT("BrushComponent0"));
	RootComponent = BrushComponent.Get();
}

// Volumes only mark space: their brush collides with nothing and never becomes navigation geometry.
AVolume::AVolume()
{
	GetBrushComponent()->CollisionEnabled = ECollisionEnabled::NoCollision;
	GetBrushComponent()->SetCanEverAffectNavigation(false);
}

FBoxSphereBounds AVolume::GetBounds() const
{
	return GetBrushComponent()->CalcBounds(GetBrushComponent()->GetComponentTransform());
}
