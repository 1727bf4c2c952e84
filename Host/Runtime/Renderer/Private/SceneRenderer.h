// FSceneRenderer: draws the views of one family with the GL device: the scene's primitives and the views' editor
// elements, opaque first, then edges, lines and points, then translucent batches in the order they were drawn; the
// world group first and the foreground group over a cleared depth buffer.
#pragma once

#include "CoreMinimal.h"
#include "GLDevice.h"
#include "MeshBatch.h"

class FCanvas;
class FSceneView;
class FSceneViewFamily;
class FPrimitiveDrawInterface;
struct FRecordedLine;
struct FRecordedPoint;

class FSceneRenderer
{
public:
	// False, with the reason, when the device cannot draw.
	bool Render(FGLDevice& Device, FCanvas& Canvas, const FSceneViewFamily& ViewFamily, FString& OutError);

private:
	struct FCachedGeometry
	{
		TWeakPtr<const FMeshBatchGeometry> Owner;
		GLuint Positions = 0;
		GLuint Colors = 0;
		GLuint Indices = 0;
		bool bUsed = false;
	};

	void RenderView(FGLDevice& Device, const FSceneView& View, const FSceneViewFamily& ViewFamily);
	void DrawMeshBatch(FGLDevice& Device, const FSceneView& View, const FMeshBatch& Mesh, bool bAsLines,
					   const FLinearColor* OverrideColor);
	void DrawLinesAndPoints(FGLDevice& Device, const FSceneView& View, const FPrimitiveDrawInterface& PDI, uint8 Group);
	const FCachedGeometry& Upload(const TSharedPtr<const FMeshBatchGeometry>& Geometry);
	void ReleaseUnused();

	TMap<const FMeshBatchGeometry*, FCachedGeometry> Cache;
	GLuint VertexArray = 0;
	GLuint StreamPositions = 0;
	GLuint StreamColors = 0;
};
