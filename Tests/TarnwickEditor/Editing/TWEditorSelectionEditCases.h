// The one table of whole-selection edits that every editor's adapter runs (the Static Mesh editor, the mode's tool
// and the context editor): Grow, Shrink and Invert, once and twice, of a part of the mesh the adapter's own pick
// selected first (a box over the left half of the view of a flat mesh, or the front faces of a closed one). What an
// edit must give is derived here from the mesh's own triangles (edge neighbours by shared vertex indices), written out
// rather than taken from the code under test.
#pragma once

#include "Core/Geometry/TWMesh.h"
#include "CoreMinimal.h"
#include "Editing/TWTriangleSelection.h"

namespace TWEditorSelectionEditCases
{
struct FCase
{
	const TCHAR* Name;
	ETWTriangleSelectionEdit Edit;
	int32 Times;
};

inline TConstArrayView<FCase> GetCases()
{
	static const FCase Cases[] = {
		{TEXT("grow"), ETWTriangleSelectionEdit::Grow, 1},		 {TEXT("grow twice"), ETWTriangleSelectionEdit::Grow, 2},
		{TEXT("shrink"), ETWTriangleSelectionEdit::Shrink, 1},	 {TEXT("shrink twice"), ETWTriangleSelectionEdit::Shrink, 2},
		{TEXT("invert"), ETWTriangleSelectionEdit::Invert, 1},	 {TEXT("invert twice"), ETWTriangleSelectionEdit::Invert, 2},
	};
	return Cases;
}

// The drag of the starting box on a flat mesh over a view of Width x Height pixels: the left half, one pixel inside the view.
inline TArray<FVector2D> MakeStartDragPath(int32 Width, int32 Height)
{
	return {FVector2D(1, 1), FVector2D(Width / 2, Height - 2)};
}

// The same box as the closed outline an editor's pick function takes.
inline TArray<FVector2D> MakeStartOutline(int32 Width, int32 Height)
{
	const TArray<FVector2D> Path = MakeStartDragPath(Width, Height);
	return {Path[0], FVector2D(Path[1].X, Path[0].Y), Path[1], FVector2D(Path[0].X, Path[1].Y)};
}

// The triangles that share an edge with each triangle, by vertex indices.
inline TArray<TArray<int32>> FindEdgeNeighbours(const FTWMesh& Mesh)
{
	TMap<TPair<int32, int32>, TArray<int32>> ByEdge;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Mesh.Triangles[Triangle];
		const int32 Corners[3] = {T.X, T.Y, T.Z};
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 A = Corners[Corner];
			const int32 B = Corners[(Corner + 1) % 3];
			ByEdge.FindOrAdd(TPair<int32, int32>(FMath::Min(A, B), FMath::Max(A, B))).Add(Triangle);
		}
	}
	TArray<TArray<int32>> Neighbours;
	Neighbours.SetNum(Mesh.Triangles.Num());
	for (const TPair<TPair<int32, int32>, TArray<int32>>& Edge : ByEdge)
	{
		for (const int32 A : Edge.Value)
		{
			for (const int32 B : Edge.Value)
			{
				if (A != B)
				{
					Neighbours[A].AddUnique(B);
				}
			}
		}
	}
	return Neighbours;
}

// One edit of the sorted source ids Selected: Grow adds the ids of every neighbour of a selected triangle, Shrink
// keeps a selected triangle with at least three neighbours that are all selected, Invert takes every id not selected.
inline TArray<int32> ExpectedEdit(const FTWMesh& Mesh, const TArray<int32>& Selected, ETWTriangleSelectionEdit Edit)
{
	const TArray<TArray<int32>> Neighbours = FindEdgeNeighbours(Mesh);
	const TSet<int32> In(Selected);
	TSet<int32> Out;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const int32 Id = Mesh.GetSourceTriangleId(Triangle);
		const bool bSelected = In.Contains(Id);
		switch (Edit)
		{
			case ETWTriangleSelectionEdit::Grow:
				if (bSelected)
				{
					Out.Add(Id);
					for (const int32 Neighbour : Neighbours[Triangle])
					{
						Out.Add(Mesh.GetSourceTriangleId(Neighbour));
					}
				}
				break;
			case ETWTriangleSelectionEdit::Shrink:
			{
				bool bInside = bSelected && Neighbours[Triangle].Num() >= 3;
				for (const int32 Neighbour : Neighbours[Triangle])
				{
					bInside = bInside && In.Contains(Mesh.GetSourceTriangleId(Neighbour));
				}
				if (bInside)
				{
					Out.Add(Id);
				}
				break;
			}
			case ETWTriangleSelectionEdit::Invert:
				if (!bSelected)
				{
					Out.Add(Id);
				}
				break;
			case ETWTriangleSelectionEdit::SelectAll:
				Out.Add(Id);
				break;
		}
	}
	TArray<int32> Ids = Out.Array();
	Ids.Sort();
	return Ids;
}
} // namespace TWEditorSelectionEditCases
