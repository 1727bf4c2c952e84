/*
 * Searches for the rotation that gives a point set a small enclosing box. FindBoxOrientation
 * reduces the points to hull vertices, lets AddBoxCandidate rank trial rotations by volume in a
 * short sorted list, and then refines each survivor with an iterative optimizer. Above 512 points
 * the hull is built from support points only, so MeasureBoxVolume decides over all working points
 * instead. Only a rotation is handed out, and the one failure reported is cancellation, which is
 * polled between steps.
 */
#include "Core/Fitting/TWBoxOrientation.h"

#include "CompGeom/ConvexHull3.h"
#include "CompGeom/FitOrientedBox3.h"
#include "Core/Fitting/TWFittingKernels.h"
#include "Math/VectorRegister.h"

using UE::Geometry::FIndex3i;
using FOrientedBox = UE::Geometry::TOrientedBox3<double>;

namespace
{
constexpr int32 BigSetThreshold = 512;
constexpr int32 MaxCandidates = 8;
constexpr int32 MaxSampledFacesOfBigSet = 128;
constexpr int32 OptimizerIterations = 36;
constexpr double GoldenAngle = 2.399963229728653;
const TCHAR* const CancelledMessage = TEXT("Cancelled");

// An unset callback means that the search cannot be cancelled; calling it unset would assert.
bool IsCancelled(const TFunction<bool()>& ShouldCancel)
{
	return ShouldCancel && ShouldCancel();
}

// The bounds of the (finite) points in Rotation's frame, four points at a time: each lane of the registers takes one
// quarter of the points in order and turns each point as FQuat::UnrotateVector does, operation for operation. The
// lanes' bounds join as one scan in point order gives them: VectorMin, VectorMax, FMath::Min and FMath::Max keep the
// later of equal values, and each lane holds later points than the one before it. The points past the last whole
// quarter come last, one at a time.
void ComputeLocalBounds(TArrayView<const FVector3d> Points, const FQuat& Rotation, FVector3d& OutMin, FVector3d& OutMax)
{
	const double Huge = TNumericLimits<double>::Max();
	// The negated vector part is the conjugate, which is the inverse rotation only for a unit
	// quaternion, so Rotation has to be normalized.
	const VectorRegister4Double QX = VectorSetFloat1(-Rotation.X), QY = VectorSetFloat1(-Rotation.Y);
	const VectorRegister4Double QZ = VectorSetFloat1(-Rotation.Z), W = VectorSetFloat1(Rotation.W);
	const VectorRegister4Double Two = VectorSetFloat1(2.0);
	VectorRegister4Double Lo[3] = {VectorSetFloat1(Huge), VectorSetFloat1(Huge), VectorSetFloat1(Huge)};
	VectorRegister4Double Hi[3] = {VectorSetFloat1(-Huge), VectorSetFloat1(-Huge), VectorSetFloat1(-Huge)};
	// Ten points give a quarter of 2: the lanes start at 0, 2, 4 and 6, and points 8 and 9 are
	// left for the last loop. Below four points that loop does all the work.
	const int32 Quarter = Points.Num() / 4;
	const FVector3d* const Data = Points.GetData();
	for (int32 Index = 0; Index < Quarter; ++Index)
	{
		const FVector3d& A = Data[Index];
		const FVector3d& B = Data[Quarter + Index];
		const FVector3d& C = Data[2 * Quarter + Index];
		const FVector3d& D = Data[3 * Quarter + Index];
		const VectorRegister4Double PX = MakeVectorRegisterDouble(A.X, B.X, C.X, D.X);
		const VectorRegister4Double PY = MakeVectorRegisterDouble(A.Y, B.Y, C.Y, D.Y);
		const VectorRegister4Double PZ = MakeVectorRegisterDouble(A.Z, B.Z, C.Z, D.Z);
		auto Cross = [](const VectorRegister4Double& A1, const VectorRegister4Double& B1, const VectorRegister4Double& A2,
						const VectorRegister4Double& B2)
		{ return VectorSubtract(VectorMultiply(A1, B1), VectorMultiply(A2, B2)); };
		// With Q the negated vector part, T is 2 (Q x P) and the turned point is P + W T + Q x T.
		const VectorRegister4Double TX = VectorMultiply(Cross(QY, PZ, QZ, PY), Two);
		const VectorRegister4Double TY = VectorMultiply(Cross(QZ, PX, QX, PZ), Two);
		const VectorRegister4Double TZ = VectorMultiply(Cross(QX, PY, QY, PX), Two);
		const VectorRegister4Double Local[3] = {VectorAdd(VectorAdd(PX, VectorMultiply(TX, W)), Cross(QY, TZ, QZ, TY)),
												VectorAdd(VectorAdd(PY, VectorMultiply(TY, W)), Cross(QZ, TX, QX, TZ)),
												VectorAdd(VectorAdd(PZ, VectorMultiply(TZ, W)), Cross(QX, TY, QY, TX))};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Lo[Axis] = VectorMin(Lo[Axis], Local[Axis]);
			Hi[Axis] = VectorMax(Hi[Axis], Local[Axis]);
		}
	}
	double Min[3], Max[3];
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		double LaneLo[4], LaneHi[4];
		VectorStore(Lo[Axis], LaneLo);
		VectorStore(Hi[Axis], LaneHi);
		Min[Axis] = FMath::Min(FMath::Min(FMath::Min(LaneLo[0], LaneLo[1]), LaneLo[2]), LaneLo[3]);
		Max[Axis] = FMath::Max(FMath::Max(FMath::Max(LaneHi[0], LaneHi[1]), LaneHi[2]), LaneHi[3]);
	}
	OutMin = FVector3d(Min[0], Min[1], Min[2]);
	OutMax = FVector3d(Max[0], Max[1], Max[2]);
	for (int32 Index = 4 * Quarter; Index < Points.Num(); ++Index)
	{
		const FVector3d Local = Rotation.UnrotateVector(Data[Index]);
		OutMin = FVector3d(FMath::Min(OutMin.X, Local.X), FMath::Min(OutMin.Y, Local.Y), FMath::Min(OutMin.Z, Local.Z));
		OutMax = FVector3d(FMath::Max(OutMax.X, Local.X), FMath::Max(OutMax.Y, Local.Y), FMath::Max(OutMax.Z, Local.Z));
	}
}

