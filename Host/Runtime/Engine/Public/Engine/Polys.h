// FPoly: one convex polygon of a brush: its vertices in order around it, in the brush's space. The host keeps only
// the positions.
#pragma once

#include "CoreMinimal.h"

struct FPoly
{
	TArray<FVector3f> Vertices;
};
