#include "CompGeom/FitOrientedBox3.h"

#include <cmath>
#include <cstring>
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

// Four values side by side: each operation on them is the scalar operation on each lane, rounded the same way.
constexpr int32 NumLanes = 4;
template <typename RealType> struct TLanes
{
	typedef RealType Type __attribute__((vector_size(NumLanes * sizeof(RealType))));
};

// The points four at a time, coordinate by coordinate: each lane holds a quarter of the points in order, the last lane
// also the points left over after four equal quarters; the other lanes meanwhile repeat the first point, which the first
// lane has already seen. Laid out once, they serve every rotation the search tries.
template <typename RealType> struct TLanePoints
{
	// NumLanes values a step, kept as scalars so that their storage needs no more than a scalar's alignment; each step is
	// copied into lanes to be worked on.
	std::vector<RealType> X, Y, Z;

	explicit TLanePoints(const std::vector<TVector<RealType>>& Points)
	{
		const size_t Quarter = Points.size() / NumLanes;
		const size_t Steps = Points.size() - (NumLanes - 1) * Quarter;
		for (size_t Step = 0; Step < Steps; ++Step)
		{
			for (int32 Lane = 0; Lane < NumLanes; ++Lane)
			{
				const bool bOwn = Step < Quarter || Lane == NumLanes - 1;
				const TVector<RealType>& P = bOwn ? Points[size_t(Lane) * Quarter + Step] : Points.front();
				X.push_back(P.X);
				Y.push_back(P.Y);
				Z.push_back(P.Z);
			}
		}
	}

	size_t NumSteps() const { return X.size() / NumLanes; }
};

// The bounds of the points in Rotation's frame, each lane rotating its point as TFrame3::ToFrameVector does. The lanes'
// bounds join as one scan in point order gives them: std::min and std::max keep the earlier of equal values, and the
// lanes hold the points in order.
template <typename RealType>
__attribute__((always_inline)) inline void
ComputeLocalBounds(const TLanePoints<RealType>& Points, const TQuat<RealType>& Rotation, RealType OutLo[3], RealType OutHi[3])
{
	using FLanes = typename TLanes<RealType>::Type;
	const RealType Huge = std::numeric_limits<RealType>::max();
	const FLanes Zero = {};
	const FLanes QX = Zero - Rotation.X, QY = Zero - Rotation.Y, QZ = Zero - Rotation.Z;
	const FLanes W = Zero + Rotation.W, Two = Zero + RealType(2);
	FLanes Lo[3] = {Zero + Huge, Zero + Huge, Zero + Huge};
	FLanes Hi[3] = {Zero - Huge, Zero - Huge, Zero - Huge};
	const size_t Count = Points.NumSteps();
	for (size_t Index = 0; Index < Count; ++Index)
	{
		FLanes PX, PY, PZ;
		std::memcpy(&PX, &Points.X[Index * NumLanes], sizeof(FLanes));
		std::memcpy(&PY, &Points.Y[Index * NumLanes], sizeof(FLanes));
		std::memcpy(&PZ, &Points.Z[Index * NumLanes], sizeof(FLanes));
		const FLanes TX = (QY * PZ - QZ * PY) * Two, TY = (QZ * PX - QX * PZ) * Two, TZ = (QX * PY - QY * PX) * Two;
		const FLanes Local[3] = {PX + TX * W + (QY * TZ - QZ * TY), PY + TY * W + (QZ * TX - QX * TZ),
								 PZ + TZ * W + (QX * TY - QY * TX)};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Lo[Axis] = Local[Axis] < Lo[Axis] ? Local[Axis] : Lo[Axis];
			Hi[Axis] = Hi[Axis] < Local[Axis] ? Local[Axis] : Hi[Axis];
		}
	}
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		OutLo[Axis] = Lo[Axis][0];
		OutHi[Axis] = Hi[Axis][0];
		for (int32 Lane = 1; Lane < NumLanes; ++Lane)
		{
			OutLo[Axis] = std::min(OutLo[Axis], Lo[Axis][Lane]);
			OutHi[Axis] = std::max(OutHi[Axis], Hi[Axis][Lane]);
		}
	}
}

