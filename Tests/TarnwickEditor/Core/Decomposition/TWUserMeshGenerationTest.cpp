#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Decomposition/TWCoACDTestSupport.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Mesh/TWMeshFixtures.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TWGenerationTest;

namespace
{
// A chair of six boxes (four legs, seat, back) that touch and overlap, as one mesh.
FTWMesh MakeChair()
{
	FTWMesh Chair;
	for (const FVector3d& Leg : {FVector3d(-20, -20, 0), FVector3d(16, -20, 0), FVector3d(-20, 16, 0), FVector3d(16, 16, 0)})
	{
		AppendMesh(Chair, MakeBox(Leg, Leg + FVector3d(4, 4, 45)));
	}
	AppendMesh(Chair, MakeBox(FVector3d(-20, -20, 45), FVector3d(20, 20, 50)));
	AppendMesh(Chair, MakeBox(FVector3d(-20, 16, 50), FVector3d(20, 20, 95)));
	return Chair;
}

// A lathed body (a teapot's belly) of Rings x Segments quads around Z, closed at the top by a fan, open at the bottom.
FTWMesh MakeLathedBodyWithoutBottom(int32 Rings = 12, int32 Segments = 32)
{
	FTWMesh Mesh;
	for (int32 Ring = 0; Ring <= Rings; ++Ring)
	{
		const double T = double(Ring) / Rings;
		const double Radius = 10.0 + 5.0 * std::sin(UE_DOUBLE_PI * T) - 4.0 * T * T;
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const double Angle = 2.0 * UE_DOUBLE_PI * Segment / Segments;
			Mesh.Vertices.Add(FVector3d(Radius * std::cos(Angle), Radius * std::sin(Angle), 25.0 * T));
		}
	}
	const int32 Apex = Mesh.Vertices.Add(FVector3d(0, 0, 27.0));
	for (int32 Ring = 0; Ring < Rings; ++Ring)
	{
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const int32 A = Ring * Segments + Segment, B = Ring * Segments + (Segment + 1) % Segments;
			TWMeshFixtures::AddQuad(Mesh, A, B, B + Segments, A + Segments);
		}
	}
	for (int32 Segment = 0; Segment < Segments; ++Segment)
	{
		const int32 Top = Rings * Segments;
		Mesh.Triangles.Add(FIntVector3(Top + Segment, Top + (Segment + 1) % Segments, Apex));
	}
	return Mesh;
}

// A closed, lumpy ball with three holes where triangles are missing (non-planar rims).
FTWMesh MakeStatueWithHoles()
{
	FTWMesh Ball = TWQueryTest::MakeSphereMesh(FVector3d::ZeroVector, 20.0, 16, 24);
	for (FVector3d& Vertex : Ball.Vertices)
	{
		Vertex *= 1.0 + 0.15 * std::sin(3.0 * Vertex.X / 20.0) * std::cos(2.0 * Vertex.Z / 20.0);
	}
	TArray<FIntVector3> Kept;
	for (int32 Triangle = 0; Triangle < Ball.Triangles.Num(); ++Triangle)
	{
		const bool bHole =
			(Triangle >= 100 && Triangle < 106) || (Triangle >= 300 && Triangle < 304) || (Triangle >= 500 && Triangle < 508);
		if (!bHole)
		{
			Kept.Add(Ball.Triangles[Triangle]);
		}
	}
	Ball.Triangles = Kept;
	return Ball;
}

FTWMesh MakeInterpenetratingBoxes()
{
	FTWMesh Mesh = MakeBox(FVector3d(0, 0, 0), FVector3d(30, 10, 10));
	AppendMesh(Mesh, MakeBox(FVector3d(10, -10, -5), FVector3d(20, 20, 15)));
	return Mesh;
}

FTWMesh MakeManyCubes(int32 Count)
{
	FTWMesh Mesh;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		AppendMesh(Mesh, MakeCube(FVector3d(4.0 * (Index % 25), 4.0 * (Index / 25), 0.0), 2.0));
	}
	return Mesh;
}

