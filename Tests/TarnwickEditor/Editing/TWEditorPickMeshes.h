// The imported meshes that the editors' pick table runs on besides their own fixtures: small files under
// Editing/Fixtures read through the engine's importer, as a user imports them. The eyes look at them straight down
// from above and straight up from below, with the whole mesh in a 90 degree view.
#pragma once

#include "Core/Geometry/TWMesh.h"
#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"

namespace TWEditorPickMeshes
{
// The 40 cm OBJ cube from (0, 0, 0) to (40, 40, 40), imported into a new package PackageName; null (and a failure
// naming the importer's reason) when the import fails.
inline UStaticMesh* ImportObjCube(const TCHAR* PackageName, FString& OutError)
{
	return FStaticMeshSourceReader::ImportStaticMesh(FString(TW_EDITING_FIXTURES_DIR) + TEXT("/PickCube.obj"), PackageName,
													 OutError);
}

// Whether every listed triangle (source ids, as the editors store them) lies in the cube's face at height Z [cm]: the
// top at 40 faces the eye above, the bottom at 0 the eye below, whatever the winding rule says.
inline bool AreCubeFacesAt(const FTWMesh& Mesh, const TArray<int32>& SourceTriangles, double Z)
{
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		if (!SourceTriangles.Contains(Mesh.GetSourceTriangleId(Triangle)))
		{
			continue;
		}
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			if (!FMath::IsNearlyEqual(Mesh.Vertices[Mesh.Triangles[Triangle][Corner]].Z, Z, 1e-3))
			{
				return false;
			}
		}
	}
	return true;
}

inline const FVector CubeAbove(20.0, 20.0, 100.0);
inline const FVector CubeBelow(20.0, 20.0, -60.0);
} // namespace TWEditorPickMeshes
