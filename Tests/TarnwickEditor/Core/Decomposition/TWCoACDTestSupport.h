// Shared set-up of the CoACD backend tests: console variables set for one test and restored after it, a running task
// pool, the solver bound, and small closed meshes.
#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Core/Geometry/TWMesh.h"
#include "HAL/IConsoleManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TWCoACDTest
{
// Sets a console variable for the lifetime of the object.
class FScopedConsoleVariable
{
public:
	FScopedConsoleVariable(const TCHAR* Name, int32 Value)
		: Variable(IConsoleManager::Get().FindConsoleVariable(Name))
	{
		check(Variable);
		Previous = Variable->GetInt();
		Variable->Set(Value);
	}
	~FScopedConsoleVariable() { Variable->Set(Previous); }

private:
	IConsoleVariable* Variable;
	int32 Previous = 0;
};

// Starts a task pool of the given size when none runs, and stops it again afterwards.
class FScopedTaskPool
{
public:
	FScopedTaskPool(int32 Foreground, int32 Background) : bStarted(!FTaskGraphInterface::IsRunning())
	{
		if (bStarted)
		{
			FTaskGraphInterface::Startup(Foreground, Background);
		}
	}
	~FScopedTaskPool()
	{
		if (bStarted)
		{
			FTaskGraphInterface::Shutdown();
		}
	}

private:
	bool bStarted;
};

inline void EnsureSolverBound()
{
	if (!TW::GCoACDApi.Decompose)
	{
		ASSERT_TRUE(TW::LoadCoACDModule());
	}
}

// The closed axis-aligned box [Min, Max] with outward winding, appended to Mesh.
inline void AppendBox(FTWMesh& Mesh, const FVector3d& Min, const FVector3d& Max)
{
	const int32 Base = Mesh.Vertices.Num();
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Mesh.Vertices.Add(FVector3d((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z));
	}
	const int32 Quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
	for (const auto& Quad : Quads)
	{
		Mesh.Triangles.Add(FIntVector3(Base + Quad[0], Base + Quad[1], Base + Quad[2]));
		Mesh.Triangles.Add(FIntVector3(Base + Quad[0], Base + Quad[2], Base + Quad[3]));
	}
}

// A closed tube of radius Radius bent through a quarter circle of radius BendRadius around the Z axis, with flat end
// caps: RingSegments vertices per ring, ArcSteps + 1 rings. Outward winding. Offset moves it.
inline void AppendBentTube(FTWMesh& Mesh, const FVector3d& Offset, double Radius, double BendRadius, int32 RingSegments,
						   int32 ArcSteps)
{
	const int32 Base = Mesh.Vertices.Num();
	for (int32 Step = 0; Step <= ArcSteps; ++Step)
	{
		const double T = 0.5 * UE_DOUBLE_PI * Step / ArcSteps;
		const FVector3d Radial(std::cos(T), std::sin(T), 0.0);
		const FVector3d Center = Offset + BendRadius * Radial;
		for (int32 Segment = 0; Segment < RingSegments; ++Segment)
		{
			const double A = 2.0 * UE_DOUBLE_PI * Segment / RingSegments;
			Mesh.Vertices.Add(Center + Radius * (std::cos(A) * Radial + std::sin(A) * FVector3d(0, 0, 1)));
		}
	}
	auto Ring = [Base, RingSegments](int32 Step, int32 Segment) { return Base + Step * RingSegments + Segment % RingSegments; };
	for (int32 Step = 0; Step < ArcSteps; ++Step)
	{
		for (int32 Segment = 0; Segment < RingSegments; ++Segment)
		{
			Mesh.Triangles.Add(FIntVector3(Ring(Step, Segment), Ring(Step + 1, Segment), Ring(Step + 1, Segment + 1)));
			Mesh.Triangles.Add(FIntVector3(Ring(Step, Segment), Ring(Step + 1, Segment + 1), Ring(Step, Segment + 1)));
		}
	}
	const int32 StartCenter = Mesh.Vertices.Add(Offset + BendRadius * FVector3d(1, 0, 0));
	const int32 EndCenter = Mesh.Vertices.Add(Offset + BendRadius * FVector3d(0, 1, 0));
	for (int32 Segment = 0; Segment < RingSegments; ++Segment)
	{
		Mesh.Triangles.Add(FIntVector3(StartCenter, Ring(0, Segment), Ring(0, Segment + 1)));
		Mesh.Triangles.Add(FIntVector3(EndCenter, Ring(ArcSteps, Segment + 1), Ring(ArcSteps, Segment)));
	}
}
} // namespace TWCoACDTest
