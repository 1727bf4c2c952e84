#include "Editing/TWScreenPolygonPick.h"

#include "Async/ParallelFor.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWScreenPolygonIndex.h"

FTWPickViewer FTWPickViewer::MakePerspective(const FVector3d& InLocation)
{
	FTWPickViewer Viewer;
	Viewer.Location = InLocation;
	return Viewer;
}

FTWPickViewer FTWPickViewer::MakeOrthographic(const FVector3d& InDirection)
{
	FTWPickViewer Viewer;
	Viewer.bPerspective = false;
	Viewer.Direction = InDirection;
	return Viewer;
}

namespace
{
// Triangles one task of a pick tests: a mesh of fewer is picked on the calling thread alone.
constexpr int32 PickBlockTriangles = 32768;
} // namespace

namespace TW
{
TArray<int32> PickTrianglesInScreenPolygon(const FTWMesh& Mesh, TConstArrayView<FVector2D> Polygon,
										   TFunctionRef<bool(const FVector3d&, FVector2D&)> Project, const FTWPickViewer& Viewer,
										   bool bFrontFacesOnly)
{
	TArray<int32> Picked;
	if (Polygon.Num() < 3)
	{
		return Picked;
	}
	const FTWScreenPolygonIndex Outline(Polygon);
	const FVector3d& ToViewer = Viewer.bPerspective ? Viewer.Location : Viewer.Direction;
	// Blocks of triangles are tested on the task workers, each into its own list; the lists are joined in block order,
	// so the result is the same ascending list a single pass makes.
	const int32 NumTriangles = Mesh.Triangles.Num();
	const int32 Blocks = (NumTriangles + PickBlockTriangles - 1) / PickBlockTriangles;
	TArray<TArray<int32>> BlockPicks;
	BlockPicks.SetNum(Blocks);
	ParallelFor(Blocks,
				[&](int32 Block)
				{
					// The block's list gets room for all its triangles and is written in place, then cut to the picks.
					const int32 First = Block * PickBlockTriangles;
					const int32 End = FMath::Min(NumTriangles, First + PickBlockTriangles);
					TArray<int32>& Out = BlockPicks[Block];
					Out.SetNumUninitialized(End - First);
					int32* const Listed = Out.GetData();
					int32 Count = 0;
					for (int32 Triangle = First; Triangle < End; ++Triangle)
					{
						if (bFrontFacesOnly && !IsTriangleFacingViewer(Mesh, Triangle, ToViewer, Viewer.bPerspective))
						{
							continue;
						}
						const FIntVector3& T = Mesh.Triangles[Triangle];
						const FVector3d Centroid = (Mesh.Vertices[T.X] + Mesh.Vertices[T.Y] + Mesh.Vertices[T.Z]) / 3.0;
						FVector2D Pixel;
						if (Project(Centroid, Pixel) && Outline.IsInside(Pixel))
						{
							Listed[Count++] = Triangle;
						}
					}
					Out.SetNum(Count, EAllowShrinking::No);
				});
	int32 Count = 0;
	for (const TArray<int32>& Block : BlockPicks)
	{
		Count += Block.Num();
	}
	Picked.Reserve(Count);
	for (const TArray<int32>& Block : BlockPicks)
	{
		Picked.Append(Block);
	}
	return Picked;
}

void ApplyPickedTriangles(const FTWMesh& Mesh, TConstArrayView<int32> Triangles, bool bErase, TSet<int32>& Selection,
						  TMap<int32, float>* Weights)
{
	if (!bErase)
	{
		// Room for every pick up front: a lasso over a dense mesh adds most of it, and growing would rehash it often.
		Selection.Reserve(Selection.Num() + Triangles.Num());
		if (Weights)
		{
			Weights->Reserve(Weights->Num() + Triangles.Num());
		}
	}
	for (const int32 Triangle : Triangles)
	{
		const int32 Id = Mesh.GetSourceTriangleId(Triangle);
		if (bErase)
		{
			Selection.Remove(Id);
			if (Weights)
			{
				Weights->Remove(Id);
			}
		}
		else
		{
			Selection.Add(Id);
			if (Weights)
			{
				Weights->Add(Id, 1.0f);
			}
		}
	}
}

void ApplyPickedTrianglesToStroke(const FTWMesh& Mesh, TConstArrayView<int32> Triangles, bool bErase, FTWPaintStrokeState& Stroke)
{
	ApplyPickedTriangles(Mesh, Triangles, bErase, Stroke.Triangles, &Stroke.Weights);
	Stroke.ChangedIds.Reserve(Stroke.ChangedIds.Num() + Triangles.Num());
	for (const int32 Triangle : Triangles)
	{
		Stroke.ChangedIds.Add(Mesh.GetSourceTriangleId(Triangle));
	}
	Stroke.InvalidateIdWeights();
}
} // namespace TW
