#include "Core/Fitting/TWAxialFit.h"

#include "Core/Fitting/TWFittingKernels.h"
#include "Core/Geometry/TWMesh.h"

namespace
{
constexpr double Pi = 3.141592653589793;
constexpr double FourThirdsPi = 4.1887902047863905;
constexpr int32 RadiusSearchRounds = 28;
constexpr double HalfDegreeInRadians = 0.008726646259971648;
constexpr double RefinementStepsDegrees[3] = {15.0, 5.0, 1.0};
} // namespace

namespace TW
{
FTWAxialFit FitAxialSegment(TArrayView<const FVector2d> AxialPairs, double AxialMin, double AxialMax,
							const FVector3d& CircleCenter, const FVector3d& Axis, double Radius, bool bCapsule)
{
	double S0 = AxialMin;
	double S1 = AxialMax;
	if (bCapsule)
	{
		// A point is inside when some point of the segment lies within the radius of it: the segment has to reach to
		// within H of its axial coordinate from both sides.
		double LowestReach = TNumericLimits<double>::Max();
		double HighestReach = -TNumericLimits<double>::Max();
		const double RadiusSquared = Radius * Radius;
		for (const FVector2d& Pair : AxialPairs)
		{
			const double H = FMath::Sqrt(FMath::Max(RadiusSquared - Pair.Y, 0.0));
			HighestReach = FMath::Max(HighestReach, Pair.X - H);
			LowestReach = FMath::Min(LowestReach, Pair.X + H);
		}
		S1 = FMath::Max(AxialMin, HighestReach);
		S0 = FMath::Min(AxialMax, LowestReach);
	}
	FTWAxialFit Fit;
	Fit.Axis = Axis;
	Fit.Center = CircleCenter + Axis * ((S0 + S1) * 0.5);
	Fit.Length = FMath::Max(S1 - S0, 0.0);
	Fit.Radius = Radius;
	Fit.Volume = Pi * Radius * Radius * Fit.Length + (bCapsule ? FourThirdsPi * Radius * Radius * Radius : 0.0);
	return Fit;
}
} // namespace TW

namespace
{
// Buffers reused by the evaluations of one fit.
struct FAxialScratch
{
	TArray<FVector3d> Projections;
	TArray<FVector2d> Pairs;
};

FTWAxialFit EvaluateAxisWith(FAxialScratch& Scratch, TArrayView<const FVector3d> Points, const FVector3d& Axis, bool bCapsule)
{
	const int32 Num = Points.Num();
	Scratch.Projections.SetNumUninitialized(Num, EAllowShrinking::No);
	Scratch.Pairs.SetNumUninitialized(Num, EAllowShrinking::No);
	TArray<FVector2d>& Pairs = Scratch.Pairs;
	double AxialMin = TNumericLimits<double>::Max();
	double AxialMax = -TNumericLimits<double>::Max();
	for (int32 Index = 0; Index < Num; ++Index)
	{
		const double T = Points[Index] | Axis;
		Scratch.Projections[Index] = Points[Index] - Axis * T;
		Pairs[Index].X = T;
		AxialMin = FMath::Min(AxialMin, T);
		AxialMax = FMath::Max(AxialMax, T);
	}
	// The projections lie in one plane through the origin, so their enclosing sphere is their smallest circle. It
	// shuffles the projections, so the radial distances below recompute each projection.
	const FTWEnclosingSphere Circle = TW::ComputeMinimalEnclosingSphereInPlace(Scratch.Projections);
	const double CircleRadius = FMath::Sqrt(FMath::Max(Circle.RadiusSquared, 0.0));
	for (int32 Index = 0; Index < Num; ++Index)
	{
		Pairs[Index].Y = (Circle.Center - (Points[Index] - Axis * Pairs[Index].X)).SizeSquared();
	}
	const auto Segment = [&](double Radius)
	{ return TW::FitAxialSegment(Pairs, AxialMin, AxialMax, Circle.Center, Axis, Radius, bCapsule); };

	FTWAxialFit Best = Segment(CircleRadius);
	if (!bCapsule)
	{
		return Best;
	}
	// A capsule's volume is unimodal enough in its radius for a ternary search between the tightest circle and the
	// radius at which a zero-length capsule already holds every point.
	double Low = CircleRadius;
	double High = FMath::Sqrt((AxialMax - AxialMin) * (AxialMax - AxialMin) / 4.0 + CircleRadius * CircleRadius);
	const FTWAxialFit Ball = Segment(High);
	if (Ball.Volume < Best.Volume)
	{
		Best = Ball;
	}
	for (int32 Round = 0; Round < RadiusSearchRounds; ++Round)
	{
		const double Third = (High - Low) / 3.0;
		const FTWAxialFit Lower = Segment(Low + Third);
		const FTWAxialFit Upper = Segment(High - Third);
		if (Lower.Volume < Best.Volume)
		{
			Best = Lower;
		}
		if (Upper.Volume < Best.Volume)
		{
			Best = Upper;
		}
		if (Lower.Volume > Upper.Volume)
		{
			Low += Third;
		}
		else
		{
			High -= Third;
		}
	}
	return Best;
}
} // namespace

namespace TW
{
FTWAxialFit EvaluateAxis(TArrayView<const FVector3d> Points, const FVector3d& Axis, bool bCapsule)
{
	FAxialScratch Scratch;
	return EvaluateAxisWith(Scratch, Points, Axis, bCapsule);
}

FTWAxialFit FitAxialShape(TArrayView<const FVector3d> AllPoints, TArrayView<const FVector3d> WorkingPoints, bool bCapsule)
{
	// One scratch for all 18 evaluations: large sets would otherwise pay for fresh pages every time.
	FAxialScratch Scratch;
	FTWAxialFit Best;
	Best.Volume = TNumericLimits<double>::Max();
	for (const FVector3d& Candidate : ComputePrincipalAxes(AllPoints))
	{
		const FTWAxialFit Fit = EvaluateAxisWith(Scratch, WorkingPoints, Candidate, bCapsule);
		if (Fit.Volume < Best.Volume)
		{
			Best = Fit;
		}
	}
	for (const double StepDegrees : RefinementStepsDegrees)
	{
		// Every trial of a step turns the same start axis, so one step moves the axis by at most its angle.
		const FVector3d Start = Best.Axis;
		const FMatrix Basis = MakeBasisFromAxis(Start);
		const FVector3d Pivots[2] = {Basis.GetScaledAxis(EAxis::X).GetSafeNormal(),
									 Basis.GetScaledAxis(EAxis::Y).GetSafeNormal()};
		for (const FVector3d& Pivot : Pivots)
		{
			for (const double Sign : {-1.0, 1.0})
			{
				const double HalfAngle = Sign * StepDegrees * HalfDegreeInRadians;
				const double S = FMath::Sin(HalfAngle);
				const FQuat Turn(Pivot.X * S, Pivot.Y * S, Pivot.Z * S, FMath::Cos(HalfAngle));
				const FTWAxialFit Fit = EvaluateAxisWith(Scratch, WorkingPoints, Turn.RotateVector(Start), bCapsule);
				if (Fit.Volume < Best.Volume)
				{
					Best = Fit;
				}
			}
		}
	}
	return Best;
}
} // namespace TW
