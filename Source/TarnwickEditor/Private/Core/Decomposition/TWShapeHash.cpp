/*
 * Threads one running 64-bit hash through every count and coordinate, each step starting from the
 * last result, so reordering shapes or vertices changes the outcome.
 */
#include "Core/Decomposition/TWShapeHash.h"

#include <bit>
#include <cstring>

namespace TW
{
namespace
{
static_assert(std::endian::native == std::endian::little, "The hash reads integers and doubles in little-endian order");

uint64 HashInt64(uint64 Hash, int64 Value)
{
	return HashBytesFNV1a(Hash, &Value, sizeof(Value));
}
} // namespace

uint64 HashBytesFNV1a(uint64 Hash, const void* Data, SIZE_T Size)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	for (SIZE_T Index = 0; Index < Size; ++Index)
	{
		Hash = (Hash ^ Bytes[Index]) * SolverHashPrime;
	}
	return Hash;
}

uint64 HashShapes(TArrayView<const FTWShape> Shapes)
{
	uint64 Hash = HashInt64(SolverHashStartValue, Shapes.Num());
	for (const FTWShape& Shape : Shapes)
	{
		// The count marks where each shape ends: hulls of 4 and 5 vertices feed different bytes
		// than 5 and 4 over the same points.
		Hash = HashInt64(Hash, Shape.Vertices.Num());
		for (const FVector& Vertex : Shape.Vertices)
		{
			// Bytes are hashed, not values, so 0.0 and -0.0 count as different.
			const double Coordinates[3] = {Vertex.X, Vertex.Y, Vertex.Z};
			Hash = HashBytesFNV1a(Hash, Coordinates, sizeof(Coordinates));
		}
	}
	return Hash;
}
} // namespace TW
