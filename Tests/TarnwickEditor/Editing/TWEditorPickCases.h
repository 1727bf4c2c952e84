// The one table of pick cases that every editor's adapter runs (the Static Mesh editor, the mode's tool and the
// context editor): a box or a lasso around the whole view, with and without Front Faces Only, seen from the front
// eye or from the back eye of the adapter. What a case must select is derived here from the mesh's own triangles by
// the winding rule, written out rather than taken from the code under test.
#pragma once

#include "Core/Geometry/TWMesh.h"
#include "CoreMinimal.h"
#include "Math/PerspectiveMatrix.h"
#include "Math/RotationMatrix.h"
#include "SceneView.h"

namespace TWEditorPickCases
{
struct FCase
{
	const TCHAR* Name;
	bool bLasso;
	bool bFrontFacesOnly;
	bool bBackEye;
};

inline TConstArrayView<FCase> GetCases()
{
	static const FCase Cases[] = {
		{TEXT("box, every face, front eye"), false, false, false},	{TEXT("box, front faces, front eye"), false, true, false},
		{TEXT("box, front faces, back eye"), false, true, true},	{TEXT("lasso, every face, back eye"), true, false, true},
		{TEXT("lasso, front faces, front eye"), true, true, false}, {TEXT("lasso, front faces, back eye"), true, true, true},
	};
	return Cases;
}

// The drag of a case over a view of Width x Height pixels: a box from corner to corner, or a lasso through the four
// corners, one pixel inside the view.
inline TArray<FVector2D> MakeDragPath(const FCase& Case, int32 Width, int32 Height)
{
	const FVector2D TopLeft(1, 1), TopRight(Width - 2, 1), BottomRight(Width - 2, Height - 2), BottomLeft(1, Height - 2);
	if (Case.bLasso)
	{
		return {TopLeft, TopRight, BottomRight, BottomLeft};
	}
	return {TopLeft, BottomRight};
}

// The same drag as the closed outline an editor's pick function takes: the box's four corners, or the lasso.
inline TArray<FVector2D> MakeOutline(const FCase& Case, int32 Width, int32 Height)
{
	const TArray<FVector2D> Path = MakeDragPath(Case, Width, Height);
	if (Case.bLasso)
	{
		return Path;
	}
	return {Path[0], FVector2D(Path[1].X, Path[0].Y), Path[1], FVector2D(Path[0].X, Path[1].Y)};
}

// A square 90 degree perspective view of Size x Size pixels from Eye, straight down (-Z) or straight up (+Z).
inline FSceneViewInitOptions MakeVerticalView(const FVector& Eye, bool bDown, int32 Size)
{
	FSceneViewInitOptions Options;
	Options.ViewOrigin = Eye;
	Options.ViewRotationMatrix = FInverseRotationMatrix(FRotator(bDown ? -90.0 : 90.0, 0.0, 0.0)) *
								 FMatrix(FPlane(0, 0, 1, 0), FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 0, 1));
	Options.ProjectionMatrix = FReversedZPerspectiveMatrix(FMath::DegreesToRadians(45.0), 1.0, 1.0, 1.0);
	Options.SetViewRectangle(FIntRect(0, 0, Size, Size));
	return Options;
}

// The sorted source ids of the triangles a case selects when the whole mesh is in view: every triangle, or with Front
// Faces Only those whose normal (V2 - V0) x (V1 - V0), in world space, points toward the eye from their centroid.
inline TArray<int32> ExpectedSelection(const FTWMesh& Mesh, const FTransform& ToWorld, const FVector& Eye, bool bFrontFacesOnly)
{
	TArray<int32> Ids;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Mesh.Triangles[Triangle];
		const FVector A = ToWorld.TransformPosition(Mesh.Vertices[T.X]);
		const FVector B = ToWorld.TransformPosition(Mesh.Vertices[T.Y]);
		const FVector C = ToWorld.TransformPosition(Mesh.Vertices[T.Z]);
		const FVector Normal = FVector::CrossProduct(C - A, B - A);
		if (!bFrontFacesOnly || FVector::DotProduct(Normal, Eye - (A + B + C) / 3.0) > 0.0)
		{
			Ids.AddUnique(Mesh.GetSourceTriangleId(Triangle));
		}
	}
	Ids.Sort();
	return Ids;
}
} // namespace TWEditorPickCases
