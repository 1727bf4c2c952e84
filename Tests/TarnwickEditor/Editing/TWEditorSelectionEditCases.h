// The tables of edits that every editor's adapter runs (the Static Mesh editor, the mode's tool and the context
// editor): Grow, Shrink and Invert, once and twice, of a part of the mesh the adapter's own pick selected first (a box
// over the left half of the view of a flat mesh, or the front faces of a closed one); one brush stamp along a ray
// (radius, falloff, Front Faces Only, erase, flood); and one click of each attribute pick. What an edit must give is
// derived here from the mesh's own triangles (edge neighbours by shared vertex indices, normals by the engine's
// winding rule, a ray cast against every triangle), written out rather than taken from the code under test.
#pragma once

#include "Core/Geometry/TWMesh.h"
#include "CoreMinimal.h"
#include "Editing/TWTriangleSelection.h"
#include "Editor/TWSelectionInteraction.h"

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
// One brush stamp along an adapter's ray, from an empty selection (or, erasing, from every triangle). Connected Only
// and the mirror flags are off; Ctrl's flood uses StampFloodAngle.
struct FStampCase
{
	const TCHAR* Name;
	double RadiusShare; // the brush radius as a share of the mesh's largest extent
	double Falloff;
	bool bFrontFacesOnly;
	bool bErase;
	bool bFlood;
};

inline TConstArrayView<FStampCase> GetStampCases()
{
	static const FStampCase Cases[] = {
		{TEXT("brush at full strength"), 0.45, 0.0, false, false, false},
		{TEXT("soft brush"), 0.45, 0.5, false, false, false},
		{TEXT("brush over the whole mesh, every face"), 3.0, 0.0, false, false, false},
		{TEXT("brush over the whole mesh, front faces"), 3.0, 0.0, true, false, false},
		{TEXT("erase from every triangle"), 0.3, 0.0, true, true, false},
		{TEXT("flood, whatever the facing"), 0.3, 0.0, true, false, true},
	};
	return Cases;
}

inline constexpr double StampFloodAngle = 45.0;

// The normal (V2 - V0) x (V1 - V0) of a triangle, unnormalised.
inline FVector3d GetCaseTriangleNormal(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	return FVector3d::CrossProduct(Mesh.Vertices[T.Z] - Mesh.Vertices[T.X], Mesh.Vertices[T.Y] - Mesh.Vertices[T.X]);
}

// The brush radius of a case on Mesh.
inline double GetStampRadius(const FTWMesh& Mesh, const FStampCase& Case)
{
	FBox3d Bounds(ForceInit);
	for (const FVector3d& Vertex : Mesh.Vertices)
	{
		Bounds += Vertex;
	}
	return Case.RadiusShare * Bounds.GetSize().GetMax();
}

// The nearest triangle the ray (mesh space) passes through from either side, and the point; INDEX_NONE for none.
inline int32 FindFirstHit(const FTWMesh& Mesh, const FVector3d& Origin, const FVector3d& Direction, FVector3d& OutPoint)
{
	int32 Nearest = INDEX_NONE;
	double NearestT = TNumericLimits<double>::Max();
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Mesh.Triangles[Triangle];
		const FVector3d A = Mesh.Vertices[T.X], E1 = Mesh.Vertices[T.Y] - A, E2 = Mesh.Vertices[T.Z] - A;
		const FVector3d P = FVector3d::CrossProduct(Direction, E2);
		const double Det = FVector3d::DotProduct(E1, P);
		if (FMath::Abs(Det) < 1e-12)
		{
			continue;
		}
		const FVector3d S = Origin - A;
		const double U = FVector3d::DotProduct(S, P) / Det;
		const FVector3d Q = FVector3d::CrossProduct(S, E1);
		const double V = FVector3d::DotProduct(Direction, Q) / Det;
		const double Along = FVector3d::DotProduct(E2, Q) / Det;
		if (U >= 0.0 && V >= 0.0 && U + V <= 1.0 && Along > 0.0 && Along < NearestT)
		{
			NearestT = Along;
			Nearest = Triangle;
		}
	}
	OutPoint = Origin + Direction * NearestT;
	return Nearest;
}

// The distance from Point to the nearest point of a triangle: to its plane's foot point when that lies inside, else
// to the nearest point of its three edges. Written here instead of taken from the plug-in's closest-point helper.
inline double GetCaseTriangleDistance(const FTWMesh& Mesh, int32 Triangle, const FVector3d& Point)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	const FVector3d A = Mesh.Vertices[T.X], B = Mesh.Vertices[T.Y], C = Mesh.Vertices[T.Z];
	// The plane's foot point when it lies inside, else the nearest point of the three edges.
	const FVector3d Normal = FVector3d::CrossProduct(B - A, C - A);
	const double Area2 = Normal.SizeSquared();
	if (Area2 > 0.0)
	{
		const FVector3d Foot = Point - Normal * (FVector3d::DotProduct(Point - A, Normal) / Area2);
		const double WA = FVector3d::DotProduct(FVector3d::CrossProduct(B - Foot, C - Foot), Normal) / Area2;
		const double WB = FVector3d::DotProduct(FVector3d::CrossProduct(C - Foot, A - Foot), Normal) / Area2;
		if (WA >= 0.0 && WB >= 0.0 && WA + WB <= 1.0)
		{
			return FVector3d::Distance(Point, Foot);
		}
	}
	double Best = TNumericLimits<double>::Max();
	const FVector3d Corners[3] = {A, B, C};
	for (int32 Edge = 0; Edge < 3; ++Edge)
	{
		const FVector3d From = Corners[Edge], Along = Corners[(Edge + 1) % 3] - From;
		const double Length2 = Along.SizeSquared();
		const double Share = Length2 > 0.0 ? FMath::Clamp(FVector3d::DotProduct(Point - From, Along) / Length2, 0.0, 1.0) : 0.0;
		Best = FMath::Min(Best, FVector3d::Distance(Point, From + Along * Share));
	}
	return Best;
}