// The 26 lattice directions of the principal frame, then a golden-angle spiral of 256 directions over the sphere.
TArray<FVector3d> MakeSupportDirections(const FVector3d& E0, const FVector3d& E1, const FVector3d& E2)
{
	TArray<FVector3d> Directions;
	Directions.Reserve(282);
	for (int32 I = -1; I <= 1; ++I)
	{
		for (int32 J = -1; J <= 1; ++J)
		{
			for (int32 K = -1; K <= 1; ++K)
			{
				if (I != 0 || J != 0 || K != 0)
				{
					Directions.Add((E0 * double(I) + E1 * double(J) + E2 * double(K)).GetSafeNormal());
				}
			}
		}
	}
	for (int32 T = 0; T < 256; ++T)
	{
		// Heights run from 0.99609375 down to -0.99609375 in equal steps of 1/128. Equal steps in
		// Z cut the sphere into bands of equal area, so the directions do not crowd at the poles.
		const double Z = 0.99609375 - double(T) * 0.0078125;
		const double R = FMath::Sqrt(FMath::Max(1.0 - Z * Z, 0.0));
		const double Phi = double(T) * GoldenAngle;
		Directions.Add(FVector3d(R * FMath::Cos(Phi), R * FMath::Sin(Phi), Z));
	}
	return Directions;
}

// Indices (ascending, unique) of the extreme points of Points along each direction; first of equal maxima wins.
bool FindSupportIndices(TArrayView<const FVector3d> Points, TArrayView<const FVector3d> Directions,
						const TFunction<bool()>& ShouldCancel, TArray<int32>& OutIndices)
{
	OutIndices.Reset();
	for (const FVector3d& Direction : Directions)
	{
		if (IsCancelled(ShouldCancel))
		{
			return false;
		}
		int32 Best = 0;
		double BestDot = -TNumericLimits<double>::Max();
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			const double Dot = Points[Index] | Direction;
			if (Dot > BestDot)
			{
				BestDot = Dot;
				Best = Index;
			}
		}
		// Many directions share an extreme point, so it is added once. With no points index 0
		// would still be added, so the caller has to pass at least one.
		OutIndices.AddUnique(Best);
	}
	OutIndices.Sort();
	return true;
}
} // namespace

