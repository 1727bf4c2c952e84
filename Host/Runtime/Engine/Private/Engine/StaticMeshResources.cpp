/*
 * Packs a static mesh's vertex data and indices into raw byte arrays whose element size is chosen
 * when they are filled. Init stores UVs as floats or half floats and records the choice in a flag,
 * which GetVertexUV needs to read the bytes back. SetIndices makes a similar choice between 16 and
 * 32 bits, and GetCopy widens the result again through the array view.
 */
#include "StaticMeshResources.h"

#include <cstring>

// IEEE 754 binary16 with round-to-nearest-even; values beyond the half range become infinity.
uint16 FStaticMeshVertexBuffer::FloatToHalf(float Value)
{
	uint32 Bits;
	std::memcpy(&Bits, &Value, 4);
	const uint32 Sign = (Bits >> 16) & 0x8000u;
	// Rebiases the exponent from 127 to 15, so 1.0 gives 15. Results from 1 to 30 are normal
	// halves.
	const int32 Exponent = static_cast<int32>((Bits >> 23) & 0xffu) - 127 + 15;
	uint32 Mantissa = Bits & 0x7fffffu;
	if (((Bits >> 23) & 0xffu) == 0xffu)
		return static_cast<uint16>(Sign | 0x7c00u | (Mantissa ? 0x200u : 0u));
	if (Exponent >= 31)
		return static_cast<uint16>(Sign | 0x7c00u);
	if (Exponent <= 0)
	{
		// Below 2^-25, which is half the smallest subnormal, the value rounds to a signed zero.
		if (Exponent < -10)
			return static_cast<uint16>(Sign);
		// A subnormal has no implied leading bit, so the bit is made explicit and shifted down
		// with the rest: 2^-15 has Exponent 0 and Shift 14, and becomes 0x200.
		Mantissa |= 0x800000u;
		const uint32 Shift = static_cast<uint32>(14 - Exponent);
		uint32 Half = Mantissa >> Shift;
		const uint32 Rest = Mantissa & ((1u << Shift) - 1u);
		const uint32 HalfWay = 1u << (Shift - 1u);
		if (Rest > HalfWay || (Rest == HalfWay && (Half & 1u)))
			++Half;
		return static_cast<uint16>(Sign | Half);
	}
	uint32 Half = (static_cast<uint32>(Exponent) << 10) | (Mantissa >> 13);
	const uint32 Rest = Mantissa & 0x1fffu;
	// 65520 lies midway between 65504 and 65536: Half is the odd 0x7bff, so the tie rounds up to
	// 0x7c00, infinity.
	if (Rest > 0x1000u || (Rest == 0x1000u && (Half & 1u)))
		++Half; // may carry into the exponent, which is the correct rounding up to the next binade or infinity
	return static_cast<uint16>(Sign | Half);
}

float FStaticMeshVertexBuffer::HalfToFloat(uint16 Half)
{
	const uint32 Sign = (static_cast<uint32>(Half) & 0x8000u) << 16;
	const uint32 Exponent = (Half >> 10) & 0x1fu;
	uint32 Mantissa = Half & 0x3ffu;
	uint32 Bits;
	if (Exponent == 0)
	{
		if (Mantissa == 0)
			Bits = Sign;
		else
		{
			// Shifts a subnormal up until bit 10 is set, since a float can hold it as a normal
			// number. 0x200 takes one shift, leaving E at 0 and the exponent field at 112, which
			// is 2^-15.
			int32 E = -1;
			do
			{
				++E;
				Mantissa <<= 1;
			} while (!(Mantissa & 0x400u));
			Bits = Sign | (static_cast<uint32>(127 - 15 - E) << 23) | ((Mantissa & 0x3ffu) << 13);
		}
	}
	else if (Exponent == 31)
		Bits = Sign | 0x7f800000u | (Mantissa << 13);
	else
		Bits = Sign | ((Exponent - 15 + 127) << 23) | (Mantissa << 13);
	float Value;
	std::memcpy(&Value, &Bits, 4);
	return Value;
}

