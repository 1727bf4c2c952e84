// The process-wide hull-count warning threshold of the generation pipeline: written on the game thread (from the plug-in
// settings), read by generation workers. One 32-bit value, stored and loaded atomically.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// The value stored last; 32 before the first call. Zero turns the hull-count warning off. Any thread.
TARNWICKEDITOR_API int32 GetHullCountWarningThreshold();
// Stores Threshold, negative values as 0. Takes effect at the next generation.
TARNWICKEDITOR_API void SetHullCountWarningThreshold(int32 Threshold);
} // namespace TW
