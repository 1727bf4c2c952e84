/*
 * Turns a mesh's triangles into samples carrying source id, centroid, normal and a paint weight of
 * 1, as a list or as a map filled from that list, and compares two such lists.
 */
#include "Authoring/TWTriangleSample.h"

#include "Core/Geometry/TWMesh.h"

namespace TW
{
TArray<FTWTriangleSample> BuildTriangleSamples(const FTWMesh& Mesh)
{
	TArray<FTWTriangleSample> Samples;
	Samples.Reserve(Mesh.Triangles.Num());
	const int32 VertexCount = Mesh.Vertices.Num();
	for (int32 TriangleIndex = 0; TriangleIndex < Mesh.Triangles.Num(); ++TriangleIndex)
	{
		const FIntVector3& Tri = Mesh.Triangles[TriangleIndex];
		// A triangle with a corner outside the vertices gets no sample, so a position in the
		// result can differ from the triangle's index in the mesh.
		if (Tri.X < 0 || Tri.Y < 0 || Tri.Z < 0 || Tri.X >= VertexCount || Tri.Y >= VertexCount || Tri.Z >= VertexCount)
		{
			continue;
		}
		const FVector3d& A = Mesh.Vertices[Tri.X];
		const FVector3d& B = Mesh.Vertices[Tri.Y];
		const FVector3d& C = Mesh.Vertices[Tri.Z];
		FTWTriangleSample& Sample = Samples.AddDefaulted_GetRef();
		Sample.SourceTriangleId = Mesh.GetSourceTriangleId(TriangleIndex);
		Sample.Centroid = (A + B + C) * 0.3333333333333333;
		// Normalised by hand so the exact-unit and degenerate cases stay bit-stable across builds.
		const FVector3d Cross = FVector3d::CrossProduct(B - A, C - A);
		const double SquaredLength = Cross.SizeSquared();
		// The cross product is twice the triangle's area long. Below a squared length of 1e-8, an
		// area of 0.00005, neither branch runs and Normal keeps its default.
		if (SquaredLength == 1.0)
		{
			Sample.Normal = Cross;
		}
		else if (SquaredLength >= 1e-8)
		{
			Sample.Normal = Cross * (1.0 / FMath::Sqrt(SquaredLength));
		}
		Sample.PaintWeight = 1.0f;
	}
	return Samples;
}

TMap<int32, FTWTriangleSample> BuildTriangleSampleMap(const FTWMesh& Mesh)
{
	TMap<int32, FTWTriangleSample> Map;
	Map.Reserve(Mesh.Triangles.Num());
	for (FTWTriangleSample& Sample : BuildTriangleSamples(Mesh))
	{
		Map.Add(Sample.SourceTriangleId, MoveTemp(Sample));
	}
	return Map;
}

bool AreTriangleSamplesEqual(TArrayView<const FTWTriangleSample> A, TArrayView<const FTWTriangleSample> B)
{
	if (A.Num() != B.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < A.Num(); ++Index)
	{
		const FTWTriangleSample& X = A[Index];
		const FTWTriangleSample& Y = B[Index];
		// Exact comparison, place by place: the same samples in another order count as different.
		if (X.SourceTriangleId != Y.SourceTriangleId || X.PaintWeight != Y.PaintWeight || X.Centroid != Y.Centroid ||
			X.Normal != Y.Normal)
		{
			return false;
		}
	}
	return true;
}
} // namespace TW
