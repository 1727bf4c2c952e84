/*
 * Supplies what the viewport tests share: a procedurally built sphere mesh, a check that rendering
 * can start, and a scene that ties mesh, camera and viewport together. The scene's constructor
 * does the whole setup, so a test can change the client and then call Render for a picture.
 */
#include "ViewportTestScene.h"

#include "Engine/World.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace TWViewportTest
{
UStaticMesh* MakeBumpySphere(double Radius, int32 Sides, int32 Rings)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage(), NAME_None, RF_Transient);
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	// Registering creates the attribute arrays, so it must precede the writes to vertex positions.
	Attributes.Register();
	TArray<FVertexID> Vertices;
	const auto AddVertex = [&](double Polar, double Azimuth)
	{
		// The factor runs from 0.88 to 1.12, so a Radius of 50 gives distances from 44 to 56.
		const double R = Radius * (1.0 + 0.12 * std::sin(3.0 * Azimuth) * std::cos(2.0 * Polar));
		const FVector3f P(float(R * std::cos(Polar) * std::cos(Azimuth)), float(R * std::cos(Polar) * std::sin(Azimuth)),
						  float(R * std::sin(Polar)));
		Vertices.Add(Description.CreateVertex());
		Attributes.GetVertexPositions()[Vertices.Last()] = P;
	};
	// Vertex order is south pole, rings from south to north, north pole. RingVertex relies on it:
	// 24 sides and 12 rings make 1 + 11 * 24 + 1 = 266 vertices, with North at 265.
	AddVertex(-UE_DOUBLE_PI / 2.0, 0.0);
	for (int32 Ring = 1; Ring < Rings; ++Ring)
		for (int32 Side = 0; Side < Sides; ++Side)
			AddVertex(UE_DOUBLE_PI * Ring / Rings - UE_DOUBLE_PI / 2.0, 2.0 * UE_DOUBLE_PI * Side / Sides);
	AddVertex(UE_DOUBLE_PI / 2.0, 0.0);
	const int32 North = Vertices.Num() - 1;
	// Ring counts from 1. The modulo closes the seam: with 24 sides, side 24 maps back to side 0.
	const auto RingVertex = [&](int32 Ring, int32 Side) { return 1 + (Ring - 1) * Sides + (Side % Sides); };
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	// Callers pass corners in one consistent orientation, and the swap of B and C turns them all
	// alike.
	const auto AddTriangle = [&](int32 A, int32 B, int32 C)
	{
		// Clockwise seen from outside, the engine's front-face winding.
		TArray<FVertexInstanceID> Corners;
		for (const int32 Corner : {A, C, B})
			Corners.Add(Description.CreateVertexInstance(Vertices[Corner]));
		Description.CreateTriangle(Group, Corners);
	};
	for (int32 Side = 0; Side < Sides; ++Side)
	{
		AddTriangle(0, RingVertex(1, Side + 1), RingVertex(1, Side));
		for (int32 Ring = 1; Ring + 1 < Rings; ++Ring)
		{
			AddTriangle(RingVertex(Ring, Side), RingVertex(Ring, Side + 1), RingVertex(Ring + 1, Side + 1));
			AddTriangle(RingVertex(Ring, Side), RingVertex(Ring + 1, Side + 1), RingVertex(Ring + 1, Side));
		}
		AddTriangle(North, RingVertex(Rings - 1, Side), RingVertex(Rings - 1, Side + 1));
	}
	// The description must be complete here, as Build makes the render data from what was
	// committed.
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return Mesh;
}

void ExpectRendererAvailable()
{
	IRendererModule* Renderer = GetRendererModulePtr();
	ASSERT_NE(Renderer, nullptr) << "the Renderer module cannot be loaded";
	FString Error;
	ASSERT_TRUE(Renderer->IsRenderingAvailable(&Error)) << *Error;
}

FViewportTestScene::FViewportTestScene(int32 SizeX, int32 SizeY) : Client(nullptr, &PreviewScene), Viewport(&Client, nullptr)
{
	Mesh = MakeBumpySphere(50.0, 24, 12);
	// The root set keeps the mesh from garbage collection until the destructor removes it.
	Mesh->AddToRoot();
	Component = NewObject<UStaticMeshComponent>(PreviewScene.GetWorld());
	Component->SetStaticMesh(Mesh);
	PreviewScene.AddComponent(Component, FTransform::Identity);
	// The viewport needs the client at construction, so the link back can only be set afterwards.
	Client.Viewport = &Viewport;
	Viewport.SetSizeXY(uint32(SizeX), uint32(SizeY));
	Client.SetViewRotation(FRotator(-20.0, 30.0, 0.0));
	Client.SetViewLocationForOrbiting(FVector::ZeroVector, 180.0f);
}

FViewportTestScene::~FViewportTestScene()
{
	Mesh->RemoveFromRoot();
}

TArray<FColor> FViewportTestScene::Render()
{
	Viewport.Invalidate();
	Viewport.Draw();
	TArray<FColor> Pixels;
	Viewport.ReadPixels(Pixels);
	return Pixels;
}
} // namespace TWViewportTest
