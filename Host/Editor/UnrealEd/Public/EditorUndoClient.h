// FEditorUndoClient: told after every undo and redo whose transaction it says concerns it (MatchesContext, asked with
// the transaction's context and each object the transaction recorded with what it changed there). A failed undo or
// redo is reported to every client. FSelfRegisteringEditorUndoClient registers itself for its life.
#pragma once

#include "CoreMinimal.h"
#include "Misc/TransactionObjectEvent.h"

struct FTransactionContext;

class UNREALED_API FEditorUndoClient
{
public:
	virtual ~FEditorUndoClient();
	virtual bool MatchesContext(const FTransactionContext& InContext,
								const TArray<TPair<UObject*, FTransactionObjectEvent>>& TransactionObjectContexts) const
	{
		(void)InContext;
		(void)TransactionObjectContexts;
		return true;
	}
	virtual void PostUndo(bool bSuccess) { (void)bSuccess; }
	virtual void PostRedo(bool bSuccess) { (void)bSuccess; }
};

class UNREALED_API FSelfRegisteringEditorUndoClient : public FEditorUndoClient
{
public:
	FSelfRegisteringEditorUndoClient();
	~FSelfRegisteringEditorUndoClient() override;
};
