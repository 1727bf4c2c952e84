// Meshes and requests for the Native backend tests.
#pragma once

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Geometry/TWMesh.h"
#include "TWCancellationToken.h"

#include "../../../GeometryCore/GeometryTestMeshes.h"

#include <string>
#include <vector>

namespace TWNativeTest
{
// The voxel shape of TWGeometryTest::MakeVoxels as an FTWMesh wound counter-clockwise seen from outside, shifted by
// Offset.
inline FTWMesh MakeVoxelMesh(const std::vector<std::vector<std::string>>& Rows, double Size,
							 const FVector3d& Offset = FVector3d(0, 0, 0))
{
	UE::Geometry::FDynamicMesh3 Dynamic;
	TWGeometryTest::MakeVoxels(Dynamic, Rows, Size);
	FTWMesh Mesh;
	for (int32 V = 0; V < Dynamic.MaxVertexID(); ++V)
	{
		Mesh.Vertices.Add(Dynamic.GetVertex(V) + Offset);
	}
	for (int32 T : Dynamic.TriangleIndicesItr())
	{
		const UE::Geometry::FIndex3i Tri = Dynamic.GetTriangle(T);
		Mesh.Triangles.Add(FIntVector3(Tri.A, Tri.C, Tri.B));
	}
	return Mesh;
}

inline void Append(FTWMesh& Target, const FTWMesh& Source)
{
	const int32 Base = Target.Vertices.Num();
	Target.Vertices.Append(Source.Vertices);
	for (const FIntVector3& T : Source.Triangles)
	{
		Target.Triangles.Add(FIntVector3(T.X + Base, T.Y + Base, T.Z + Base));
	}
}

// A request over borrowed fields; the progress function appends "Progress(fraction,text)" to Log when Log is set.
struct FRequestFixture
{
	FTWMesh Mesh;
	FTWDecompositionSettings Settings;
	FTWCancellationToken Token;
	std::vector<std::string>* Log = nullptr;
	FTWGenerationProgress Progress = [this](double Fraction, const FString& Text)
	{
		if (Log)
		{
			char Buffer[64];
			snprintf(Buffer, sizeof(Buffer), "%g", Fraction);
			Log->push_back(std::string("Progress(") + Buffer + "," + TCHAR_TO_UTF8(*Text) + ")");
		}
	};

	FTWDecompositionRequest Make(const FTWWalkableClearance* Clearance = nullptr) const
	{
		FTWDecompositionRequest Request;
		Request.Mesh = &Mesh;
		Request.Settings = &Settings;
		Request.Cancel = &Token;
		Request.Progress = &Progress;
		Request.WalkableClearance = Clearance;
		return Request;
	}
};
} // namespace TWNativeTest
