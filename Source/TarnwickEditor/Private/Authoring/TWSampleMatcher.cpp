/*
 * Candidate centroids are hashed into a sparse grid once, at construction; lookups then only read
 * it. Both sides go through CellKey, so equal positions land in equal cells.
 */
#include "Authoring/TWSampleMatcher.h"

#include <cmath>

namespace TW
{
int32 ClampedGridCell(double Quotient)
{
	if (std::isnan(Quotient))
	{
		return 0; // a non-finite sample can land anywhere: the NaN-safe tests of the matcher never match it
	}
	// The limits leave room for the neighbour offsets of -1 and +1 in FindBest, which would
	// otherwise overflow int32.
	Quotient = FMath::Min(Quotient, 2147483645.0);
	Quotient = FMath::Max(Quotient, -2147483646.0);
	return int32(std::floor(Quotient));
}

// An angle of 60 gives a minimum dot of 0.5, which holds as an angle test only for unit normals.
FTWSampleMatcher::FTWSampleMatcher(const TArray<FTWTriangleSample>& InCandidates, double InTolerance, double MaxAngleDegrees)
	: Candidates(InCandidates), Tolerance(InTolerance), InverseTolerance(1.0 / InTolerance),
	  MinNormalDot(std::cos(FMath::Clamp(MaxAngleDegrees, 0.0, 180.0) * 0.017453292519943295))
{
	for (int32 Index = 0; Index < Candidates.Num(); ++Index)
	{
		Cells.FindOrAdd(CellKey(Candidates[Index].Centroid)).Add(Index);
	}
}

FIntVector3 FTWSampleMatcher::CellKey(const FVector3d& Centroid) const
{
	// With tolerance 0.5, X = 1.2 gives 2.4 and cell 2; cells 1 to 3 span 0.5 to 2.0, covering 0.7
	// to 1.7.
	return FIntVector3(ClampedGridCell(Centroid.X * InverseTolerance), ClampedGridCell(Centroid.Y * InverseTolerance),
					   ClampedGridCell(Centroid.Z * InverseTolerance));
}

const FTWTriangleSample* FTWSampleMatcher::FindBest(const FTWTriangleSample& Stored) const
{
	const FIntVector3 Key = CellKey(Stored.Centroid);
	const FTWTriangleSample* Best = nullptr;
	double BestDistance = Tolerance * Tolerance;
	for (int32 DX = -1; DX <= 1; ++DX)
	{
		for (int32 DY = -1; DY <= 1; ++DY)
		{
			for (int32 DZ = -1; DZ <= 1; ++DZ)
			{
				const TArray<int32>* Cell = Cells.Find(FIntVector3(Key.X + DX, Key.Y + DY, Key.Z + DZ));
				if (!Cell)
				{
					continue;
				}
				for (int32 Index : *Cell)
				{
					const FTWTriangleSample& Candidate = Candidates[Index];
					const double Distance = FVector3d::DistSquared(Candidate.Centroid, Stored.Centroid);
					// Written as "not within" so NaN distances and normals are refused too.
					if (!(Distance <= BestDistance) || !(FVector3d::DotProduct(Stored.Normal, Candidate.Normal) >= MinNormalDot))
					{
						continue;
					}
					// Distance cannot exceed BestDistance here, so the id decides only ties,
					// whatever the cell order.
					if (!Best || Distance < BestDistance || Candidate.SourceTriangleId < Best->SourceTriangleId)
					{
						Best = &Candidate;
						BestDistance = Distance;
					}
				}
			}
		}
	}
	// Points into Candidates, not to a copy.
	return Best;
}
} // namespace TW