namespace TW
{
double MeasureBoxVolume(TArrayView<const FVector3d> Points, const FQuat& Rotation)
{
	// Without points the bounds stay inverted and their product would be negative infinity, which
	// would win every comparison.
	if (Points.Num() == 0)
	{
		return 0.0;
	}
	FVector3d Min, Max;
	ComputeLocalBounds(Points, Rotation, Min, Max);
	return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z);
}

void AddBoxCandidate(TArray<FOrientedBox>& Candidates, TArrayView<const FVector3d> HullPoints, const FQuat& Rotation)
{
	check(HullPoints.Num() > 0);
	FVector3d Min, Max;
	ComputeLocalBounds(HullPoints, Rotation, Min, Max);
	const FOrientedBox Box(UE::Geometry::FFrame3d(Rotation.RotateVector((Min + Max) * 0.5), Rotation), (Max - Min) * 0.5);
	const double Volume = Box.Volume();
	int32 Position = 0;
	// Stops behind equal volumes, so the earlier candidate wins a tie: a new 5 goes to position 3
	// of 2, 5, 5, 9. With eight smaller or equal ones already listed it is dropped.
	while (Position < Candidates.Num() && !(Candidates[Position].Volume() > Volume))
	{
		++Position;
	}
	if (Position >= MaxCandidates)
	{
		return;
	}
	Candidates.Insert(Box, Position);
	if (Candidates.Num() > MaxCandidates)
	{
		Candidates.SetNum(MaxCandidates);
	}
}

