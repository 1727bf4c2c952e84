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

// The paint fields of Hull (triangles, samples, weights and the stale flag), to compare with HasSamePaintState.
inline FTWHullDef CopyPaint(const FTWHullDef& Hull)
{
	FTWHullDef Paint;
	Paint.Triangles = Hull.Triangles;
	Paint.PaintSamples = Hull.PaintSamples;
	Paint.PaintWeights = Hull.PaintWeights;
	Paint.bStale = Hull.bStale;
	return Paint;
}
} // namespace TWTest
