#include "Containers/Array.h"

// Out of line so that every TArray instantiation shares one cold failure path.
void UE::Core::Private::OnInvalidArrayIndex(int64 Index, int64 Num)
{
	FDebug::AssertFailed("IsValidIndex(Index)", __FILE__, __LINE__, "Array index out of bounds: %lld into an array of size %lld",
						 (long long)Index, (long long)Num);
}

void UE::Core::Private::OnArrayChangedDuringIteration()
{
	FDebug::AssertFailed("CurrentNum == InitialNum", __FILE__, __LINE__, "Array has changed during ranged-for iteration!");
}
