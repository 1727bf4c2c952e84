// Light mesh adapters: a triangle mesh seen through a vertex array and a flat index array (three indices per triangle),
// with the members TMeshAABBTree3 and TFastWindingTree read. The adapter only points at the arrays, which must outlive
// it and stay unchanged while trees built on it are queried.
#pragma once

#include "Containers/Array.h"
#include "IndexTypes.h"
#include "VectorTypes.h"

namespace UE::Geometry
{

template <typename IndexType, typename OutRealType, typename InVectorType = FVector3d> struct TIndexMeshArrayAdapter
{
	const TArray<InVectorType>* SourceVertices = nullptr;
	const TArray<IndexType>* SourceTriangles = nullptr;

	TIndexMeshArrayAdapter() = default;
	TIndexMeshArrayAdapter(const TArray<InVectorType>* SourceVerticesIn, const TArray<IndexType>* SourceTrianglesIn)
		: SourceVertices(SourceVerticesIn), SourceTriangles(SourceTrianglesIn)
	{
	}

	void SetSources(const TArray<InVectorType>* SourceVerticesIn, const TArray<IndexType>* SourceTrianglesIn)
	{
		SourceVertices = SourceVerticesIn;
		SourceTriangles = SourceTrianglesIn;
	}

	int32 MaxTriangleID() const { return SourceTriangles->Num() / 3; }
	int32 TriangleCount() const { return MaxTriangleID(); }
	int32 MaxVertexID() const { return SourceVertices->Num(); }
	int32 VertexCount() const { return MaxVertexID(); }
	bool IsTriangle(int32 Index) const { return Index >= 0 && Index < MaxTriangleID(); }
	bool IsVertex(int32 Index) const { return Index >= 0 && Index < MaxVertexID(); }
	// The arrays are not watched: every tree built on the adapter stays valid for as long as they are unchanged.
	uint64 GetChangeStamp() const { return 1; }

	FIndex3i GetTriangle(int32 Index) const
	{
		const TArray<IndexType>& Indices = *SourceTriangles;
		return FIndex3i(int32(Indices[Index * 3]), int32(Indices[Index * 3 + 1]), int32(Indices[Index * 3 + 2]));
	}
	TVector<OutRealType> GetVertex(int32 Index) const
	{
		const InVectorType& V = (*SourceVertices)[Index];
		return TVector<OutRealType>(OutRealType(V.X), OutRealType(V.Y), OutRealType(V.Z));
	}
	void GetTriVertices(int32 TriangleID, TVector<OutRealType>& V0, TVector<OutRealType>& V1, TVector<OutRealType>& V2) const
	{
		const FIndex3i Triangle = GetTriangle(TriangleID);
		V0 = GetVertex(Triangle.A);
		V1 = GetVertex(Triangle.B);
		V2 = GetVertex(Triangle.C);
	}
};

// Double-precision positions over 32-bit indices.
using FIndexMeshArrayAdapterd = TIndexMeshArrayAdapter<uint32, double>;

} // namespace UE::Geometry
