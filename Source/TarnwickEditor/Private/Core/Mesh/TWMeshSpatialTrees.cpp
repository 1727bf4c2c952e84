#include "Core/Mesh/TWMeshSpatialTrees.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Mesh/TWCancelPoll.h"

#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace
{
// A triangle by the bits of its corner positions, rotated to start at its smallest corner so that the same
// triangle listed from another corner (or through other vertices at the same places) has the same key; the
// orientation is kept, so the two sides of a double-sided sheet stay two triangles.
using FSpatialTreeTriangleKey = std::array<uint64, 9>;

struct FSpatialTreeTriangleKeyHash
{
	size_t operator()(const FSpatialTreeTriangleKey& Key) const
	{
		return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(Key.data()), sizeof(Key)));
	}
};

FSpatialTreeTriangleKey MakeSpatialTreeTriangleKey(const FVector3d& A, const FVector3d& B, const FVector3d& C)
{
	std::array<std::array<uint64, 3>, 3> Corners;
	const FVector3d* Points[3] = {&A, &B, &C};
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		const double Coordinates[3] = {Points[Corner]->X, Points[Corner]->Y, Points[Corner]->Z};
		std::memcpy(Corners[Corner].data(), Coordinates, sizeof(Coordinates));
	}
	int32 First = 0;
	for (int32 Corner = 1; Corner < 3; ++Corner)
	{
		if (Corners[Corner] < Corners[First])
		{
			First = Corner;
		}
	}
	FSpatialTreeTriangleKey Key;
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		std::memcpy(Key.data() + 3 * Corner, Corners[(First + Corner) % 3].data(), 3 * sizeof(uint64));
	}
	return Key;
}
} // namespace

FTWMeshSpatialTrees::FTWMeshSpatialTrees(const FTWMesh& Mesh, const FTWCancellationToken* Cancel) : Vertices(Mesh.Vertices)
{
	const int32 NumVertices = Vertices.Num();
	Indices.Reserve(Mesh.Triangles.Num() * 3);
	std::unordered_set<FSpatialTreeTriangleKey, FSpatialTreeTriangleKeyHash> Kept;
	Kept.reserve(size_t(Mesh.Triangles.Num()));
	bool bStopped = false;
	for (int32 TriangleIndex = 0; TriangleIndex < Mesh.Triangles.Num() && !bStopped; ++TriangleIndex)
	{
		bStopped = TW::ShouldStopAtElement(Cancel, TriangleIndex);
		const FIntVector3& Triangle = Mesh.Triangles[TriangleIndex];
		if (!bStopped && Triangle.X >= 0 && Triangle.X < NumVertices && Triangle.Y >= 0 && Triangle.Y < NumVertices &&
			Triangle.Z >= 0 && Triangle.Z < NumVertices &&
			Kept.insert(MakeSpatialTreeTriangleKey(Vertices[Triangle.X], Vertices[Triangle.Y], Vertices[Triangle.Z])).second)
		{
			Indices.Append({uint32(Triangle.X), uint32(Triangle.Y), uint32(Triangle.Z)});
		}
	}
	// Once stopped, both trees are built over no triangles, which costs nothing.
	auto StopHere = [this, Cancel, &bStopped]()
	{
		bStopped = bStopped || (Cancel && Cancel->ShouldStop());
		if (bStopped)
		{
			Indices.Reset();
		}
	};
	StopHere();
	Adapter.SetSources(&Vertices, &Indices);
	Tree.SetMesh(&Adapter, true);
	StopHere();
	if (bStopped)
	{
		Tree.Build();
	}
	Winding = MakeUnique<UE::Geometry::TFastWindingTree<UE::Geometry::FIndexMeshArrayAdapterd>>(&Tree, true);
}

double FTWMeshSpatialTrees::FastWindingNumber(const FVector3d& P) const
{
	return Winding->FastWindingNumber(P);
}

bool FTWMeshSpatialTrees::IsInside(const FVector3d& P) const
{
	return FMath::Abs(Winding->FastWindingNumber(P)) > 0.5;
}

int32 FTWMeshSpatialTrees::FindNearestTriangle(const FVector3d& P, double& OutDistanceSquared, double MaxDistance) const
{
	const UE::Geometry::IMeshSpatial::FQueryOptions Options(MaxDistance);
	return Tree.FindNearestTriangle(P, OutDistanceSquared, Options);
}

void FTWMeshSpatialTrees::GetTriangle(int32 Triangle, FVector3d& OutA, FVector3d& OutB, FVector3d& OutC) const
{
	Adapter.GetTriVertices(Triangle, OutA, OutB, OutC);
}
