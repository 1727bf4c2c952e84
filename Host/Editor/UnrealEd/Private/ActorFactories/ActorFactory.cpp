/*
 * Gives a volume actor a brush model shaped by a brush builder, and takes the model off the actor
 * if the build fails.
 */
#include "ActorFactories/ActorFactory.h"

#include "GameFramework/Volume.h"
#include "UObject/UObjectGlobals.h"

void UActorFactory::CreateBrushForVolumeActor(AVolume* NewActor, UBrushBuilder* BrushBuilder)
{
	if (!NewActor || !BrushBuilder)
		return;
	UModel* Model = NewObject<UModel>(NewActor, NAME_None, RF_Transactional);
	// Set before Build, because a builder such as UCubeBuilder writes its polygons into the
	// actor's Brush.
	NewActor->Brush = Model;
	NewActor->BrushBuilder = BrushBuilder;
	if (!BrushBuilder->Build(NewActor->GetWorld(), NewActor))
	{
		NewActor->Brush = nullptr;
		return;
	}
	NewActor->GetBrushComponent()->Brush = Model;
	NewActor->GetBrushComponent()->MarkRenderStateDirty();
}
