// UEditorEngine: the editor's engine object, reached through GEditor. It owns the transaction buffer, the undo
// clients and the level editor's selection sets (actors, components, other objects). In the host it is a plain object created
// with the UnrealEd module and alive until the process ends.
#pragma once

#include "CoreMinimal.h"
#include "Editor/Transactor.h"
#include "UObject/ObjectPtr.h"

class AActor;
class FEditorUndoClient;
class FLevelEditorViewportClient;
class UActorComponent;
class USelection;

class UNREALED_API UEditorEngine
{
public:
	UEditorEngine();

	// The undo buffer, a UTransBuffer created with the editor engine and alive as long as it.
	TObjectPtr<UTransactor> Trans;

	int32 BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject);
	int32 BeginTransaction(const FText& Description) { return BeginTransaction(nullptr, Description, nullptr); }
	int32 EndTransaction();
	void CancelTransaction(int32 Index);
	bool UndoTransaction(bool bCanRedo = true);
	bool RedoTransaction();
	void ResetTransaction(const FText& Reason);
	bool IsTransactionActive() const { return Trans->IsActive(); }

	void RegisterForUndo(FEditorUndoClient* Client);
	void UnregisterForUndo(FEditorUndoClient* Client);

	// The selection sets, in selection order, created on first use and alive until the process ends. Each set
	// broadcasts USelection::SelectionChangedEvent with itself after every change.
	USelection* GetSelectedActors() const;
	USelection* GetSelectedComponents() const;
	USelection* GetSelectedObjects() const;

	// Selects or deselects Actor (not null); deselecting an actor also deselects its components. The sets notify
	// on every change themselves, so bNotify and bSelectEvenIfHidden change nothing here.
	void SelectActor(AActor* Actor, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden = false);
	// Selects or deselects Component (not null).
	void SelectComponent(UActorComponent* Component, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden = false);
	// Empties the actor and component selections.
	void SelectNone(bool bNoteSelectionChange, bool bDeselectBSPSurfs = true, bool bWarnAboutManyActors = true);

	// The level editor's viewport clients in creation order; each client adds and removes itself.
	const TArray<FLevelEditorViewportClient*>& GetLevelViewportClients() const { return LevelViewportClients; }
	void AddLevelViewportClient(FLevelEditorViewportClient* Client) { LevelViewportClients.AddUnique(Client); }
	void RemoveLevelViewportClient(FLevelEditorViewportClient* Client) { LevelViewportClients.Remove(Client); }

private:
	// PostUndo or PostRedo on every client that the applied transaction concerns (all of them after a failure).
	void NotifyUndoClients(bool bOk, bool bUndo);

	TArray<FEditorUndoClient*> UndoClients;
	TArray<FLevelEditorViewportClient*> LevelViewportClients;
	mutable USelection* SelectedActors = nullptr;
	mutable USelection* SelectedComponents = nullptr;
	mutable USelection* SelectedObjects = nullptr;
};

extern UNREALED_API UEditorEngine* GEditor;
