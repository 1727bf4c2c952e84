#include "Containers/Array.h"

// Out of line so that every TArray instantiation shares one cold failure path.
void UE::Core::Private::OnInvalidArrayIndex(int32 Index, int32 Num)
{
	FDebug::AssertFailed("IsValidIndex(Index)", __FILE__, __LINE__, "Array index out of bounds: %d into an array of size %d",
						 Index, Num);
}

void UE::Core::Private::OnArrayChangedDuringIteration()
{
	FDebug::AssertFailed("CurrentNum == InitialNum", __FILE__, __LINE__, "Array has changed during ranged-for iteration!");
}
