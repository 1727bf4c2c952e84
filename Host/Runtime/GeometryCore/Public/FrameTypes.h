// A 3D coordinate frame: an origin and a rotation whose columns are the frame's X, Y and Z axes.
#pragma once

#include "VectorTypes.h"
#include "Math/Quat.h"

namespace UE::Geometry
{

template <typename RealType> struct TFrame3
{
	TVector<RealType> Origin = TVector<RealType>(RealType(0), RealType(0), RealType(0));
	// Unit quaternion; the frame's axes are the world axes rotated by it.
	TQuat<RealType> Rotation = TQuat<RealType>(RealType(0), RealType(0), RealType(0), RealType(1));

	TFrame3() = default;
	explicit TFrame3(const TVector<RealType>& InOrigin) : Origin(InOrigin) {}
	TFrame3(const TVector<RealType>& InOrigin, const TQuat<RealType>& InRotation) : Origin(InOrigin), Rotation(InRotation) {}

	// World direction of local axis 0, 1 or 2.
	TVector<RealType> GetAxis(int32 AxisIndex) const
	{
		return FromFrameVector(TVector<RealType>(AxisIndex == 0 ? RealType(1) : RealType(0),
												 AxisIndex == 1 ? RealType(1) : RealType(0),
												 AxisIndex == 2 ? RealType(1) : RealType(0)));
	}
	TVector<RealType> X() const { return GetAxis(0); }
	TVector<RealType> Y() const { return GetAxis(1); }
	TVector<RealType> Z() const { return GetAxis(2); }

	// Local direction to world direction (rotation only).
	TVector<RealType> FromFrameVector(const TVector<RealType>& V) const { return Rotate(Rotation.X, Rotation.Y, Rotation.Z, V); }
	// World direction to local direction.
	TVector<RealType> ToFrameVector(const TVector<RealType>& V) const { return Rotate(-Rotation.X, -Rotation.Y, -Rotation.Z, V); }
	TVector<RealType> FromFramePoint(const TVector<RealType>& P) const { return FromFrameVector(P) + Origin; }
	TVector<RealType> ToFramePoint(const TVector<RealType>& P) const { return ToFrameVector(P - Origin); }

private:
	// v + 2w (q x v) + 2 q x (q x v) for the unit quaternion (QX, QY, QZ, Rotation.W).
	TVector<RealType> Rotate(RealType QX, RealType QY, RealType QZ, const TVector<RealType>& V) const
	{
		const TVector<RealType> Q(QX, QY, QZ);
		const TVector<RealType> T = Cross(Q, V) * RealType(2);
		return V + T * Rotation.W + Cross(Q, T);
	}
};

typedef TFrame3<float> FFrame3f;
typedef TFrame3<double> FFrame3d;

} // namespace UE::Geometry
