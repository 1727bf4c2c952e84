// Room for arrays that a dynamic mesh fills one element at a time.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

namespace UE::Geometry
{

// Makes room in Array for Needed elements, doubling its room (at least 16) when it has too little: an array filled
// element by element then copies its elements about once, where the array's own growth by three eighths copies them
// about three times and touches as much fresh memory.
template <typename ElementType> void ReserveDoubling(TArray<ElementType>& Array, int32 Needed)
{
	if (Needed > Array.Max())
	{
		Array.Reserve(FMath::Max3(Needed, 2 * Array.Num(), 16));
	}
}

} // namespace UE::Geometry
