// The hash of a solver's raw hulls that SolverOutputHash and the benchmark's golden table record: 64-bit FNV-1a over
// the shape count, then per shape its vertex count and the bytes of its vertices. Only vertex data enters it, so the
// same hulls hash the same on every machine whose solver produced the same doubles.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"

namespace TW
{
// The start value of every hash the golden table records (this one and the benchmark's input-mesh hash). Recorded
// hashes depend on it: changing it invalidates every recorded table.
constexpr uint64 SolverHashStartValue = 0x5457436f41434431ull;
constexpr uint64 SolverHashPrime = 0x100000001b3ull;

// Folds Size bytes into Hash with FNV-1a.
uint64 HashBytesFNV1a(uint64 Hash, const void* Data, SIZE_T Size);

// Count of shapes as int64 little-endian, then for each shape its vertex count as int64 and each vertex's x, y, z as
// the 8 little-endian bytes of each double.
uint64 HashShapes(TArrayView<const FTWShape> Shapes);
} // namespace TW