void FStaticMeshVertexBuffer::Init(int32 InNumVertices, int32 InNumTexCoords, bool bInFullPrecisionUVs,
								   const TArray<FVector3f>& InTangentZ, const TArray<FVector2f>& UVs)
{
	check(UVs.Num() == InNumVertices * InNumTexCoords);
	NumVertices = InNumVertices;
	NumTexCoords = InNumTexCoords;
	bFullPrecisionUVs = bInFullPrecisionUVs;
	TangentZ = InTangentZ;
	// Keeps one normal per vertex even when the input has more or fewer.
	TangentZ.SetNum(InNumVertices);
	TexCoordBytes.Reset();
	if (bFullPrecisionUVs)
	{
		TexCoordBytes.SetNumZeroed(UVs.Num() * static_cast<int32>(sizeof(FVector2f)));
		if (UVs.Num())
			std::memcpy(TexCoordBytes.GetData(), UVs.GetData(), TexCoordBytes.Num());
		return;
	}
	TexCoordBytes.SetNumZeroed(UVs.Num() * 4);
	uint16* Halves = reinterpret_cast<uint16*>(TexCoordBytes.GetData());
	for (int32 Index = 0; Index < UVs.Num(); ++Index)
	{
		Halves[Index * 2] = FloatToHalf(UVs[Index].X);
		Halves[Index * 2 + 1] = FloatToHalf(UVs[Index].Y);
	}
}

FVector2f FStaticMeshVertexBuffer::GetVertexUV(uint32 VertexIndex, uint32 UVIndex) const
{
	check(static_cast<int32>(VertexIndex) < NumVertices && static_cast<int32>(UVIndex) < NumTexCoords);
	// UVs are grouped by vertex: with two channels, vertex 3, channel 1 is slot 7, stored in
	// halves 14 and 15.
	const int32 Slot = static_cast<int32>(VertexIndex) * NumTexCoords + static_cast<int32>(UVIndex);
	if (bFullPrecisionUVs)
		return reinterpret_cast<const FVector2f*>(TexCoordBytes.GetData())[Slot];
	const uint16* Halves = reinterpret_cast<const uint16*>(TexCoordBytes.GetData());
	return FVector2f(HalfToFloat(Halves[Slot * 2]), HalfToFloat(Halves[Slot * 2 + 1]));
}

void FRawStaticIndexBuffer::SetIndices(const TArray<uint32>& InIndices, EIndexBufferStride::Type DesiredStride)
{
	uint32 MaxIndex = 0;
	for (uint32 Index : InIndices)
		MaxIndex = FMath::Max(MaxIndex, Index);
	// 65535 still fits 16 bits, so AutoDetect widens from 65536 upward and keeps an empty list
	// narrow.
	b32Bit = DesiredStride == EIndexBufferStride::Force32Bit ||
			 (DesiredStride == EIndexBufferStride::AutoDetect && MaxIndex > 0xffffu);
	IndexStorage.Reset();
	if (b32Bit)
	{
		IndexStorage.SetNumZeroed(InIndices.Num() * 4);
		if (InIndices.Num())
			std::memcpy(IndexStorage.GetData(), InIndices.GetData(), IndexStorage.Num());
	}
	else
	{
		// The narrowing cast below would silently cut a larger index.
		check(MaxIndex <= 0xffffu);
		IndexStorage.SetNumZeroed(InIndices.Num() * 2);
		uint16* Narrow = reinterpret_cast<uint16*>(IndexStorage.GetData());
		for (int32 Index = 0; Index < InIndices.Num(); ++Index)
			Narrow[Index] = static_cast<uint16>(InIndices[Index]);
	}
	CachedNumIndices = InIndices.Num();
}

void FRawStaticIndexBuffer::GetCopy(TArray<uint32>& OutIndices) const
{
	const FIndexArrayView View = GetArrayView();
	OutIndices.SetNum(View.Num());
	for (int32 Index = 0; Index < View.Num(); ++Index)
		OutIndices[Index] = View[Index];
}

int32 FStaticMeshLODResources::GetNumTriangles() const
{
	int32 Count = 0;
	for (const FStaticMeshSection& Section : Sections)
		Count += static_cast<int32>(Section.NumTriangles);
	return Count;
}