// The sorted source ids selected after one stamp of Case along the ray (mesh space). bSoftBrush: the editor's brush
// fades over Falloff, so one stamp selects within (1 - Falloff / 2) of the radius (the Static Mesh editor and the
// mode's tool); without it the brush paints every candidate at full strength (the context editor's region stroke).
inline TArray<int32> ExpectedStamp(const FTWMesh& Mesh, const FVector3d& Origin, const FVector3d& Direction,
								   const FStampCase& Case, bool bSoftBrush)
{
	TSet<int32> Selected;
	if (Case.bErase)
	{
		for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
		{
			Selected.Add(Mesh.GetSourceTriangleId(Triangle));
		}
	}
	FVector3d Point;
	const int32 Hit = FindFirstHit(Mesh, Origin, Direction, Point);
	TArray<int32> Touched;
	if (Hit != INDEX_NONE && Case.bFlood)
	{
		// Breadth first over edge neighbours whose normals lie within the flood angle of the one they are reached from.
		const TArray<TArray<int32>> Neighbours = FindEdgeNeighbours(Mesh);
		const double MinCos = FMath::Cos(FMath::DegreesToRadians(StampFloodAngle));
		Touched.Add(Hit);
		for (int32 Read = 0; Read < Touched.Num(); ++Read)
		{
			const FVector3d From = GetCaseTriangleNormal(Mesh, Touched[Read]).GetSafeNormal();
			for (const int32 Neighbour : Neighbours[Touched[Read]])
			{
				if (!Touched.Contains(Neighbour) &&
					FVector3d::DotProduct(From, GetCaseTriangleNormal(Mesh, Neighbour).GetSafeNormal()) >= MinCos - 1e-9)
				{
					Touched.Add(Neighbour);
				}
			}
		}
	}
	else if (Hit != INDEX_NONE)
	{
		const double Radius = GetStampRadius(Mesh, Case);
		const double Reach = bSoftBrush ? Radius * (1.0 - 0.5 * Case.Falloff) : Radius;
		const double HitFacing = FVector3d::DotProduct(GetCaseTriangleNormal(Mesh, Hit), Direction);
		for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
		{
			const double Facing = FVector3d::DotProduct(GetCaseTriangleNormal(Mesh, Triangle), Direction);
			const bool bSameFacing = HitFacing > 0.0 ? Facing > 0.0 : Facing < 0.0;
			if (GetCaseTriangleDistance(Mesh, Triangle, Point) <= Reach && (!Case.bFrontFacesOnly || bSameFacing))
			{
				Touched.Add(Triangle);
			}
		}
	}
	for (const int32 Triangle : Touched)
	{
		if (Case.bErase)
		{
			Selected.Remove(Mesh.GetSourceTriangleId(Triangle));
		}
		else
		{
			Selected.Add(Mesh.GetSourceTriangleId(Triangle));
		}
	}
	TArray<int32> Ids = Selected.Array();
	Ids.Sort();
	return Ids;
}

// One click of an attribute pick on an empty selection.
struct FAttributePickCase
{
	const TCHAR* Name;
	ETWSelectionInteraction Interaction;
};

inline TConstArrayView<FAttributePickCase> GetAttributePickCases()
{
	static const FAttributePickCase Cases[] = {
		{TEXT("triangle"), ETWSelectionInteraction::Triangle},		  {TEXT("connected"), ETWSelectionInteraction::Connected},
		{TEXT("material slot"), ETWSelectionInteraction::MaterialSlot}, {TEXT("UV island"), ETWSelectionInteraction::UVIsland},
		{TEXT("polygroup"), ETWSelectionInteraction::Polygroup},
	};
	return Cases;
}

// The sorted source ids a click along the ray (mesh space) selects: the hit triangle, its flood by StampFloodAngle, or
// every triangle with the hit triangle's value of the attribute; nothing when the mesh has no value there (beyond
// the array, or -1).
inline TArray<int32> ExpectedAttributePick(const FTWMesh& Mesh, const FVector3d& Origin, const FVector3d& Direction,
										   ETWSelectionInteraction Interaction)
{
	FVector3d Point;
	const int32 Hit = FindFirstHit(Mesh, Origin, Direction, Point);
	if (Hit == INDEX_NONE)
	{
		return {};
	}
	if (Interaction == ETWSelectionInteraction::Connected)
	{
		const FStampCase Flood = {TEXT("flood"), 0.0, 0.0, false, false, true};
		return ExpectedStamp(Mesh, Origin, Direction, Flood, false);
	}
	if (Interaction == ETWSelectionInteraction::Triangle)
	{
		return {Mesh.GetSourceTriangleId(Hit)};
	}
	const TArray<int32>& Values = Interaction == ETWSelectionInteraction::MaterialSlot ? Mesh.MaterialSlots
								  : Interaction == ETWSelectionInteraction::UVIsland   ? Mesh.UVIslands
																					   : Mesh.Polygroups;
	TArray<int32> Ids;
	if (Hit < Values.Num() && Values[Hit] != -1)
	{
		for (int32 Triangle = 0; Triangle < Values.Num(); ++Triangle)
		{
			if (Values[Triangle] == Values[Hit])
			{
				Ids.AddUnique(Mesh.GetSourceTriangleId(Triangle));
			}
		}
	}
	Ids.Sort();
	return Ids;
}
} // namespace TWEditorSelectionEditCases
