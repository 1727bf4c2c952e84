// A cutting plane of the decomposition: A*x + B*y + C*z + D = 0.
#pragma once

#include "GeometryHelpers.h"

namespace tw_coacd
{
struct CutPlane
{
	double A = 0.0;
	double B = 0.0;
	double C = 0.0;
	double D = 0.0;
	// True once P0, P1 and P2 hold three points spanning the plane (set by the plane cut's section frame).
	bool bHasPoints = false;
	Vec3 P0{};
	Vec3 P1{};
	Vec3 P2{};

	CutPlane() = default;
	CutPlane(double InA, double InB, double InC, double InD) : A(InA), B(InB), C(InC), D(InD) {}

	// The signed side value of a point; its sign is the point's side.
	double Side(const Vec3& P) const { return A * P[0] + B * P[1] + C * P[2] + D; }
};
} // namespace tw_coacd
