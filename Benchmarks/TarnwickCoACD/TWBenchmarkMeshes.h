// The solver's benchmark meshes, built procedurally in memory so that they are bit for bit the same everywhere:
// boxes, surfaces of revolution, a torus and an arch combined into twelve named objects, plus the demo bowl.
// Units are centimetres; vertex and triangle order are part of each definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TWBenchmark
{
struct FBenchmarkMesh
{
	std::string Name;
	std::vector<double> Vertices; // x, y, z per vertex
	std::vector<int32_t> Indices; // three vertex indices per triangle

	int32_t NumVertices() const { return static_cast<int32_t>(Vertices.size() / 3); }
	void AddVertex(double X, double Y, double Z);
	void AddTriangle(int32_t A, int32_t B, int32_t C);
};

// Adds (A, B, C) and (A, C, D), leaving out triangles that would repeat a corner.
void AddQuad(FBenchmarkMesh& Mesh, int32_t A, int32_t B, int32_t C, int32_t D);
FBenchmarkMesh MakeBox(double SizeX, double SizeY, double SizeZ, double CentreX, double CentreY, double CentreZ);
// Revolves the closed profile of (r, z) points about Z with Segments positions per ring.
FBenchmarkMesh MakeLathe(const std::vector<std::pair<double, double>>& Profile, int32_t Segments);
FBenchmarkMesh MakeTorus(double MajorRadius, double MinorRadius);
FBenchmarkMesh MakeArchway();
// Appends Source rotated by the engine rotator (Pitch, Yaw, Roll in degrees), then translated.
void AppendMesh(FBenchmarkMesh& Target, const FBenchmarkMesh& Source, double Pitch = 0.0, double Yaw = 0.0, double Roll = 0.0,
				double TranslateX = 0.0, double TranslateY = 0.0, double TranslateZ = 0.0);

// The twelve named meshes in their fixed order, each component turned to face outwards.
std::vector<FBenchmarkMesh> BuildBenchmarkMeshes();
FBenchmarkMesh MakeRuntimeDemoBowl();
// The twelve meshes followed by "RuntimeDemoBowl": the thirteen cases of the golden runs.
std::vector<FBenchmarkMesh> BuildGoldenMeshes();
} // namespace TWBenchmark
