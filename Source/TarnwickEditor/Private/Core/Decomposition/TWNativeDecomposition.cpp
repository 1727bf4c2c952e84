/*
 * Winds a source mesh the way the engine expects and turns the settings into negative-space
 * sampling options, then runs the engine's convex decomposition on a request. DecomposeNative only
 * picks the decomposition type; the template it calls builds the oriented mesh first and asks for
 * the sampling settings only when a protection is on.
 */
#include "Core/Decomposition/TWNativeDecomposition.h"

namespace TW
{
bool MakeOrientedDynamicMesh(const FTWMesh& Mesh, double Tolerance, UE::Geometry::FDynamicMesh3& OutMesh, FString& OutError)
{
	for (const FVector3d& Vertex : Mesh.Vertices)
	{
		OutMesh.AppendVertex(UE::Geometry::FVertexInfo(Vertex));
	}
	// Corners are taken relative to the bounds' centre, which keeps the products small for a mesh
	// far from the origin.
	const FVector3d Centre = FBox3d(Mesh.Vertices).GetCenter();
	double Volume6 = 0.0;
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		const FVector3d A = Mesh.Vertices[Triangle.X] - Centre;
		const FVector3d B = Mesh.Vertices[Triangle.Y] - Centre;
		const FVector3d C = Mesh.Vertices[Triangle.Z] - Centre;
		Volume6 += A | (B ^ C);
	}
	// Counter-clockwise from outside (positive volume) is the opposite of the engine's winding. A mesh of exactly zero
	// volume is reversed too, also without tolerance.
	const bool bReverse = Tolerance > 0.0 ? Volume6 > -Tolerance : Volume6 >= 0.0;
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		// Swapping the last two corners flips the facing: (0, 1, 2) becomes (0, 2, 1).
		const UE::Geometry::FIndex3i Corners = bReverse ? UE::Geometry::FIndex3i(Triangle.X, Triangle.Z, Triangle.Y)
														: UE::Geometry::FIndex3i(Triangle.X, Triangle.Y, Triangle.Z);
		if (OutMesh.AppendTriangle(Corners, 0) < 0)
		{
			OutError = TEXT("Native decomposition requires manifold triangle connectivity.");
			return false;
		}
	}
	return true;
}

UE::Geometry::FNegativeSpaceSampleSettings MakeNegativeSpaceSettings(const FTWDecompositionSettings& Settings)
{
	UE::Geometry::FNegativeSpaceSampleSettings Result;
	Result.TargetNumSamples = 200;
	Result.MinRadius = Settings.NegativeSpaceRadius;
	// The NaN test comes first because std::max(NaN, 0.01) would return NaN. A tolerance of 0.002
	// is raised to 0.01.
	Result.ReduceRadiusMargin =
		Settings.bProtectWalkableClearance
			? Settings.WalkableClearanceTolerance
			: (std::isnan(Settings.PrimitiveTolerance) ? 0.01 : std::max(Settings.PrimitiveTolerance, 0.01));
	return Result;
}

FTWCollisionResult DecomposeNative(const FTWDecompositionRequest& Request)
{
	return DecomposeNativeWith<UE::Geometry::FConvexDecomposition3>(Request);
}
} // namespace TW
