/*
 * Turns simple collision into FBX meshes. ShapesFromAggregateGeom gathers the elements as shapes,
 * SampleShapePoints reduces a shape to points, and WriteCollisionFbx builds a convex hull over
 * those points and adds it as a node beside the render mesh. The scene is built completely in
 * memory before the exporter is created, so a shape that fails ends the call before the exporter
 * runs.
 */
#include "Import/TWUCXExport.h"

#include "CompGeom/ConvexHull3.h"
#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Core/Geometry/TWMesh.h"
#include "Import/TWFbxContext.h"
#include "PhysicsEngine/AggregateGeom.h"

#include "fbxsdk.h"

TArray<FTWShape> TW::UCX::ShapesFromAggregateGeom(const FKAggregateGeom& Geom)
{
	// Boxes, spheres and capsules as the shape conversion reads them; convex vertices are moved into the mesh's space
	// by their element's transform, which that conversion leaves out.
	FKAggregateGeom Primitives;
	// The convex elements are held back from the conversion because the loop below adds them
	// itself; passing Geom whole would bring them in a second time without their transform.
	Primitives.BoxElems = Geom.BoxElems;
	Primitives.SphereElems = Geom.SphereElems;
	Primitives.SphylElems = Geom.SphylElems;
	TArray<FTWShape> Shapes;
	TW::AppendShapesFromAggregateGeom(Primitives, Shapes);
	for (const FKConvexElem& Convex : Geom.ConvexElems)
	{
		FTWShape& Shape = Shapes.AddDefaulted_GetRef();
		Shape.Type = ETWHullType::Convex;
		Shape.Vertices.Reserve(Convex.VertexData.Num());
		for (const FVector& Vertex : Convex.VertexData)
		{
			Shape.Vertices.Add(Convex.GetTransform().TransformPosition(Vertex));
		}
	}
	return Shapes;
}

TArray<FVector3d> TW::UCX::SampleShapePoints(const FTWShape& Shape)
{
	TArray<FVector3d> Points;
	switch (Shape.Type)
	{
		case ETWHullType::Box:
		{
			const FVector3d Half = Shape.Dimensions * 0.5;
			for (int32 Corner = 0; Corner < 8; ++Corner)
			{
				// Corner 5 is binary 101, so X and Z are positive and Y negative: dimensions of
				// 10, 20, 30 give (5, -10, 15).
				const FVector3d Local((Corner & 1) ? Half.X : -Half.X, (Corner & 2) ? Half.Y : -Half.Y,
									  (Corner & 4) ? Half.Z : -Half.Z);
				Points.Add(Shape.Transform.TransformPosition(Local));
			}
			return Points;
		}
		case ETWHullType::Sphere:
		case ETWHullType::Capsule:
		{
			const double Radius = Shape.Radius;
			// Zero for a sphere, which lets both kinds share the loop: the ring shift vanishes and
			// no twin points are added.
			const double HalfLength = Shape.Type == ETWHullType::Capsule ? Shape.Length * 0.5 : 0.0;
			for (int32 Ring = 0; Ring <= 8; ++Ring)
			{
				const double Latitude = Ring * UE_DOUBLE_PI / 8.0 - UE_DOUBLE_PI / 2.0;
				const double Height = Ring < 4 ? -HalfLength : HalfLength;
				for (int32 Step = 0; Step < 16; ++Step)
				{
					const double Longitude = Step * UE_DOUBLE_PI / 8.0;
					const FVector3d Local(Radius * FMath::Cos(Latitude) * FMath::Cos(Longitude),
										  Radius * FMath::Cos(Latitude) * FMath::Sin(Longitude), Radius * FMath::Sin(Latitude));
					Points.Add(Shape.Transform.TransformPosition(Local + FVector3d(0.0, 0.0, Height)));
					// Ring 4 is the equator and is shifted up with the upper half. The twin gives
					// the lower end of the straight side its full radius; without it the hull
					// would taper from there to ring 3. With radius 10 and length 20 the equator
					// lies at -10 and +10 and the poles at -20 and +20.
					if (Ring == 4 && HalfLength > 0.0)
					{
						Points.Add(Shape.Transform.TransformPosition(Local - FVector3d(0.0, 0.0, HalfLength)));
					}
				}
			}
			return Points;
		}
		default:
			// Shape.Transform is not applied here, so the vertices of these kinds must already be
			// in the mesh's space.
			return Shape.Vertices;
	}
}

bool TW::UCX::WriteCollisionFbx(const FTWMesh& RenderMesh, const TArray<FTWShape>& Shapes, const FString& MeshName,
								const FString& Filename, FString& OutError)
{
	check(IsInGameThread());
	OutError.Empty();
	if (Shapes.IsEmpty() || Filename.IsEmpty() || !RenderMesh.Validate(OutError))
	{
		// Validate runs last and may have left its own message, which is kept; the general text
		// covers the empty inputs.
		if (OutError.IsEmpty())
		{
			OutError = TEXT("Render geometry, collision and an output filename are required.");
		}
		return false;
	}
	FTWFbxContext Context;
	if (!Context.Scene)
	{
		OutError = TEXT("FBX SDK could not initialize.");
		return false;
	}
	FbxGlobalSettings& Settings = Context.Scene->GetGlobalSettings();
	Settings.SetSystemUnit(FbxSystemUnit::cm);
	Settings.SetAxisSystem(GetCollisionAxisSystem());
	AddMeshNode(Context, MeshName, RenderMesh);

	for (int32 Index = 0; Index < Shapes.Num(); ++Index)
	{
		FTWMesh Collision;
		Collision.Vertices = SampleShapePoints(Shapes[Index]);
		UE::Geometry::TConvexHull3<double> Hull;
		if (!Hull.Solve(TArrayView<const FVector3d>(Collision.Vertices)))
		{
			OutError = TEXT("Cannot export degenerate collision geometry.");
			return false;
		}
		// The triangles index the points that were passed to Solve, so Collision.Vertices must
		// keep its order. Points that are no hull corner are still written as control points,
		// without a face.
		for (const auto& Triangle : Hull.GetTriangles())
		{
			Collision.Triangles.Emplace(Triangle.A, Triangle.B, Triangle.C);
		}
		AddMeshNode(Context, MakeCollisionNodeName(Shapes[Index].Type, MeshName, Index), Collision);
	}

	FbxExporter* Exporter = FbxExporter::Create(Context.Manager, TCHAR_TO_UTF8(TEXT("TarnwickExporter")));
	const bool bExported = Exporter->Initialize(TCHAR_TO_UTF8(*Filename), -1, Context.Manager->GetIOSettings()) &&
						   Exporter->Export(Context.Scene, false);
	if (!bExported)
	{
		// The status belongs to the exporter, so its text has to be copied before Destroy.
		OutError = UTF8_TO_TCHAR(Exporter->GetStatus().GetErrorString());
	}
	Exporter->Destroy();
	return bExported;
}
