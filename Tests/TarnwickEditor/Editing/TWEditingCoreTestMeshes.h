// Meshes of the editing core's tests, wound by the rule of TWMesh.h with the winding derived from the geometry: each
// triangle is flipped until (V2 - V0) x (V1 - V0) points away from the solid's centre.
#pragma once

#include "Core/Geometry/TWMesh.h"

namespace TWEditingCoreTest
{
// The unit cube [0, 1]^3: two triangles per face, the faces in the order +X, -X, +Y, -Y, +Z, -Z (face f holds the
// triangles 2f and 2f + 1), eight shared vertices.
inline FTWMesh MakeUnitCube()
{
	FTWMesh Cube;
	for (int32 Corner = 0; Corner < 8; ++Corner)
		Cube.Vertices.Add(FVector3d(Corner & 1, (Corner >> 1) & 1, (Corner >> 2) & 1));
	const auto CornerIndex = [](int32 X, int32 Y, int32 Z) { return X | (Y << 1) | (Z << 2); };
	const FVector3d Center(0.5, 0.5, 0.5);
	for (int32 Face = 0; Face < 6; ++Face)
	{
		const int32 Axis = Face / 2;
		const int32 Side = Face % 2 == 0 ? 1 : 0;
		int32 Quad[4];
		const int32 Around[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
		for (int32 Index = 0; Index < 4; ++Index)
		{
			int32 C[3];
			C[Axis] = Side;
			C[(Axis + 1) % 3] = Around[Index][0];
			C[(Axis + 2) % 3] = Around[Index][1];
			Quad[Index] = CornerIndex(C[0], C[1], C[2]);
		}
		for (const FIntVector3 Triangle : {FIntVector3(Quad[0], Quad[1], Quad[2]), FIntVector3(Quad[0], Quad[2], Quad[3])})
		{
			const FVector3d& A = Cube.Vertices[Triangle.X];
			const FVector3d& B = Cube.Vertices[Triangle.Y];
			const FVector3d& C = Cube.Vertices[Triangle.Z];
			const FVector3d Engine = (C - A).Cross(B - A);
			const bool bOutward = Engine.Dot((A + B + C) / 3.0 - Center) > 0.0;
			Cube.Triangles.Add(bOutward ? Triangle : FIntVector3(Triangle.X, Triangle.Z, Triangle.Y));
		}
	}
	return Cube;
}
} // namespace TWEditingCoreTest
