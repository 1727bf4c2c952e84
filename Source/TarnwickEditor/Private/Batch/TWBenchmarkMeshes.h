// The benchmark meshes: built procedurally in memory so that they are bit for bit the same on every machine (boxes,
// surfaces of revolution, a torus and an arch combined into twelve named objects, plus a bowl built as a dynamic
// mesh). Units are centimetres; vertex and triangle order are part of each definition, since the golden hashes depend
// on them. Any thread.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"

namespace TW::Benchmark
{
// Adds (A, B, C) and (A, C, D), leaving out a triangle that would repeat a corner; nothing when A equals C.
void AddQuad(FTWMesh& Mesh, int32 A, int32 B, int32 C, int32 D);
FTWMesh MakeBox(const FVector3d& Size, const FVector3d& Centre);
// Revolves the closed profile of (r, z) points about Z with Segments positions per ring; radius-0 points are one
// vertex on the axis.
FTWMesh MakeLathe(TArrayView<const FVector2d> Profile, int32 Segments);
FTWMesh MakeTorus(double MajorRadius, double MinorRadius);
FTWMesh MakeArchway();
// Appends Source transformed by Transform (scale, rotation, translation), with its indices offset.
void AppendMesh(FTWMesh& Target, const FTWMesh& Source, const FTransform& Transform = FTransform::Identity);

// The twelve named meshes in their fixed order, each vertex-connected component turned to face outwards.
TMap<FName, FTWMesh> BuildBenchmarkMeshes();
// The demo bowl, built as a dynamic mesh and converted to the plug-in's mesh.
FTWMesh MakeRuntimeDemoBowl();
// The twelve meshes followed by "RuntimeDemoBowl": the meshes of the golden runs.
TMap<FName, FTWMesh> BuildGoldenMeshes();
} // namespace TW::Benchmark
