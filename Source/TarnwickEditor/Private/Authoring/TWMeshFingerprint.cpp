/*
 * Reduces a mesh to its counts, its bounds and two running CRCs, and compares two such summaries
 * exactly, without a tolerance. Equal fingerprints make equal meshes very likely, not certain.
 */
#include "Authoring/TWMeshFingerprint.h"

#include "Core/Geometry/TWMesh.h"
#include "Misc/Crc.h"

bool FTWMeshFingerprint::operator==(const FTWMeshFingerprint& Other) const
{
	if (VertexCount != Other.VertexCount || TriangleCount != Other.TriangleCount || VertexHash != Other.VertexHash ||
		TopologyHash != Other.TopologyHash)
	{
		return false;
	}
	// Two invalid boxes match whatever their Min and Max hold; a valid and an invalid one never
	// do.
	if (!Bounds.IsValid || !Other.Bounds.IsValid)
	{
		return !Bounds.IsValid && !Other.Bounds.IsValid;
	}
	return Bounds.Min == Other.Bounds.Min && Bounds.Max == Other.Bounds.Max;
}

namespace TW
{
FTWMeshFingerprint MakeMeshFingerprint(const FTWMesh& Mesh)
{
	FTWMeshFingerprint Fingerprint;
	Fingerprint.VertexCount = Mesh.Vertices.Num();
	Fingerprint.TriangleCount = Mesh.Triangles.Num();
	for (const FVector3d& Vertex : Mesh.Vertices)
	{
		Fingerprint.Bounds += Vertex;
		const double Coordinates[3] = {Vertex.X, Vertex.Y, Vertex.Z};
		// Seeding each CRC with the previous one makes the hash depend on vertex order.
		Fingerprint.VertexHash = FCrc::MemCrc32(Coordinates, sizeof(Coordinates), Fingerprint.VertexHash);
	}
	for (int32 TriangleIndex = 0; TriangleIndex < Mesh.Triangles.Num(); ++TriangleIndex)
	{
		const FIntVector3& Tri = Mesh.Triangles[TriangleIndex];
		// With the source id included, renumbering source triangles changes the hash even when the
		// corners stay the same.
		const int32 Words[4] = {Tri.X, Tri.Y, Tri.Z, Mesh.GetSourceTriangleId(TriangleIndex)};
		Fingerprint.TopologyHash = FCrc::MemCrc32(Words, sizeof(Words), Fingerprint.TopologyHash);
	}
	return Fingerprint;
}
} // namespace TW