bool FindBoxOrientation(TArrayView<const FVector3d> WorkingPoints, TArrayView<const FVector3d> AllPoints, bool bUseAxisAlignedBox,
						const TFunction<bool()>& ShouldCancel, FQuat& OutRotation, FString& OutError)
{
	// Also what the caller is left with after a cancellation, as the result is written only at the
	// very end.
	OutRotation = FQuat::Identity;
	if (bUseAxisAlignedBox || AllPoints.Num() < 3)
	{
		return true;
	}
	// WorkingPoints is read only for a big set; a small one is fitted to AllPoints alone.
	const bool bBigSet = AllPoints.Num() > BigSetThreshold;

	// Support points keep the hull of a big set small; the volumes that decide are still measured over every point.
	TArray<FVector3d> SupportPoints;
	TArrayView<const FVector3d> Support = AllPoints;
	FVector3d E0, E1, E2;
	if (bBigSet)
	{
		const TArray<FVector3d> Axes = ComputePrincipalAxes(AllPoints);
		E0 = Axes[0];
		E1 = Axes[1];
		E2 = Axes[2];
		TArray<int32> Indices;
		if (!FindSupportIndices(WorkingPoints, MakeSupportDirections(E0, E1, E2), ShouldCancel, Indices))
		{
			OutError = CancelledMessage;
			return false;
		}
		SupportPoints.Reserve(Indices.Num());
		for (const int32 Index : Indices)
		{
			SupportPoints.Add(WorkingPoints[Index]);
		}
		Support = SupportPoints;
	}

	TArray<FIndex3i> HullTriangles;
	TArray<FVector3d> HullPoints;
	if (ComputeHullTriangles(Support, HullTriangles))
	{
		for (const int32 Index : CollectTriangleVertexIndices(HullTriangles))
		{
			HullPoints.Add(Support[Index]);
		}
	}
	else
	{
		HullPoints = TArray<FVector3d>(Support.GetData(), Support.Num());
	}
	// Taken from the hull vertices, so that points inside the hull have no pull on the axes.
	if (!bBigSet)
	{
		const TArray<FVector3d> Axes = ComputePrincipalAxes(HullPoints);
		E0 = Axes[0];
		E1 = Axes[1];
		E2 = Axes[2];
	}

	TArray<FOrientedBox> Candidates;
	const FQuat PrincipalRotation = FRotationMatrix::MakeFromXY(E0, E1).ToQuat();
	// Added unconditionally, which guarantees that Candidates[0] exists further down.
	AddBoxCandidate(Candidates, HullPoints, PrincipalRotation);

	// Face-edge frames: a minimum-volume box has a face flush with a hull face, often with an edge along a hull edge.
	const int32 NumFaces = HullTriangles.Num();
	const int32 NumSampled = bBigSet ? FMath::Min(NumFaces, MaxSampledFacesOfBigSet) : NumFaces;
	for (int32 Sample = 0; Sample < NumSampled; ++Sample)
	{
		if (IsCancelled(ShouldCancel))
		{
			OutError = CancelledMessage;
			return false;
		}
		// Spreads the samples over the whole list: with 1000 faces and 128 samples, sample 1 takes
		// face 7 and sample 127 face 992. The 64-bit product cannot overflow as a 32-bit one
		// might. The indices in a triangle refer to Support, not to HullPoints.
		const FIndex3i& Triangle = HullTriangles[int32((int64(Sample) * int64(NumFaces)) / int64(NumSampled))];
		const FVector3d Corners[3] = {Support[Triangle.A], Support[Triangle.B], Support[Triangle.C]};
		const FVector3d Normal = ComputeSafeTriangleNormal(Corners[0], Corners[1], Corners[2]);
		// Written as a negated test so that a NaN is skipped too.
		if (!(Normal.GetAbsMax() > double(UE_KINDA_SMALL_NUMBER)))
		{
			continue;
		}
		for (int32 Edge = 0; Edge < 3; ++Edge)
		{
			const FVector3d Delta = Corners[(Edge + 1) % 3] - Corners[Edge];
			const double Largest = Delta.GetAbsMax();
			if (Largest > 0.0)
			{
				// GetSafeNormal returns zero for a squared length below about 1e-8, which would
				// lose an edge of length 1e-5. Dividing by the largest component first makes that
				// component 1.
				const FVector3d Direction = (Delta * (1.0 / Largest)).GetSafeNormal();
				AddBoxCandidate(Candidates, HullPoints, FRotationMatrix::MakeFromXZ(Direction, Normal).ToQuat());
			}
		}
	}

	// 54 fixed rotations that do not depend on the hull or its axes. Roll can stop at 60 because
	// another 90 degrees about the box's own X axis only swaps its Y and Z sides.
	for (int32 Pitch = 0; Pitch <= 60; Pitch += 30)
	{
		for (int32 Yaw = 0; Yaw <= 150; Yaw += 30)
		{
			for (int32 Roll = 0; Roll <= 60; Roll += 30)
			{
				AddBoxCandidate(Candidates, HullPoints, FRotator(double(Pitch), double(Yaw), double(Roll)).Quaternion());
			}
		}
	}

	FQuat BestRotation = Candidates[0].Frame.Rotation;
	double BestVolume;
	if (bBigSet)
	{
		// Support points can miss the true extremes, so volumes over the hull may come out too
		// small and are measured again. The principal frame may have fallen off the list and is
		// measured separately, so the result is never worse than that frame.
		BestVolume = MeasureBoxVolume(WorkingPoints, BestRotation);
		const double PrincipalVolume = MeasureBoxVolume(WorkingPoints, PrincipalRotation);
		if (PrincipalVolume < BestVolume)
		{
			BestVolume = PrincipalVolume;
			BestRotation = PrincipalRotation;
		}
	}
	else
	{
		BestVolume = Candidates[0].Volume();
	}

	for (const FOrientedBox& Candidate : Candidates)
	{
		if (IsCancelled(ShouldCancel))
		{
			OutError = CancelledMessage;
			return false;
		}
		// ShouldCancel is not passed on to the optimizer, so a cancellation waits until the
		// current candidate is refined.
		const FOrientedBox Refined = UE::Geometry::OptimizeOrientedBox3Points<double>(
			Candidate, OptimizerIterations, HullPoints.Num(), [&HullPoints](int32 Index) { return HullPoints[Index]; },
			[](int32) { return true; }, UE::Geometry::EBox3FitCriteria::Volume, nullptr);
		// The hull of a small set already holds its extremes, so the box's own volume is enough
		// there.
		const double RefinedVolume = bBigSet ? MeasureBoxVolume(WorkingPoints, Refined.Frame.Rotation) : Refined.Volume();
		if (RefinedVolume < BestVolume)
		{
			BestVolume = RefinedVolume;
			BestRotation = Refined.Frame.Rotation;
		}
		if (bBigSet)
		{
			// Refinement sees only the hull points, so it can shrink the box around them and still
			// enlarge the one around all working points. The unrefined candidate therefore
			// competes as well.
			const double OwnVolume = MeasureBoxVolume(WorkingPoints, Candidate.Frame.Rotation);
			if (OwnVolume < BestVolume)
			{
				BestVolume = OwnVolume;
				BestRotation = Candidate.Frame.Rotation;
			}
		}
	}
	OutRotation = BestRotation;
	return true;
}
} // namespace TW
