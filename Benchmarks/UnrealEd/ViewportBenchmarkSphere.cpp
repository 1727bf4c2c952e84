/*
 * Generates a sphere's triangles in code: rings of vertices are placed by latitude and longitude,
 * neighbouring rings are joined by two triangles per quad, and the description is committed before
 * the mesh is built.
 */
#include "ViewportBenchmarkSphere.h"

#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>

namespace TWViewportBenchmark
{
UStaticMesh* MakeSphere(int32 Sides, int32 Rings)
{
	// Nothing here roots the mesh, so the caller has to keep it from garbage collection.
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage(), NAME_None, RF_Transient);
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	TArray<FVertexID> Vertices;
	for (int32 Ring = 0; Ring <= Rings; ++Ring)
		for (int32 Side = 0; Side < Sides; ++Side)
		{
			const double Polar = UE_DOUBLE_PI * Ring / Rings - UE_DOUBLE_PI / 2.0, Azimuth = 2.0 * UE_DOUBLE_PI * Side / Sides;
			Vertices.Add(Description.CreateVertex());
			Attributes.GetVertexPositions()[Vertices.Last()] =
				FVector3f(float(50.0 * std::cos(Polar) * std::cos(Azimuth)), float(50.0 * std::cos(Polar) * std::sin(Azimuth)),
						  float(50.0 * std::sin(Polar)));
		}
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	const auto Add = [&](int32 A, int32 B, int32 C)
	{
		// Each corner gets its own vertex instance, while neighbouring triangles share the
		// vertices themselves.
		Description.CreateTriangle(Group,
								   {Description.CreateVertexInstance(Vertices[A]), Description.CreateVertexInstance(Vertices[B]),
									Description.CreateVertexInstance(Vertices[C])});
	};
	for (int32 Ring = 1; Ring < Rings; ++Ring)
		for (int32 Side = 0; Side < Sides; ++Side)
		{
			// The modulo closes the seam without a duplicate column: with 1000 sides, ring 1 and
			// side 999 give A = 1999, B = 1000, C = 2999, D = 2000.
			const int32 A = Ring * Sides + Side, B = Ring * Sides + (Side + 1) % Sides, C = A + Sides, D = B + Sides;
			Add(A, D, B);
			Add(A, C, D);
		}
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return Mesh;
}
} // namespace TWViewportBenchmark
