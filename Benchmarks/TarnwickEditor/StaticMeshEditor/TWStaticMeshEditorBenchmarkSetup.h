// What the Static Mesh editor benchmarks share: the task graph and Slate with its software renderer, and built grid
// meshes.
#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "Framework/Application/SlateApplication.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Settings/TWSettings.h"
#include "SlateCairoRenderer.h"
#include "StaticMeshAttributes.h"
#include "Templates/Function.h"

namespace TWStaticMeshEditorBenchmark
{
inline void StartEditorServices()
{
	if (!FTaskGraphInterface::IsRunning())
		FTaskGraphInterface::Startup();
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
}

// A built, rooted mesh of one grid of Cells x Cells 10 cm quads whose vertices MoveVertex places; authored as a whole
// (no proxy) up to two million triangles.
inline UStaticMesh* MakeBenchmarkGridMesh(const TCHAR* Name, int32 Cells, TFunctionRef<void(FVector3f&)> MoveVertex)
{
	GetMutableDefault<UTWSettings>()->ProxyTriangleThreshold = 2000000;
	UStaticMesh* Built = TWStaticMeshFixtures::NewMesh(Name);
	FMeshDescription& Description = *Built->CreateMeshDescription(0);
	TWStaticMeshFixtures::FillGrid(Description, Cells);
	FStaticMeshAttributes Attributes(Description);
	for (const FVertexID Vertex : Description.Vertices().GetElementIDs())
		MoveVertex(Attributes.GetVertexPositions()[Vertex]);
	Built->CommitMeshDescription(0);
	Built->SetStaticMaterials({FStaticMaterial(FName("Grid"), FName("Grid"))});
	Built->Build();
	Built->AddToRoot();
	return Built;
}

// The Cells x Cells grid of 10 cm quads wrapped round a closed torus (ring radius 20 m, tube radius 6 m): its columns
// go round the ring about Z, its rows round the tube.
inline UStaticMesh* MakeBenchmarkTorusMesh(const TCHAR* Name, int32 Cells)
{
	return MakeBenchmarkGridMesh(Name, Cells,
								 [Cells](FVector3f& Position)
								 {
									 const double Extent = Cells * 10.0;
									 const double U = 2.0 * UE_DOUBLE_PI * Position.X / Extent;
									 const double V = 2.0 * UE_DOUBLE_PI * Position.Y / Extent;
									 const double Major = 2000.0, Minor = 600.0;
									 Position = FVector3f(float((Major + Minor * FMath::Cos(V)) * FMath::Cos(U)),
														  float((Major + Minor * FMath::Cos(V)) * FMath::Sin(U)),
														  float(Minor * FMath::Sin(V)));
								 });
}
} // namespace TWStaticMeshEditorBenchmark