// A curved, single-sided leaf: a 30 x 12 cm sheet bent along its length.
FTWMesh MakeLeaf()
{
	FTWMesh Leaf = MakeSquareGrid(12, 30.0);
	for (FVector3d& Vertex : Leaf.Vertices)
	{
		Vertex.Y *= 0.4;
		Vertex.Z = 0.02 * (Vertex.X - 15.0) * (Vertex.X - 15.0) + 0.05 * (Vertex.Y - 6.0) * (Vertex.Y - 6.0);
	}
	return Leaf;
}

double Diagonal(const FTWMesh& Mesh)
{
	FBox Bounds(ForceInit);
	for (const FVector3d& Vertex : Mesh.Vertices)
	{
		Bounds += Vertex;
	}
	return (Bounds.Max - Bounds.Min).Length();
}
} // namespace

TEST(TWGenerateCollision, MeshesAsUsersHaveThemGetCollisionThatCoversThem)
{
	// MaxUncovered: how far [share of the diagonal] a mesh vertex may lie outside the collision. Meshes that the
	// clean-up prepares are covered exactly; those closed by the winding field are covered up to its cells.
	// bSolverRefuses: the solver refuses more shells than hulls, and Native decomposes the mesh instead.
	struct FCase
	{
		const char* Name;
		FTWMesh Mesh;
		double MaxUncovered;
		bool bClosed;
		bool bSolverRefuses;
	};
	const FCase Cases[] = {
		{"triangle soup of a chair", MakeUnwelded(MakeChair()), 0.02, true, false},
		{"lathed body without its bottom", MakeLathedBodyWithoutBottom(), 1e-3, false, false},
		{"closed body with three holes", MakeStatueWithHoles(), 0.002, true, false},
		{"two interpenetrating boxes", MakeInterpenetratingBoxes(), 1e-4, false, false},
		{"500 separate cubes", MakeManyCubes(500), 1e-4, false, true},
		{"thin single-sided leaf", MakeLeaf(), 0.06, true, false},
	};
	TWCoACDTest::EnsureSolverBound();
	for (const TCHAR* Backend : {TEXT("Primitives"), TEXT("CoACD")})
	{
		FTWDecompositionSettings Settings;
		Settings.BackendName = Backend;
		for (const FCase& Case : Cases)
		{
			const FString Context = FString::Printf(TEXT("%s on %s"), Backend, UTF8_TO_TCHAR(Case.Name));
			const FTWCollisionResult Result =
				TW::GenerateCollision(Case.Mesh, {}, Settings, FTWCancellationToken(), FTWGenerationProgress());
			ASSERT_TRUE(Result.IsUsable()) << *Context << ": " << *Result.Error;
			EXPECT_LE(Result.Shapes.Num(), Settings.MaxHulls) << *Context;
			FTWQualitySettings Quality;
			Quality.bFindOverlapPairs = false;
			const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Case.Mesh, Result.Shapes, Quality);
			ASSERT_TRUE(Metrics.Error.IsEmpty()) << *Metrics.Error;
			EXPECT_LE(Metrics.MaxSignedMeshToCollision, Case.MaxUncovered * Diagonal(Case.Mesh)) << *Context;
			EXPECT_EQ(Result.Notes.Contains(FString(TEXT("Closed the mesh's open edges before decomposing it."))), Case.bClosed)
				<< *Context;
			const bool bFallback = Case.bSolverRefuses && Settings.BackendName == FName(TEXT("CoACD"));
			EXPECT_EQ(Result.BackendUsed, bFallback ? FName(TEXT("Native")) : Settings.BackendName) << *Context;
			if (bFallback)
			{
				ASSERT_FALSE(Result.Warnings.IsEmpty()) << *Context;
				EXPECT_TRUE(Result.Warnings[0].StartsWith(
					TEXT("CoACD could not decompose this mesh (The hull budget is smaller than the number of connected")))
					<< *Result.Warnings[0];
			}
		}
	}
}
