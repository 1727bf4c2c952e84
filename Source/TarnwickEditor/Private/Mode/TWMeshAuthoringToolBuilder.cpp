/*
 * Creates the authoring tool for the current selection, using one component search both to decide
 * whether it can start and to choose what it edits.
 */
#include "Mode/TWMeshAuthoringToolBuilder.h"

#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"
#include "InteractiveToolManager.h"
#include "Mode/TWMeshAuthoringTool.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

bool UTWMeshAuthoringToolBuilder::CanBuildTool(const FToolBuilderState& SceneState) const
{
	return FindTargetComponent(SceneState) != nullptr;
}

UInteractiveTool* UTWMeshAuthoringToolBuilder::BuildTool(const FToolBuilderState& SceneState) const
{
	UTWMeshAuthoringTool* Tool = NewObject<UTWMeshAuthoringTool>(SceneState.ToolManager);
	// Both fields have to be set before the tool's Setup runs, which reads them to load the mesh
	// and choose its defaults.
	Tool->Component = FindTargetComponent(SceneState);
	Tool->Operation = Operation;
	return Tool;
}

UStaticMeshComponent* UTWMeshAuthoringToolBuilder::FindTargetComponent(const FToolBuilderState& SceneState)
{
	// A directly selected component wins over those of selected actors, and the first match is
	// taken. Components without a static mesh are passed over, as there would be nothing to
	// extract.
	for (UActorComponent* Selected : SceneState.SelectedComponents)
	{
		UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(Selected);
		if (IsValid(MeshComponent) && MeshComponent->GetStaticMesh())
		{
			return MeshComponent;
		}
	}
	for (AActor* Actor : SceneState.SelectedActors)
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		TArray<UStaticMeshComponent*> Components;
		Actor->GetComponents(Components);
		for (UStaticMeshComponent* MeshComponent : Components)
		{
			if (MeshComponent && MeshComponent->GetStaticMesh())
			{
				return MeshComponent;
			}
		}
	}
	return nullptr;
}
