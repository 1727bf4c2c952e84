// FEditorUndoClient: told after every undo and redo. FSelfRegisteringEditorUndoClient registers itself for its life.
#pragma once

#include "CoreMinimal.h"

struct FTransactionContext;

class UNREALED_API FEditorUndoClient
{
public:
	virtual ~FEditorUndoClient();
	virtual bool MatchesContext(const FTransactionContext& InContext,
								const TArray<TPair<UObject*, bool>>& TransactionObjectContexts) const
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
