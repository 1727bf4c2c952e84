// FPrimitiveDrawInterface: where primitives, collision elements and editor helpers draw into a view. The host
// interface records what is drawn (lines, points, mesh batches, solid elements); the renderer turns the records of a
// view into pixels. The wire and solid drawing helpers of the engine are declared here too.
#pragma once

#include "CoreMinimal.h"
#include "HitProxies.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "MeshBatch.h"

class FMaterialRenderProxy;
class FSceneView;

// Drawing order of view elements: everything of SDPG_World is depth tested against the scene; SDPG_Foreground is
// drawn afterwards over a cleared depth buffer, so it is never hidden by the world.
enum ESceneDepthPriorityGroup
{
	SDPG_World,
	SDPG_Foreground,
	SDPG_MAX
};

namespace EAggCollisionShape
{
enum Type : uint8
{
	Sphere = 0,
	Box = 1,
	Sphyl = 2,
	Convex = 3,
	TaperedCapsule = 4,
	LevelSet = 5,
	SkinnedLevelSet = 6,
	MLLevelSet = 7,
	SkinnedTriangleMesh = 8,
	Unknown = 9,
};
} // namespace EAggCollisionShape

// One solid element draw: the element kind, its world transform (element frame, size scale folded in) and the
// material proxy it was drawn with (may be null).
struct FRecordedSolidElement
{
	EAggCollisionShape::Type Shape = EAggCollisionShape::Unknown;
	FTransform Transform;
	FVector Size = FVector::ZeroVector; // box: full extents; sphere: (R, R, R); sphyl: (R, R, Length)
	const FMaterialRenderProxy* Material = nullptr;
};

struct FRecordedLine
{
	FVector Start = FVector::ZeroVector;
	FVector End = FVector::ZeroVector;
	FLinearColor Color;
	uint8 DepthPriorityGroup = SDPG_World;
	// [px] 0 and 1 both draw one pixel wide lines.
	float Thickness = 0.0f;
	// Depth offset toward the viewer, in the units of the depth buffer (scaled like a polygon offset).
	float DepthBias = 0.0f;
	bool bScreenSpace = false;
	FHitProxyId HitProxyId;
};

struct FRecordedPoint
{
	FVector Position = FVector::ZeroVector;
	FLinearColor Color;
	// [px] side of the square drawn.
	float PointSize = 1.0f;
	uint8 DepthPriorityGroup = SDPG_World;
	FHitProxyId HitProxyId;
};

class ENGINE_API FPrimitiveDrawInterface
{
public:
	explicit FPrimitiveDrawInterface(const FSceneView* InView = nullptr) : View(InView) {}
	virtual ~FPrimitiveDrawInterface() = default;

	// The view being drawn; null for an interface that only records.
	const FSceneView* View = nullptr;

	// Later draws carry the id of HitProxy (null: no hit proxy). The proxy is kept alive by the interface.
	virtual void SetHitProxy(HHitProxy* HitProxy);
	virtual bool IsHitTesting() const { return false; }

	virtual void DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color, uint8 DepthPriorityGroup = SDPG_World,
						  float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false);
	virtual void DrawPoint(const FVector& Position, const FLinearColor& Color, float PointSize, uint8 DepthPriorityGroup);
	// Records the batch (its geometry is copied when it is owned by the batch, referenced when it is borrowed).
	// Returns the number of passes it is drawn in (1), 0 for a batch without triangles or material.
	virtual int32 DrawMesh(const FMeshBatch& Mesh);
	virtual void DrawSolidElement(const FRecordedSolidElement& Element);

	const FHitProxyId& GetCurrentHitProxyId() const { return CurrentHitProxyId; }

	TArray<FRecordedLine> Lines;
	TArray<FRecordedPoint> Points;
	TArray<FMeshBatch> Meshes;
	TArray<FRecordedSolidElement> SolidElements;
	// The hit proxies set on this interface, in the order they were set.
	TArray<TRefCountPtr<HHitProxy>> HitProxies;

private:
	FHitProxyId CurrentHitProxyId;
};

// Something that draws extra elements into every view it is attached to (editor helpers, previews).
class ENGINE_API FViewElementDrawer
{
public:
	virtual ~FViewElementDrawer() = default;
	virtual void Draw(const FSceneView*, FPrimitiveDrawInterface*) {}
};

// Lines: the twelve edges of a box, in world space or through a matrix.
ENGINE_API void DrawWireBox(FPrimitiveDrawInterface* PDI, const FBox& Box, const FLinearColor& Color, uint8 DepthPriority,
							float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false);
ENGINE_API void DrawWireBox(FPrimitiveDrawInterface* PDI, const FMatrix& Matrix, const FBox& Box, const FLinearColor& Color,
							uint8 DepthPriority, float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false);
// A circle of NumSides segments around Base in the plane of X and Y.
ENGINE_API void DrawCircle(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
						   const FLinearColor& Color, double Radius, int32 NumSides, uint8 DepthPriority,
						   float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false);
// Three great circles in the planes of the transform's axes (or the world axes).
ENGINE_API void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FTransform& Transform, const FLinearColor& Color,
							   double Radius, int32 NumSides, uint8 DepthPriority, float Thickness = 0.0f,
							   float DepthBias = 0.0f, bool bScreenSpace = false);
ENGINE_API void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FVector& Base, const FLinearColor& Color, double Radius,
							   int32 NumSides, uint8 DepthPriority, float Thickness = 0.0f, float DepthBias = 0.0f,
							   bool bScreenSpace = false);
// A cylinder of HalfHeight along Z around Base: two rings and NumSides side lines.
ENGINE_API void DrawWireCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
								 const FVector& Z, const FLinearColor& Color, double Radius, double HalfHeight,
								 int32 NumSides, uint8 DepthPriority, float Thickness = 0.0f, float DepthBias = 0.0f,
								 bool bScreenSpace = false);
// A capsule whose HalfHeight (cap tips included) runs along Z: rings at the cap seams, four side lines and the arcs
// of both caps.
ENGINE_API void DrawWireCapsule(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
								const FVector& Z, const FLinearColor& Color, double Radius, double HalfHeight,
								int32 NumSides, uint8 DepthPriority, float Thickness = 0.0f, float DepthBias = 0.0f,
								bool bScreenSpace = false);

// Solids through FDynamicMeshBuilder with the material's proxy.
ENGINE_API void DrawBox(FPrimitiveDrawInterface* PDI, const FMatrix& BoxToWorld, const FVector& Radii,
						const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriorityGroup);
ENGINE_API void DrawSphere(FPrimitiveDrawInterface* PDI, const FVector& Center, const FRotator& Orientation,
						   const FVector& Radii, int32 NumSides, int32 NumRings,
						   const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority,
						   bool bDisableBackfaceCulling = false);
ENGINE_API void DrawCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& XAxis, const FVector& YAxis,
							 const FVector& ZAxis, double Radius, double HalfHeight, uint32 Sides,
							 const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority);
// A capsule of Radius whose cylinder part has HalfLength along ZAxis (cap tips at HalfLength + Radius).
ENGINE_API void DrawCapsule(FPrimitiveDrawInterface* PDI, const FMatrix& CapsuleToWorld, double Radius, double HalfLength,
							int32 NumSides, const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority);
// The triangles of a convex hull (three indices each into Vertices; bad triangles are skipped).
ENGINE_API void DrawConvex(FPrimitiveDrawInterface* PDI, const FMatrix& LocalToWorld, TConstArrayView<FVector> Vertices,
						   TConstArrayView<int32> Indices, const FMaterialRenderProxy* MaterialRenderProxy,
						   uint8 DepthPriority);
