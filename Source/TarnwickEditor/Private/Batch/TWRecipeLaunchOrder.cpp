#include "Batch/TWRecipeLaunchOrder.h"

#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Geometry/TWMesh.h"

#include <algorithm>
#include <numeric>

namespace TW
{
namespace
{
// The weight of a triangle outside the largest shell. The solver decomposes each shell on its own, and the small
// loose pieces of a kit (legs, wheels, steps) are mostly convex at once, so they cost a fraction of what the
// triangles of one large concave shell cost.
constexpr double OtherShellTriangleWork = 0.1;
} // namespace

double EstimateRecipeMeshWork(const FTWMesh& Mesh)
{
	TArray<int32> TriangleGroup;
	TArray<TArray<int32>> GroupTriangles;
	FindTriangleGroups(Mesh, TriangleGroup, GroupTriangles);
	int32 Largest = 0;
	for (const TArray<int32>& Group : GroupTriangles)
	{
		Largest = FMath::Max(Largest, Group.Num());
	}
	return double(Largest) + OtherShellTriangleWork * double(Mesh.Triangles.Num() - Largest);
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
