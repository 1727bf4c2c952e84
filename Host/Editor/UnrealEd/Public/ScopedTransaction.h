// FScopedTransaction: Begin on construction, End on destruction, unless Cancel()ed (which rolls the objects back).
#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"

// Ties an editor transaction to a C++ scope, with Index recording whether this object holds one;
// copying is deleted so that two objects cannot share it.
class UObject;

class UNREALED_API FScopedTransaction
{
public:
	explicit FScopedTransaction(const FText& SessionName, bool bShouldActuallyTransact = true);
	FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
					   bool bShouldActuallyTransact = true);
	~FScopedTransaction();
	FScopedTransaction(const FScopedTransaction&) = delete;
	FScopedTransaction& operator=(const FScopedTransaction&) = delete;

	void Cancel();
	bool IsOutstanding() const { return Index != -1; }

private:
	void Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
				   bool bShouldActuallyTransact);
	// -1 means no transaction is held. IsOutstanding tests for just that value, so 0 counts as
	// outstanding.
	int32 Index = -1;
};
