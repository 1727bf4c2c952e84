/*
 * Provides the global editor engine, its undo and redo, and the scope objects built on them.
 * FScopedTransaction opens a transaction when constructed and ends it when destroyed, unless it
 * was cancelled. Undo and redo run in the transaction buffer, after which NotifyUndoClients tells
 * the registered clients and, on success, broadcasts PostUndoRedo.
 */
#include "Editor.h"

#include "EditorUndoClient.h"
#include "Editor/TransBuffer.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

FSimpleMulticastDelegate FEditorDelegates::OnEditorPreExit;
FSimpleMulticastDelegate FEditorDelegates::PostUndoRedo;
FSimpleMulticastDelegate FEditorDelegates::OnEditorInitialized;
FSimpleMulticastDelegate FEditorSupportDelegates::RedrawAllViewports;

namespace
{
UEditorEngine& EditorInstance()
{
	static UEditorEngine* Instance = new UEditorEngine(); // lives until the process ends, like the engine's
	return *Instance;
}
} // namespace

UEditorEngine* GEditor = &EditorInstance();

UEditorEngine::UEditorEngine()
{
	Trans = NewObject<UTransBuffer>(GetTransientPackage(), TEXT("TransBuffer"));
	// Rooted so that garbage collection does not take the buffer while the engine uses it.
	Trans->AddToRoot();
}

int32 UEditorEngine::BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject)
{
	(void)PrimaryObject;
	return Trans->Begin(TransactionContext, Description);
}

int32 UEditorEngine::EndTransaction()
{
	return Trans->End();
}
void UEditorEngine::CancelTransaction(int32 Index)
{
	Trans->Cancel(Index);
}

bool UEditorEngine::UndoTransaction(bool bCanRedo)
{
	const bool bOk = Trans->Undo(bCanRedo);
	NotifyUndoClients(bOk, true);
	return bOk;
}

bool UEditorEngine::RedoTransaction()
{
	const bool bOk = Trans->Redo();
	NotifyUndoClients(bOk, false);
	return bOk;
}

void UEditorEngine::NotifyUndoClients(bool bOk, bool bUndo)
{
	const TArray<TPair<UObject*, FTransactionObjectEvent>> Events =
		bOk ? CastChecked<UTransBuffer>(Trans)->GetLastAppliedObjectEvents() : TArray<TPair<UObject*, FTransactionObjectEvent>>();
	// An undone transaction that is kept for redo is the next one to redo, and a redone one is the
	// next to undo, so its context is read from the opposite side.
	const FTransactionContext Context = bUndo ? Trans->GetRedoContext() : Trans->GetUndoContext(false);
	// Clients may register or unregister inside their callbacks, so the loop walks a copy; one
	// added meanwhile is not notified this time.
	for (FEditorUndoClient* Client : TArray<FEditorUndoClient*>(UndoClients))
	{
		// A client that unregistered during an earlier client's notification is skipped.
		if (!UndoClients.Contains(Client) || (bOk && !Client->MatchesContext(Context, Events)))
			continue;
		// After a failed undo or redo no context filter applies: the clients still registered are
		// all told, with bOk false.
		if (bUndo)
			Client->PostUndo(bOk);
		else
			Client->PostRedo(bOk);
	}
	if (bOk)
		FEditorDelegates::PostUndoRedo.Broadcast();
}

void UEditorEngine::ResetTransaction(const FText& Reason)
{
	Trans->Reset(Reason);
}
void UEditorEngine::RegisterForUndo(FEditorUndoClient* Client)
{
	// AddUnique keeps a client that registers twice from being notified twice.
	UndoClients.AddUnique(Client);
}
void UEditorEngine::UnregisterForUndo(FEditorUndoClient* Client)
{
	UndoClients.Remove(Client);
}

FEditorUndoClient::~FEditorUndoClient()
{
	// Keeps a destroyed client from staying in the list as a dangling pointer. For a
	// self-registering client this is a second removal, which finds nothing.
	if (GEditor)
		GEditor->UnregisterForUndo(this);
}
FSelfRegisteringEditorUndoClient::FSelfRegisteringEditorUndoClient()
{
	GEditor->RegisterForUndo(this);
}
FSelfRegisteringEditorUndoClient::~FSelfRegisteringEditorUndoClient()
{
	GEditor->UnregisterForUndo(this);
}

FScopedTransaction::FScopedTransaction(const FText& SessionName, bool bShouldActuallyTransact)
{
	Construct(nullptr, SessionName, nullptr, bShouldActuallyTransact);
}
FScopedTransaction::FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
									   bool bShouldActuallyTransact)
{
	Construct(TransactionContext, SessionName, PrimaryObject, bShouldActuallyTransact);
}
void FScopedTransaction::Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
								   bool bShouldActuallyTransact)
{
	// Without a transaction Index keeps its initial value, so there is nothing to end or cancel
	// later.
	if (bShouldActuallyTransact && GEditor)
		Index = GEditor->BeginTransaction(TransactionContext, SessionName, PrimaryObject);
}
FScopedTransaction::~FScopedTransaction()
{
	if (IsOutstanding())
		GEditor->EndTransaction();
}
void FScopedTransaction::Cancel()
{
	if (IsOutstanding())
	{
		GEditor->CancelTransaction(Index);
		// Marks the transaction as finished, so the destructor does not end it after the cancel.
		Index = -1;
	}
}