// The same for doubles, also built for processors with AVX, which picks that build where it can run: its registers hold
// all four lanes and its three-operand instructions spare the register copies; every operation rounds as before.
__attribute__((target_clones("avx", "default"))) void
ComputeLocalBounds(const TLanePoints<double>& Points, const TQuat<double>& Rotation, double OutLo[3], double OutHi[3])
{
	ComputeLocalBounds<double>(Points, Rotation, OutLo, OutHi);
}

template <typename RealType>
FTightBox<RealType> FitInRotation(const TLanePoints<RealType>& Points, const TQuat<RealType>& Rotation,
								  EBox3FitCriteria FitMethod)
{
	const TFrame3<RealType> Frame(TVector<RealType>(RealType(0), RealType(0), RealType(0)), Rotation);
	RealType Lo[3], Hi[3];
	ComputeLocalBounds(Points, Rotation, Lo, Hi);
	FTightBox<RealType> Result;
	const TVector<RealType> LocalCenter((Lo[0] + Hi[0]) / 2, (Lo[1] + Hi[1]) / 2, (Lo[2] + Hi[2]) / 2);
	Result.Box.Frame = TFrame3<RealType>(Frame.FromFrameVector(LocalCenter), Rotation);
	Result.Box.Extents = TVector<RealType>((Hi[0] - Lo[0]) / 2, (Hi[1] - Lo[1]) / 2, (Hi[2] - Lo[2]) / 2);
	Result.Score = FitMethod == EBox3FitCriteria::SurfaceArea ? Result.Box.SurfaceArea() : Result.Box.Volume();
	return Result;
}

// The search's first step angle: a quarter turn about an axis maps a box onto itself, so steps start at an eighth of
// a turn and halve from there.
template <typename RealType> constexpr RealType FirstStep = RealType(0.39269908169872414);

// The sine and cosine of half of each step angle, turning either way, for the first steps of every search: the step
// halves exactly, so the k-th halving is the same number in every search.
template <typename RealType> struct FStepTurns
{
	static constexpr int32 NumSteps = 64;
	RealType Sin[NumSteps][2];
	RealType Cos[NumSteps][2];

	FStepTurns()
	{
		RealType Step = FirstStep<RealType>;
		for (int32 Halvings = 0; Halvings < NumSteps; ++Halvings, Step /= 2)
		{
			for (int32 Turn = 0; Turn < 2; ++Turn)
			{
				const RealType Sign = Turn == 0 ? RealType(-1) : RealType(1);
				Sin[Halvings][Turn] = std::sin(Sign * Step / 2);
				Cos[Halvings][Turn] = std::cos(Sign * Step / 2);
			}
		}
	}
};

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

	const TLanePoints<RealType> Lanes(Points);
	FTightBox<RealType> Best = FitInRotation(Lanes, Normalized(InitialBox.Frame.Rotation), FitMethod);
	static const FStepTurns<RealType> Turns;
	RealType Step = FirstStep<RealType>;
	int32 Halvings = 0;
	for (int32 Iteration = 0; Iteration < NumIterations; ++Iteration)
	{
		if (Progress && Progress->Cancelled())
		{
			break;
		}
		RealType Sin[2], Cos[2];
		for (int32 Turn = 0; Turn < 2; ++Turn)
		{
			const RealType Sign = Turn == 0 ? RealType(-1) : RealType(1);
			Sin[Turn] = Halvings < Turns.NumSteps ? Turns.Sin[Halvings][Turn] : std::sin(Sign * Step / 2);
			Cos[Turn] = Halvings < Turns.NumSteps ? Turns.Cos[Halvings][Turn] : std::cos(Sign * Step / 2);
		}
		FTightBox<RealType> Trial = Best;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (int32 Turn = 0; Turn < 2; ++Turn)
			{
				const RealType S = Sin[Turn];
				const TQuat<RealType> Delta(Axis == 0 ? S : RealType(0), Axis == 1 ? S : RealType(0), Axis == 2 ? S : RealType(0),
											Cos[Turn]);
				// Right-multiplying turns the box about its own axis.
				const FTightBox<RealType> Candidate =
					FitInRotation(Lanes, Normalized(Multiply(Best.Box.Frame.Rotation, Delta)), FitMethod);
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
			++Halvings;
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
