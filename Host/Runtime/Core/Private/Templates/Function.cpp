#include "Templates/Function.h"

// Reports a call through an empty TFunction as a failed assertion.
void UE::Core::Private::Function::OnUnboundCall()
{
	FDebug::AssertFailed("IsSet()", __FILE__, __LINE__, "Attempting to call an unbound TFunction!");
}
