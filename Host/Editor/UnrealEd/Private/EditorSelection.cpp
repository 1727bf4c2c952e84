/*
 * Keeps the editor's selection sets for actors, components and objects, and routes select and
 * deselect calls to them. A set is created when it is first asked for, so the getters can be
 * called at any time without a setup step.
 */
#include "Editor/EditorEngine.h"

#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "Selection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
USelection* MakeSelectionSet(USelection*& Set, const TCHAR* Name)
{
	if (!Set)
	{
		// Set refers to the engine's own pointer, so the new object is stored there and later
		// calls return the same one.
		Set = NewObject<USelection>(GetTransientPackage(), FName(Name));
		// Rooting keeps the garbage collector from destroying the set.
		Set->AddToRoot();
	}
	return Set;
}
} // namespace

USelection* UEditorEngine::GetSelectedActors() const
{
	return MakeSelectionSet(SelectedActors, TEXT("SelectedActors"));
}

USelection* UEditorEngine::GetSelectedComponents() const
{
	return MakeSelectionSet(SelectedComponents, TEXT("SelectedComponents"));
}

USelection* UEditorEngine::GetSelectedObjects() const
{
	return MakeSelectionSet(SelectedObjects, TEXT("SelectedObjects"));
}

void UEditorEngine::SelectActor(AActor* Actor, bool bInSelected, bool /*bNotify*/, bool /*bSelectEvenIfHidden*/)
{
	check(Actor);
	// Deselecting an actor drops its components first, so listeners told of the actor's change no
	// longer find them selected.
	if (!bInSelected)
		for (UActorComponent* Component : Actor->GetAllComponents())
			if (Component && GetSelectedComponents()->IsSelected(Component))
				GetSelectedComponents()->Deselect(Component);
	GetSelectedActors()->Select(Actor, bInSelected);
}

void UEditorEngine::SelectComponent(UActorComponent* Component, bool bInSelected, bool /*bNotify*/,
									bool /*bSelectEvenIfHidden*/)
{
	check(Component);
	GetSelectedComponents()->Select(Component, bInSelected);
}

void UEditorEngine::SelectNone(bool /*bNoteSelectionChange*/, bool /*bDeselectBSPSurfs*/, bool /*bWarnAboutManyActors*/)
{
	GetSelectedComponents()->DeselectAll();
	GetSelectedActors()->DeselectAll();
}
