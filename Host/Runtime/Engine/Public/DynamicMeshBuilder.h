// FDynamicMeshBuilder: triangles built on the fly and drawn once through a primitive draw interface.
#pragma once

#include "CoreMinimal.h"
#include "HitProxies.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "RHIDefinitions.h"
#include "Templates/SharedPointer.h"

class FMaterialRenderProxy;
class FPrimitiveDrawInterface;
struct FMeshBatchGeometry;

#define MAX_STATIC_TEXCOORDS 8

struct FDynamicMeshVertex
{
	FDynamicMeshVertex() = default;
	explicit FDynamicMeshVertex(const FVector3f& InPosition) : Position(InPosition) {}
	FDynamicMeshVertex(const FVector3f& InPosition, const FVector2f& InTexCoord, const FColor& InColor)
		: Position(InPosition), Color(InColor)
	{
		TextureCoordinate[0] = InTexCoord;
	}
	FDynamicMeshVertex(const FVector3f& InPosition, const FVector3f& InTangentX, const FVector3f& InTangentZ,
					   const FVector2f& InTexCoord, const FColor& InColor)
		: Position(InPosition), TangentX(InTangentX), TangentZ(InTangentZ), Color(InColor)
	{
		TextureCoordinate[0] = InTexCoord;
	}
	void SetTangents(const FVector3f& InTangentX, const FVector3f& /*InTangentY*/, const FVector3f& InTangentZ)
	{
		TangentX = InTangentX;
		TangentZ = InTangentZ;
	}

	FVector3f Position = FVector3f::ZeroVector;
	FVector2f TextureCoordinate[MAX_STATIC_TEXCOORDS];
	FVector3f TangentX = FVector3f(1, 0, 0);
	FVector3f TangentZ = FVector3f(0, 0, 1);
	FColor Color = FColor(255, 255, 255, 255);
};

class ENGINE_API FDynamicMeshBuilder
{
public:
	explicit FDynamicMeshBuilder(ERHIFeatureLevel::Type InFeatureLevel, uint32 InNumTexCoords = 1,
								 uint32 InLightmapCoordinateIndex = 0, bool InUse16bitTexCoord = false);
	~FDynamicMeshBuilder();

	int32 AddVertex(const FDynamicMeshVertex& InVertex);
	int32 AddVertex(const FVector3f& InPosition, const FVector2f& InTextureCoordinate, const FVector3f& InTangentX,
					const FVector3f& InTangentY, const FVector3f& InTangentZ, const FColor& InColor);
	void AddVertices(const TArray<FDynamicMeshVertex>& InVertices);
	// Indices into the vertices added so far (checked by Draw: triangles with a bad index are dropped).
	void AddTriangle(uint32 V0, uint32 V1, uint32 V2);
	void AddTriangles(const TArray<uint32>& InIndices);

	// Records the triangles on PDI as one mesh batch; the builder's arrays move into the batch, so a builder draws
	// once. Nothing is drawn without a PDI, a material or a triangle.
	void Draw(FPrimitiveDrawInterface* PDI, const FMatrix& LocalToWorld, const FMaterialRenderProxy* MaterialRenderProxy,
			  uint8 DepthPriorityGroup, bool bDisableBackfaceCulling = false, bool bReceivesDecals = true,
			  const FHitProxyId HitProxyId = FHitProxyId());

	int32 GetNumVertices() const;
	int32 GetNumTriangles() const;

private:
	ERHIFeatureLevel::Type FeatureLevel;
	TSharedPtr<FMeshBatchGeometry> Geometry;
};
