// UEditorEngine: the editor's engine object, reached through GEditor. It owns the transaction buffer and the undo
// clients. In the host it is a plain object created with the UnrealEd module and alive until the process ends.
#pragma once

#include "CoreMinimal.h"
#include "Editor/TransBuffer.h"

class FEditorUndoClient;

class UNREALED_API UEditorEngine
{
public:
	UEditorEngine();
	~UEditorEngine();

	UTransBuffer* Trans;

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

private:
	TArray<FEditorUndoClient*> UndoClients;
};

extern UNREALED_API UEditorEngine* GEditor;
