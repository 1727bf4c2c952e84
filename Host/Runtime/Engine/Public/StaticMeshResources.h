// Render data of a Static Mesh: per LOD the CPU copies of the position, tangent/UV and index buffers and the
// material sections, as UStaticMesh::Build writes them.
#pragma once

#include "Containers/Array.h"
#include "CoreMinimal.h"
#include "Math/Box.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

class ENGINE_API FPositionVertexBuffer
{
public:
	void Init(const TArray<FVector3f>& InPositions) { Positions = InPositions; }
	uint32 GetNumVertices() const { return static_cast<uint32>(Positions.Num()); }
	uint32 GetStride() const { return sizeof(FVector3f); }
	const FVector3f& VertexPosition(uint32 Index) const { return Positions[static_cast<int32>(Index)]; }
	// Null when the buffer is empty.
	const void* GetVertexData() const { return Positions.Num() ? Positions.GetData() : nullptr; }

private:
	TArray<FVector3f> Positions;
};

// Tangent frames and texture coordinates per vertex. UVs are stored as two floats per channel with full precision,
// else as two IEEE half floats (the raw layout GetTexCoordData exposes).
class ENGINE_API FStaticMeshVertexBuffer
{
public:
	// UVs holds NumVertices * NumTexCoords entries, vertex-major.
	void Init(int32 NumVertices, int32 NumTexCoords, bool bUseFullPrecisionUVs, const TArray<FVector3f>& InTangentZ,
			  const TArray<FVector2f>& UVs);
	uint32 GetNumVertices() const { return static_cast<uint32>(NumVertices); }
	uint32 GetNumTexCoords() const { return static_cast<uint32>(NumTexCoords); }
	bool GetUseFullPrecisionUVs() const { return bFullPrecisionUVs; }
	// Null when there are no texture coordinates.
	const void* GetTexCoordData() const { return TexCoordBytes.Num() ? TexCoordBytes.GetData() : nullptr; }
	// The stored UV, decoded from half precision when needed.
	FVector2f GetVertexUV(uint32 VertexIndex, uint32 UVIndex) const;
	FVector3f VertexTangentZ(uint32 VertexIndex) const { return TangentZ[static_cast<int32>(VertexIndex)]; }

	static uint16 FloatToHalf(float Value);
	static float HalfToFloat(uint16 Half);

private:
	int32 NumVertices = 0;
	int32 NumTexCoords = 0;
	bool bFullPrecisionUVs = false;
	TArray<FVector3f> TangentZ;
	TArray<uint8> TexCoordBytes;
};

struct FStaticMeshVertexBuffers
{
	FPositionVertexBuffer PositionVertexBuffer;
	FStaticMeshVertexBuffer StaticMeshVertexBuffer;
};

namespace EIndexBufferStride
{
enum Type
{
	Force16Bit = 1,
	Force32Bit = 2,
	AutoDetect = 3,
};
} // namespace EIndexBufferStride

// A read-only view of 16- or 32-bit indices.
class FIndexArrayView
{
public:
	FIndexArrayView() = default;
	FIndexArrayView(const void* InData, int32 InNumIndices, bool bIn32Bit)
		: Data(InData), NumIndices(InNumIndices), b32Bit(bIn32Bit)
	{
	}
	int32 Num() const { return NumIndices; }
	uint32 operator[](int32 Index) const
	{
		return b32Bit ? static_cast<const uint32*>(Data)[Index] : static_cast<const uint16*>(Data)[Index];
	}

private:
	const void* Data = nullptr;
	int32 NumIndices = 0;
	bool b32Bit = false;
};

class ENGINE_API FRawStaticIndexBuffer
{
public:
	// AutoDetect picks 16 bit when every index fits.
	void SetIndices(const TArray<uint32>& InIndices, EIndexBufferStride::Type DesiredStride);
	void GetCopy(TArray<uint32>& OutIndices) const;
	FIndexArrayView GetArrayView() const { return FIndexArrayView(IndexStorage.GetData(), GetNumIndices(), b32Bit); }
	int32 GetNumIndices() const { return CachedNumIndices >= 0 ? CachedNumIndices : IndexStorage.Num() / (b32Bit ? 4 : 2); }
	uint32 GetIndexDataSize() const { return static_cast<uint32>(IndexStorage.Num()); }
	bool Is32Bit() const { return b32Bit; }

private:
	TArray<uint8> IndexStorage;
	int32 CachedNumIndices = -1;
	bool b32Bit = false;
};

struct FStaticMeshSection
{
	int32 MaterialIndex = 0;
	uint32 FirstIndex = 0;
	uint32 NumTriangles = 0;
	uint32 MinVertexIndex = 0;
	uint32 MaxVertexIndex = 0;
	bool bEnableCollision = true;
	bool bCastShadow = true;
};

struct ENGINE_API FStaticMeshLODResources
{
	TArray<FStaticMeshSection> Sections;
	FStaticMeshVertexBuffers VertexBuffers;
	FRawStaticIndexBuffer IndexBuffer;

	int32 GetNumVertices() const { return static_cast<int32>(VertexBuffers.PositionVertexBuffer.GetNumVertices()); }
	int32 GetNumTriangles() const;
};

struct FStaticMeshRenderData
{
	TArray<FStaticMeshLODResources> LODResources;
	FBox Bounds = FBox(ForceInit);
};
