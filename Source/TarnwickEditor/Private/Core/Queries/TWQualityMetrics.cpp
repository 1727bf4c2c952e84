/*
 * Scores how closely collision shapes follow a mesh, in one pass that fills a single metrics
 * record. Run chains the steps so that each starts only if the one before succeeded: input checks,
 * shape preparation, mesh vertices against shapes, overlaps, the triangle tree, then collision
 * samples against the mesh. The prepared shapes are shared by the later steps, and the sum of
 * vertex distances is kept until the final averages. Free functions below give shape costs and
 * heat-map colours.
 */
#include "Core/Queries/TWQualityMetrics.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWTriangleTree.h"

#include <cmath>

namespace
{
// Runs the pass into one record; every step returns false once the record says why the pass stopped.
class FQualityPass
{
public:
	FQualityPass(const FTWMesh& InMesh, const TArray<FTWShape>& InShapes, const FTWQualitySettings& InSettings)
		: Mesh(InMesh), Shapes(InShapes), Settings(InSettings)
	{
	}

	// Moves the record out, so a pass object is good for one run. Cancelling during the last step
	// leaves Hausdorff and Chamfer at zero.
	FTWQualityMetrics Run()
	{
		if (Poll() && Validate() && PrepareShapes() && MeasureMeshToCollision() && FindOverlapPairs() && BuildTree())
		{
			SampleCollisionSurfaces();
		}
		return MoveTemp(Metrics);
	}

private:
	bool Poll()
	{
		if (Settings.ShouldCancel && Settings.ShouldCancel())
		{
			Metrics.bCancelled = true;
			Metrics.Error = TEXT("Cancelled");
			return false;
		}
		return true;
	}

	bool Validate()
	{
		if (!Mesh.Validate(Metrics.Error))
		{
			return false;
		}
		if (Shapes.IsEmpty() || Settings.SamplesPerShape < 1 || !std::isfinite(Settings.WalkableSlopeDegrees) ||
			!std::isfinite(Settings.OverlapMargin) || Settings.OverlapMargin < 0.0)
		{
			Metrics.Error = TEXT("QA requires collision shapes and valid sampling settings.");
			return false;
		}
		return true;
	}

	bool PrepareShapes()
	{
		// Sized once up front so that an index means the same shape in Prepared and Shapes.
		Prepared.SetNum(Shapes.Num());
		for (int32 Index = 0; Index < Shapes.Num(); ++Index)
		{
			if (!Poll() || !Prepared[Index].Prepare(Shapes[Index], Metrics.Error))
			{
				return false;
			}
			// Cost is taken from the source shape, so duplicate vertices that preparation removes
			// still count.
			const double Cost = TW::GetShapeCost(Shapes[Index]);
			Metrics.ShapeVolumes.Add(Prepared[Index].GetVolume());
			Metrics.ShapeCosts.Add(Cost);
			Metrics.TotalCost += Cost;
		}
		return true;
	}

	bool MeasureMeshToCollision()
	{
		Metrics.MeshToCollision.Reserve(Mesh.Vertices.Num());
		for (const FVector3d& Vertex : Mesh.Vertices)
		{
			if (!Poll())
			{
				return false;
			}
			double Nearest = TNumericLimits<double>::Max();
			for (const FTWPreparedShape& Shape : Prepared)
			{
				// The smallest signed value wins, so being inside one shape outweighs being
				// outside the others: -2 and 3 give -2.
				Nearest = FMath::Min(Nearest, Shape.SignedDistance(Vertex));
			}
			Metrics.MeshToCollision.Add(Nearest);
			Metrics.MaxMeshToCollision = FMath::Max(Metrics.MaxMeshToCollision, FMath::Abs(Nearest));
			Metrics.MaxSignedMeshToCollision = FMath::Max(Metrics.MaxSignedMeshToCollision, Nearest);
			MeshSum += FMath::Abs(Nearest);
		}
		return true;
	}

	bool FindOverlapPairs()
	{
		if (!Settings.bFindOverlapPairs)
		{
			return true;
		}
		for (int32 I = 0; I + 1 < Prepared.Num(); ++I)
		{
			for (int32 J = I + 1; J < Prepared.Num(); ++J)
			{
				if (!Poll())
				{
					return false;
				}
				if (TW::ShapesOverlap(Prepared[I], Prepared[J], Settings.OverlapMargin))
				{
					Metrics.OverlapPairs.Add(FIntPoint(I, J));
				}
			}
		}
		return true;
	}

	// The tree serves only the collision-to-mesh distances, so it is not built when those are
	// switched off.
	bool BuildTree() { return !Settings.bMeasureCollisionToMesh || Tree.Build(Mesh, Metrics.Error); }

