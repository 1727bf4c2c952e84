#include "Batch/TWRecipeLaunchOrder.h"

#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Geometry/TWMesh.h"

#include <algorithm>
#include <numeric>

namespace TW
{
namespace
{
// What one shell costs beyond its triangles: its own validation, search passes and merge.
constexpr double ShellWork = 100.0;
} // namespace

double EstimateRecipeMeshWork(const FTWMesh& Mesh)
{
	TArray<int32> TriangleGroup;
	TArray<TArray<int32>> GroupTriangles;
	FindTriangleGroups(Mesh, TriangleGroup, GroupTriangles);
	return double(Mesh.Triangles.Num()) + ShellWork * double(GroupTriangles.Num());
}

TArray<int32> MakeLongestFirstOrder(TConstArrayView<double> Work)
{
	TArray<int32> Order;
	Order.SetNumUninitialized(Work.Num());
	std::iota(Order.GetData(), Order.GetData() + Order.Num(), 0);
	std::stable_sort(Order.GetData(), Order.GetData() + Order.Num(), [Work](int32 A, int32 B) { return Work[A] > Work[B]; });
	return Order;
}
} // namespace TW
