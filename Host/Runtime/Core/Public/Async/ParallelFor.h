// ParallelFor calls Body once for every index in [0, Num) on the task workers and on the calling thread, and returns
// when every call has returned. Indices are handed out in ascending order, but calls run in any order on any thread.
#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"
#include "Templates/Function.h"

enum class EParallelForFlags : uint8
{
	None = 0,
	ForceSingleThread = 1 << 0,
	Unbalanced = 1 << 1,
	BackgroundPriority = 1 << 3
};
ENUM_CLASS_FLAGS(EParallelForFlags);

CORE_API void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags = EParallelForFlags::None);
CORE_API void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, bool bForceSingleThread);
CORE_API void ParallelFor(const TCHAR* DebugName, int32 Num, int32 MinBatchSize, TFunctionRef<void(int32)> Body,
						  EParallelForFlags Flags = EParallelForFlags::None);
