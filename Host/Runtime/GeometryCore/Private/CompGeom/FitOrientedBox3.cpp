#include "CompGeom/FitOrientedBox3.h"

#include <cmath>
#include <limits>
#include <vector>

namespace UE::Geometry
{
namespace
{

template <typename RealType> TQuat<RealType> Multiply(const TQuat<RealType>& A, const TQuat<RealType>& B)
{
	return TQuat<RealType>(A.W * B.X + A.X * B.W + A.Y * B.Z - A.Z * B.Y, A.W * B.Y - A.X * B.Z + A.Y * B.W + A.Z * B.X,
						   A.W * B.Z + A.X * B.Y - A.Y * B.X + A.Z * B.W, A.W * B.W - A.X * B.X - A.Y * B.Y - A.Z * B.Z);
}

template <typename RealType> TQuat<RealType> Normalized(const TQuat<RealType>& Q)
{
	const RealType Len = std::sqrt(Q.X * Q.X + Q.Y * Q.Y + Q.Z * Q.Z + Q.W * Q.W);
	if (!(Len > RealType(0)) || !std::isfinite(Len))
	{
		return TQuat<RealType>(RealType(0), RealType(0), RealType(0), RealType(1));
	}
	return TQuat<RealType>(Q.X / Len, Q.Y / Len, Q.Z / Len, Q.W / Len);
}

template <typename RealType> struct FTightBox
{
	TOrientedBox3<RealType> Box;
	RealType Score = std::numeric_limits<RealType>::max();
};

template <typename RealType>
FTightBox<RealType> FitInRotation(const std::vector<TVector<RealType>>& Points, const TQuat<RealType>& Rotation,
								  EBox3FitCriteria FitMethod)
{
	const TFrame3<RealType> Frame(TVector<RealType>(RealType(0), RealType(0), RealType(0)), Rotation);
	RealType Lo[3], Hi[3];
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Lo[Axis] = std::numeric_limits<RealType>::max();
		Hi[Axis] = -std::numeric_limits<RealType>::max();
	}
	for (const TVector<RealType>& P : Points)
	{
		const TVector<RealType> L = Frame.ToFrameVector(P);
		const RealType C[3] = {L.X, L.Y, L.Z};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Lo[Axis] = std::min(Lo[Axis], C[Axis]);
			Hi[Axis] = std::max(Hi[Axis], C[Axis]);
		}
	}
	FTightBox<RealType> Result;
	const TVector<RealType> LocalCenter((Lo[0] + Hi[0]) / 2, (Lo[1] + Hi[1]) / 2, (Lo[2] + Hi[2]) / 2);
	Result.Box.Frame = TFrame3<RealType>(Frame.FromFrameVector(LocalCenter), Rotation);
	Result.Box.Extents = TVector<RealType>((Hi[0] - Lo[0]) / 2, (Hi[1] - Lo[1]) / 2, (Hi[2] - Lo[2]) / 2);
	Result.Score = FitMethod == EBox3FitCriteria::SurfaceArea ? Result.Box.SurfaceArea() : Result.Box.Volume();
	return Result;
}

} // namespace

template <typename RealType>
TOrientedBox3<RealType> OptimizeOrientedBox3Points(const TOrientedBox3<RealType>& InitialBox, int32 NumIterations,
												   int32 NumPoints, TFunctionRef<TVector<RealType>(int32)> GetPointFunc,
												   TFunctionRef<bool(int32)> Filter, EBox3FitCriteria FitMethod,
												   FProgressCancel* Progress)
{
	std::vector<TVector<RealType>> Points;
	Points.reserve(size_t(std::max(NumPoints, 0)));
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		if (Filter(Index))
		{
			const TVector<RealType> P = GetPointFunc(Index);
			if (std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z))
			{
				Points.push_back(P);
			}
		}
	}
	if (Points.empty())
	{
		return InitialBox;
	}

	FTightBox<RealType> Best = FitInRotation(Points, Normalized(InitialBox.Frame.Rotation), FitMethod);
	// A quarter turn about an axis maps a box onto itself, so steps start at an eighth of a turn and halve from there.
	RealType Step = RealType(0.39269908169872414);
	for (int32 Iteration = 0; Iteration < NumIterations; ++Iteration)
	{
		if (Progress && Progress->Cancelled())
		{
			break;
		}
		FTightBox<RealType> Trial = Best;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (const RealType Sign : {RealType(-1), RealType(1)})
			{
				const RealType S = std::sin(Sign * Step / 2);
				const TQuat<RealType> Delta(Axis == 0 ? S : RealType(0), Axis == 1 ? S : RealType(0), Axis == 2 ? S : RealType(0),
											std::cos(Sign * Step / 2));
				// Right-multiplying turns the box about its own axis.
				const FTightBox<RealType> Candidate =
					FitInRotation(Points, Normalized(Multiply(Best.Box.Frame.Rotation, Delta)), FitMethod);
				if (Candidate.Score < Trial.Score)
				{
					Trial = Candidate;
				}
			}
		}
		if (Trial.Score < Best.Score)
		{
			Best = Trial;
		}
		else
		{
			Step /= 2;
		}
	}
	return Best.Box;
}

template TOrientedBox3<float> OptimizeOrientedBox3Points<float>(const TOrientedBox3<float>&, int32, int32,
																TFunctionRef<TVector<float>(int32)>, TFunctionRef<bool(int32)>,
																EBox3FitCriteria, FProgressCancel*);
template TOrientedBox3<double> OptimizeOrientedBox3Points<double>(const TOrientedBox3<double>&, int32, int32,
																  TFunctionRef<TVector<double>(int32)>, TFunctionRef<bool(int32)>,
																  EBox3FitCriteria, FProgressCancel*);

} // namespace UE::Geometry
