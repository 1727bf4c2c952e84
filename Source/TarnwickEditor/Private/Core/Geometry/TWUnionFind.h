// Union-find over indices stored as a parent array (each root is its own parent).
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// The root of Index's set; halves the path on the way (each visited entry takes its grandparent).
inline int32 FindUnionRoot(TArray<int32>& Parents, int32 Index)
{
	while (Parents[Index] != Index)
	{
		Parents[Index] = Parents[Parents[Index]];
		Index = Parents[Index];
	}
	return Index;
}
} // namespace TW
