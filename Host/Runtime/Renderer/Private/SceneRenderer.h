// FSceneRenderer: draws the views of one family with the GL device: the scene's primitives and the views' editor
// elements, opaque first (with the MeshEdges show flag, scene surfaces with their triangle edges), the floor grid (Grid show
// flag), lines and points, then translucent batches in the order they were drawn; the world group first and the foreground group
// over a cleared depth buffer. Lit materials are lit by the scene's directional light and a sky light.
//
// Geometry stays on the device while its owner lives: the vertex, colour and index buffers of a batch's geometry are
// uploaded the first frame it is drawn and reused until a frame no longer draws it; vertices the owner rewrote in place
// since are sent again alone.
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
		// The geometry's revision the buffers hold.
		uint32 Revision = 0;
		bool bUsed = false;
	};

	void RenderView(FGLDevice& Device, const FSceneView& View, const FSceneViewFamily& ViewFamily);
	// How a batch's triangles are drawn: filled; as all their edges; filled with their edges over them.
	enum class EBatchDraw : uint8
	{
		Surface,
		Wireframe,
		SurfaceWithEdges
	};

	void DrawMeshBatch(FGLDevice& Device, const FSceneView& View, const FMeshBatch& Mesh, EBatchDraw How,
					   const FLinearColor* OverrideColor);
	void DrawLinesAndPoints(FGLDevice& Device, const FSceneView& View, const FPrimitiveDrawInterface& PDI, uint8 Group);
	// The floor grid of the view: the XY plane of perspective views, the plane facing an orthographic view.
	void DrawGrid(FGLDevice& Device, const FSceneView& View);
	const FCachedGeometry& Upload(const TSharedPtr<const FMeshBatchGeometry>& Geometry);
	// Sends the vertices rewritten since the entry's revision, or all of them when the geometry no longer lists
	// every change since.
	static void UpdateVertices(FCachedGeometry& Entry, const FMeshBatchGeometry& Geometry);
	void ReleaseUnused();

	TMap<const FMeshBatchGeometry*, FCachedGeometry> Cache;
	// What the pass being drawn writes: colour, ids, or both when the device has no separate id pass.
	bool bDrawColor = true;
	bool bDrawIds = true;
	GLuint VertexArray = 0;
	GLuint StreamPositions = 0;
	GLuint StreamColors = 0;
};
