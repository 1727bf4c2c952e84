// Chunked polls of a cancellation token in the long loops of the mesh stages: one poll every CancelPollInterval
// elements, so a loop over millions of elements stops within milliseconds at no per-element cost.
#pragma once

#include "CoreMinimal.h"
#include "TWCancellationToken.h"

namespace TW
{
// [elements] A power of two.
constexpr int32 CancelPollInterval = 4096;

// The error of a mesh stage that a stop of its token ended.
inline const TCHAR* GetMeshStageCancelledMessage()
{
	return TEXT("Collision generation was cancelled.");
}

// True when Cancel is set and stopped; polls it at element 0 and every CancelPollInterval elements after.
inline bool ShouldStopAtElement(const FTWCancellationToken* Cancel, int32 Element)
{
	return Cancel && (Element & (CancelPollInterval - 1)) == 0 && Cancel->ShouldStop();
}
} // namespace TW
