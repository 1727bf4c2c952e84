// 64- and 32-bit hashes of byte buffers, under the engine's CityHash names. The values here are this host's own
// stable hash, not Google's CityHash: they are the same on every run and machine of one build, and nothing
// persisted or compared across builds depends on them (callers only key in-memory maps with them).
#pragma once

#include "HAL/Platform.h"

CORE_API uint64 CityHash64(const char* Buffer, uint32 Length);
CORE_API uint64 CityHash64WithSeed(const char* Buffer, uint32 Length, uint64 Seed);
CORE_API uint32 CityHash32(const char* Buffer, uint32 Length);
