// FTWMeshSpatialTrees: the engine's mesh AABB tree and fast winding tree (beta 2, approximation order 2, the engine's
// defaults) over one FTWMesh, seen through the engine's index-array mesh adapter. Keeps its own copy of the positions
// and a flat copy of the triangle indices, so the source mesh may change or go away after construction. Built once,
// then only queried: queries are const and thread-safe. Not copyable (the trees point into the object).
#pragma once

#include "CoreMinimal.h"
#include "MeshAdapter.h"
#include "Spatial/FastWinding.h"
#include "Spatial/MeshAABBTree3.h"
#include "Templates/UniquePtr.h"

class FTWCancellationToken;
struct FTWMesh;

class FTWMeshSpatialTrees
{
public:
	// Triangles with an out-of-range corner are left out, and so are repeats of a kept triangle (the same corner
	// positions in the same turn, from any corner): a face listed many times adds nothing to where the mesh is, and
	// would stop the trees from splitting it. Cancel is polled every few thousand triangles and between the two tree
	// builds; once it stops, the object is left empty (IsEmpty) and the caller checks the token.
	explicit FTWMeshSpatialTrees(const FTWMesh& Mesh, const FTWCancellationToken* Cancel = nullptr);
	FTWMeshSpatialTrees(const FTWMeshSpatialTrees&) = delete;
	FTWMeshSpatialTrees& operator=(const FTWMeshSpatialTrees&) = delete;

	bool IsEmpty() const { return Indices.IsEmpty(); }
	int32 NumTriangles() const { return Indices.Num() / 3; }

	// The generalized winding number of the mesh at P (1 inside a closed mesh whose area vectors point inwards, -1
	// with the opposite winding, 0 outside and for an empty mesh).
	double FastWindingNumber(const FVector3d& P) const;
	// |winding number| > 0.5.
	bool IsInside(const FVector3d& P) const;
	// The nearest triangle within MaxDistance (its index among the kept triangles, in mesh order), or -1;
	// OutDistanceSquared receives its squared distance.
	int32 FindNearestTriangle(const FVector3d& P, double& OutDistanceSquared,
							  double MaxDistance = TNumericLimits<double>::Max()) const;
	// Corner positions of a kept triangle.
	void GetTriangle(int32 Triangle, FVector3d& OutA, FVector3d& OutB, FVector3d& OutC) const;

private:
	TArray<FVector3d> Vertices;
	TArray<uint32> Indices;
	UE::Geometry::FIndexMeshArrayAdapterd Adapter;
	UE::Geometry::TMeshAABBTree3<UE::Geometry::FIndexMeshArrayAdapterd> Tree;
	TUniquePtr<UE::Geometry::TFastWindingTree<UE::Geometry::FIndexMeshArrayAdapterd>> Winding;
};