	void SampleCollisionSurfaces()
	{
		// A surface is walkable when its unit normal's Z reaches this cosine; a 45 degree limit
		// gives about 0.707.
		const double CosSlope = std::cos(FMath::Clamp(Settings.WalkableSlopeDegrees, 0.0, 90.0) * (UE_DOUBLE_PI / 180.0));
		double CollisionSum = 0.0;
		int32 CollisionCount = 0;
		TArray<FVector3d> Points;
		TArray<FVector3d> Normals;
		for (int32 ShapeIndex = 0; ShapeIndex < Prepared.Num(); ++ShapeIndex)
		{
			if (!Poll())
			{
				return;
			}
			const FTWPreparedShape& Shape = Prepared[ShapeIndex];
			Shape.SampleSurface(Settings.SamplesPerShape, Points, &Normals);
			// The probe step scales with the shape but stays far below any feature worth measuring.
			const double Epsilon = FMath::Clamp(Shape.GetBounds().GetExtent().GetMax() * 1e-7, 1e-7, 0.001);
			for (int32 SampleIndex = 0; SampleIndex < Points.Num(); ++SampleIndex)
			{
				if (!Poll())
				{
					return;
				}
				const FVector3d& P = Points[SampleIndex];
				const FVector3d& N = Normals[SampleIndex];
				// Where two boxes touch face to face, P is at distance 0 from the other box but
				// its twin is a full step inside, so the sample is dropped. Where their tops are
				// flush, the twin is outside and the sample stays.
				if (IsBuried(ShapeIndex, P, P + N * Epsilon, -0.25 * Epsilon))
				{
					continue;
				}
				// Box corners and hull vertices carry zero normals, which say nothing about slope,
				// so they are kept out of the walkable set.
				if (N.Z >= CosSlope && !N.IsNearlyZero())
				{
					Metrics.WalkablePoints.Add(P);
					Metrics.WalkableNormals.Add(N);
				}
				if (Settings.bMeasureCollisionToMesh)
				{
					FVector3d Nearest;
					int32 Triangle = -1;
					const double Distance = Tree.FindNearestPoint(P, Nearest, Triangle);
					Metrics.MaxCollisionToMesh = FMath::Max(Metrics.MaxCollisionToMesh, Distance);
					CollisionSum += Distance;
					++CollisionCount;
				}
			}
		}
		Metrics.Hausdorff = FMath::Max(Metrics.MaxMeshToCollision, Metrics.MaxCollisionToMesh);
		// Reached only when no poll cancelled the loops, so both averages cover complete data.
		const double MeshMean = MeshSum / Mesh.Vertices.Num();
		// Means of 2 and 4 give 3. The count is zero when the measurement is off or all samples
		// were buried, and the division is then avoided.
		Metrics.Chamfer = CollisionCount > 0 ? (CollisionSum / CollisionCount + MeshMean) * 0.5 : MeshMean;
	}

	// A sample lies on a part of its shape that another shape covers when the point or its outward twin is inside
	// that other shape by more than the threshold.
	bool IsBuried(int32 ShapeIndex, const FVector3d& P, const FVector3d& Q, double Threshold) const
	{
		for (int32 Other = 0; Other < Prepared.Num(); ++Other)
		{
			if (Other != ShapeIndex &&
				(Prepared[Other].SignedDistance(P) < Threshold || Prepared[Other].SignedDistance(Q) < Threshold))
			{
				return true;
			}
		}
		return false;
	}

	// The inputs are held by reference and must outlive the pass.
	const FTWMesh& Mesh;
	const TArray<FTWShape>& Shapes;
	const FTWQualitySettings& Settings;
	FTWQualityMetrics Metrics;
	TArray<FTWPreparedShape> Prepared;
	FTWTriangleTree Tree;
	double MeshSum = 0.0;
};
} // namespace

namespace TW
{
FTWQualityMetrics ComputeQualityMetrics(const FTWMesh& Mesh, const TArray<FTWShape>& Shapes, const FTWQualitySettings& Settings)
{
	return FQualityPass(Mesh, Shapes, Settings).Run();
}

double GetShapeCost(const FTWShape& Shape)
{
	if (Shape.Type == ETWHullType::Convex || Shape.Type == ETWHullType::Cylinder)
	{
		// A hull with 16 source vertices costs 3.
		return 1.0 + Shape.Vertices.Num() * 0.125;
	}
	return 1.0;
}

double GetHeatmapBlend(double Distance, double Range)
{
	// The square root makes small deviations visible: a quarter of Range already gives a blend of
	// 0.5. The floor on Range prevents division by zero.
	return std::sqrt(FMath::Min(FMath::Abs(Distance) / FMath::Max(Range, 0.001), 1.0));
}

FLinearColor GetHeatmapColor(double Distance, double Range, const FLinearColor& InsideColor, const FLinearColor& OutsideColor)
{
	const FLinearColor& Color = Distance >= 0.0 ? InsideColor : OutsideColor;
	const float T = float(GetHeatmapBlend(Distance, Range));
	const FLinearColor& White = FLinearColor::White;
	return FLinearColor(White.R + (Color.R - White.R) * T, White.G + (Color.G - White.G) * T, White.B + (Color.B - White.B) * T,
						White.A + (Color.A - White.A) * T);
}
} // namespace TW
