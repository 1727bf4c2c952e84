// Comparison helpers shared by the authoring-data tests.
#pragma once

#include "Authoring/TWHullDef.h"
#include "UObject/Class.h"

namespace TWTest
{
// Equal length and every hull equal field by field through reflection.
inline bool SameHulls(const TArray<FTWHullDef>& A, const TArray<FTWHullDef>& B)
{
	if (A.Num() != B.Num())
		return false;
	for (int32 Index = 0; Index < A.Num(); ++Index)
		if (!FTWHullDef::StaticStruct()->CompareScriptStruct(&A[Index], &B[Index]))
			return false;
	return true;
}
} // namespace TWTest
