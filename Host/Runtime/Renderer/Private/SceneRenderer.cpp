/*
 * Draws the views of a family into the device's framebuffer and copies colour, hit ids and
 * triangle ids to the canvas's render target. Render goes over the views once for colour, and once
 * more for ids when the device multisamples; bDrawColor and bDrawIds tell the drawing methods
 * which pass they are in. RenderView lets the scene and the view's drawer record batches, lines
 * and points, then draws them by depth group: opaque, grid, lines and points, translucent.
 * Geometry stays in GPU buffers between frames in Cache, which Upload fills and ReleaseUnused
 * sweeps. OpenGL state carries over between draws, so methods restore what they change or set what
 * they need.
 */
#include "SceneRenderer.h"

#include "CanvasTypes.h"
#include "MaterialShared.h"
#include "SceneInterface.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "UnrealClient.h"

#include <cmath>

namespace
{
// Colour of the triangle edges drawn over shaded meshes and of wireframe views.
const FLinearColor MeshEdgeColor(0.05f, 0.05f, 0.1f, 1.0f);
// The grid: lines each side of its centre, every how many lines one is a major line, and the line colours (sRGB).
constexpr int32 GridHalfLines = 100;
constexpr int32 GridMajorEvery = 10;
const FColor GridMinorColor(72, 72, 72, 255);
const FColor GridMajorColor(96, 96, 96, 255);
const FColor GridXAxisColor(150, 60, 60, 255);
const FColor GridYAxisColor(60, 150, 60, 255);
const FColor GridZAxisColor(60, 60, 150, 255);

// The directional light's travel direction and the world's up axis in view space, for the lit shader of every program.
void SetLighting(FGLDevice& Device, const FSceneView& View, const FRotator& LightRotation)
{
	// TransformVector applies the rotation without the translation, as directions need; the
	// camera's position must not bend the light.
	const FMatrix& ViewMatrix = View.ViewMatrices.GetViewMatrix();
	const FVector4 Light = ViewMatrix.TransformVector(LightRotation.Vector());
	const FVector4 Up = ViewMatrix.TransformVector(FVector(0.0, 0.0, 1.0));
	const FVector3f LightDirection = FVector3f(float(Light.X), float(Light.Y), float(Light.Z)).GetSafeNormal();
	const FVector3f SkyUp = FVector3f(float(Up.X), float(Up.Y), float(Up.Z)).GetSafeNormal();
	// Written to both programs without binding them, so DrawMeshBatch can switch programs in the
	// middle of a view without setting the lighting again.
	for (int32 Index = 0; Index < FGLDevice::NumPrograms; ++Index)
	{
		const FGLDevice::EProgram Program = FGLDevice::EProgram(Index);
		const FGLDevice::FUniforms& Uniforms = Device.GetUniforms(Program);
		glProgramUniform3f(Device.GetProgram(Program), Uniforms.LightDirection, LightDirection.X, LightDirection.Y,
						   LightDirection.Z);
		glProgramUniform3f(Device.GetProgram(Program), Uniforms.SkyUp, SkyUp.X, SkyUp.Y, SkyUp.Z);
	}
}

// Writes to the bound program, so it must follow UseProgram, not precede it. The same holds for
// SetColor and SetIdOutputs.
void SetMatrices(FGLDevice& Device, const FSceneView& View, const FMatrix& LocalToWorld)
{
	// Row-vector matrices uploaded as they are stored read as their transposes, which is what column vectors need.
	const FMatrix44f ModelView(LocalToWorld * View.ViewMatrices.GetViewMatrix());
	const FMatrix44f ModelViewProjection(LocalToWorld * View.ViewMatrices.GetViewProjectionMatrix());
	glUniformMatrix4fv(Device.GetUniforms().ModelView, 1, GL_FALSE, &ModelView.M[0][0]);
	glUniformMatrix4fv(Device.GetUniforms().ModelViewProjection, 1, GL_FALSE, &ModelViewProjection.M[0][0]);
}

// The shader multiplies this linear colour with the vertex colour.
void SetColor(FGLDevice& Device, const FLinearColor& Color)
{
	glUniform4f(Device.GetUniforms().Color, Color.R, Color.G, Color.B, Color.A);
}

// Ids go to the two integer targets only for what may be picked: batches with a hit proxy, and opaque batches
// (which hide what is behind them).
void SetIdOutputs(FGLDevice& Device, FHitProxyId HitProxyId, bool bWriteIds, bool bWritePrimitive)
{
	glUniform1ui(Device.GetUniforms().HitId, HitProxyId.Index);
	glUniform1i(Device.GetUniforms().WritePrimitive, bWritePrimitive ? 1 : 0);
	// Masked targets keep the ids they have. The masks outlast the draw, so each draw sets its
	// own.
	glColorMaski(1, bWriteIds, bWriteIds, bWriteIds, bWriteIds);
	glColorMaski(2, bWriteIds, bWriteIds, bWriteIds, bWriteIds);
}

// Straight RGBA bytes of Count vertices from First; vertices without a colour are white.
TArray<uint8> GetVertexRgba(const FMeshBatchGeometry& Geometry, int32 First, int32 Count)
{
	// Colours count only when there is one for each position; any other number makes all the
	// vertices white.
	const bool bColored = Geometry.Colors.Num() == Geometry.Positions.Num();
	TArray<uint8> Rgba;
	Rgba.SetNumUninitialized(Count * 4);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FColor Color = bColored ? Geometry.Colors[First + Index] : FColor::White;
		Rgba[Index * 4 + 0] = Color.R;
		Rgba[Index * 4 + 1] = Color.G;
		Rgba[Index * 4 + 2] = Color.B;
		Rgba[Index * 4 + 3] = Color.A;
	}
	return Rgba;
}

// A batch without a material counts as opaque; DrawMeshBatch then skips it.
bool IsTranslucent(const FMeshBatch& Mesh)
{
	return Mesh.MaterialRenderProxy && Mesh.MaterialRenderProxy->IsTranslucent();
}
} // namespace

// False only when the device cannot start the frame. Without a target, or with an empty one, there
// is nothing to do: it returns true and leaves the pixels as they were.
bool FSceneRenderer::Render(FGLDevice& Device, FCanvas& Canvas, const FSceneViewFamily& ViewFamily, FString& OutError)
{
	FRenderTarget* Target = Canvas.GetRenderTarget();
	if (!Target)
		return true;
	const FIntPoint Size = Target->GetSizeXY();
	if (Size.X <= 0 || Size.Y <= 0)
		return true;
	if (!Device.BeginFrame(Size.X, Size.Y, OutError))
		return false;
	// Made on first use because they need the current context that BeginFrame provides. A core
	// profile draws nothing without a vertex array bound.
	if (!VertexArray)
	{
		glGenVertexArrays(1, &VertexArray);
		glGenBuffers(1, &StreamPositions);
		glGenBuffers(1, &StreamColors);
	}
	glBindVertexArray(VertexArray);
	// Upload marks what this frame uses, in either pass, and ReleaseUnused frees the rest at the
	// end.
	for (auto& Pair : Cache)
		Pair.Value.bUsed = false;
	// Clears obey the write masks, and the last frame's draws may have left some of them off.
	glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glColorMaski(1, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glColorMaski(2, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glDepthMask(GL_TRUE);
	glViewport(0, 0, Size.X, Size.Y);
	const FLinearColor Black(0, 0, 0, 1);
	const GLuint Zero[4] = {0, 0, 0, 0};
	glClearBufferfv(GL_COLOR, 0, &Black.R);
	glClearBufferuiv(GL_COLOR, 1, Zero);
	glClearBufferuiv(GL_COLOR, 2, Zero);
	const float FarDepth = 0.0f;
	glClearBufferfv(GL_DEPTH, 0, &FarDepth);
	bDrawColor = true;
	// Without multisampling the one pass writes colour and ids together.
	bDrawIds = !Device.HasIdPass();
	for (const FSceneView* View : ViewFamily.Views)
		if (View)
			RenderView(Device, *View, ViewFamily);
	if (Device.HasIdPass())
	{
		Device.BeginIdPass();
		glClearBufferuiv(GL_COLOR, 1, Zero);
		glClearBufferuiv(GL_COLOR, 2, Zero);
		glClearBufferfv(GL_DEPTH, 0, &FarDepth);
		// The views are recorded and drawn again, now for their ids; the drawing methods skip what
		// affects colour alone.
		bDrawColor = false;
		bDrawIds = true;
		for (const FSceneView* View : ViewFamily.Views)
			if (View)
				RenderView(Device, *View, ViewFamily);
	}
	FRenderTargetPixels& Pixels = Target->GetPixels();
	Pixels.Size = Size;
	Device.ReadBack(Pixels.Color, Pixels.HitProxyIds, Pixels.PrimitiveIds);
	// Has to wait until both passes have marked their geometry.
	ReleaseUnused();
	return true;
}

// Runs once per pass. It records everything first, because each depth group then picks its share
// from the same lists.
void FSceneRenderer::RenderView(FGLDevice& Device, const FSceneView& View, const FSceneViewFamily& ViewFamily)
{
	const FIntRect Rect = View.UnscaledViewRect;
	// The target's height is needed to turn the rectangle upside down. In a target 600 high, a
	// view from Y 0 to 200 gets the viewport from 400 to 600.
	const FIntPoint Size =
		ViewFamily.RenderTarget ? ViewFamily.RenderTarget->GetSizeXY() : FIntPoint(Rect.Width(), Rect.Height());
	// OpenGL's window origin is the bottom left corner.
	glViewport(Rect.Min.X, Size.Y - Rect.Max.Y, Rect.Width(), Rect.Height());
	// Clears ignore the viewport but obey the scissor; without it, clearing one view would wipe
	// the others in the same target.
	glEnable(GL_SCISSOR_TEST);
	glScissor(Rect.Min.X, Size.Y - Rect.Max.Y, Rect.Width(), Rect.Height());
	const GLuint Zero[4] = {0, 0, 0, 0};
	glClearBufferfv(GL_COLOR, 0, &View.BackgroundColor.R);
	glClearBufferuiv(GL_COLOR, 1, Zero);
	glClearBufferuiv(GL_COLOR, 2, Zero);

	const FEngineShowFlags& ShowFlags = ViewFamily.EngineShowFlags;
	SetLighting(Device, View,
				ViewFamily.Scene ? ViewFamily.Scene->GetDirectionalLightRotation() : FSceneInterface::DefaultLightRotation);
	FPrimitiveDrawInterface PDI(&View);
	if (ViewFamily.Scene)
		ViewFamily.Scene->DrawPrimitives(&PDI, &View);
	// Taken before the drawer adds its own meshes, so indices below it are the scene's. Only those
	// get triangle edges.
	const int32 NumSceneMeshes = PDI.Meshes.Num();
	if (View.Drawer && ShowFlags.Editor)
		View.Drawer->Draw(&View, &PDI);

	for (uint8 Group = SDPG_World; Group < SDPG_MAX; ++Group)
	{
		const float FarDepth = 0.0f;
		// Each group starts with empty depth, so a later group is drawn over an earlier one
		// however far away it is.
		glClearBufferfv(GL_DEPTH, 0, &FarDepth);
		glEnable(GL_DEPTH_TEST);
		// Greater is nearer in reversed Z. Equal passes too, so a line that lies exactly on a
		// surface at the same depth is drawn over it.
		glDepthFunc(GL_GEQUAL);
		glDepthMask(GL_TRUE);
		glDisable(GL_BLEND);
		// Opaque batches; a wireframe view draws them as their edges, and with the MeshEdges flag the scene's
		// surfaces show their triangle edges.
		for (int32 Index = 0; Index < PDI.Meshes.Num(); ++Index)
		{
			const FMeshBatch& Mesh = PDI.Meshes[Index];
			if (Mesh.DepthPriorityGroup != Group || IsTranslucent(Mesh))
				continue;
			const bool bEdges = ShowFlags.MeshEdges && Index < NumSceneMeshes;
			// Wireframe wins over the edge overlay. A wireframe view also replaces the colour with
			// the edge colour, while a batch that is wireframe by itself keeps its material's
			// colour.
			DrawMeshBatch(Device, View, Mesh,
						  Mesh.bWireframe || ShowFlags.Wireframe ? EBatchDraw::Wireframe
																 : (bEdges ? EBatchDraw::SurfaceWithEdges : EBatchDraw::Surface),
						  ShowFlags.Wireframe ? &MeshEdgeColor : nullptr);
		}
		glEnable(GL_BLEND);
		// The alpha factors keep the alpha already in the target, so blended drawing does not make
		// the picture see-through.
		glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
		// Comes after the opaque batches so that they hide it, and is left out of the id pass
		// because it cannot be picked.
		if (Group == SDPG_World && ShowFlags.Grid && ShowFlags.Editor && bDrawColor)
			DrawGrid(Device, View);
		DrawLinesAndPoints(Device, View, PDI, Group);
		if (ShowFlags.Translucency)
		{
			// Translucent surfaces are hidden by opaque ones but do not hide each other; they
			// blend in the order they were recorded.
			glDepthMask(GL_FALSE);
			for (const FMeshBatch& Mesh : PDI.Meshes)
				if (Mesh.DepthPriorityGroup == Group && IsTranslucent(Mesh))
					DrawMeshBatch(Device, View, Mesh,
								  Mesh.bWireframe || ShowFlags.Wireframe ? EBatchDraw::Wireframe : EBatchDraw::Surface, nullptr);
			// The next group's depth clear would do nothing with depth writes off.
			glDepthMask(GL_TRUE);
		}
	}
	glDisable(GL_SCISSOR_TEST);
}

// Returns the buffers for Geometry, creating or refreshing them, and marks them used. Entries are
// keyed by address and hold only a weak reference, so the cache does not keep geometry alive. The
// result points into Cache and is good until the cache next changes.
const FSceneRenderer::FCachedGeometry& FSceneRenderer::Upload(const TSharedPtr<const FMeshBatchGeometry>& Geometry)
{
	const FMeshBatchGeometry* Key = Geometry.Get();
	FCachedGeometry* Found = Cache.Find(Key);
	if (Found && Found->Owner.Pin().Get() != Key)
	{
		// The address was reused by new geometry after the old one was freed.
		const GLuint Buffers[] = {Found->Positions, Found->Colors, Found->Indices};
		glDeleteBuffers(3, Buffers);
		Cache.Remove(Key);
		Found = nullptr;
	}
	if (!Found)
	{
		FCachedGeometry Entry;
		Entry.Owner = Geometry;
		GLuint Buffers[3] = {};
		glGenBuffers(3, Buffers);
		Entry.Positions = Buffers[0];
		Entry.Colors = Buffers[1];
		Entry.Indices = Buffers[2];
		Entry.Revision = Geometry->Revision;
		glBindBuffer(GL_ARRAY_BUFFER, Entry.Positions);
		glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Geometry->Positions.Num() * sizeof(FVector3f)), Geometry->Positions.GetData(),
					 GL_STATIC_DRAW);
		glBindBuffer(GL_ARRAY_BUFFER, Entry.Colors);
		// The colour buffer is filled even for geometry without colours, so the draw can bind it
		// in every case.
		const TArray<uint8> Rgba = GetVertexRgba(*Geometry, 0, Geometry->Positions.Num());
		glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Rgba.Num()), Rgba.GetData(), GL_STATIC_DRAW);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Entry.Indices);
		glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(Geometry->Indices.Num() * sizeof(uint32)), Geometry->Indices.GetData(),
					 GL_STATIC_DRAW);
		Found = &Cache.Add(Key, Entry);
	}
	else if (Found->Revision != Geometry->Revision)
	{
		// Only vertex data is refreshed, into buffers of their first size; an index list or a
		// vertex count that changes needs new geometry.
		UpdateVertices(*Found, *Geometry);
	}
	Found->bUsed = true;
	return *Found;
}

// Uploads the vertices changed since the entry's revision as one span. With the entry at 5 and the
// geometry at 8, a list starting at 6 is enough; one starting at 7 has lost a step and everything
// is sent.
void FSceneRenderer::UpdateVertices(FCachedGeometry& Entry, const FMeshBatchGeometry& Geometry)
{
	const int32 NumVertices = Geometry.Positions.Num();
	const TArray<FMeshBatchGeometry::FVertexRangeChange>& Changes = Geometry.Changes;
	// Every revision after the entry's must still be listed, else the whole vertex data goes again.
	const bool bListed = !Changes.IsEmpty() && Changes[0].Revision <= Entry.Revision + 1 && Entry.Revision < Geometry.Revision;
	int32 First = 0, End = NumVertices;
	if (bListed)
	{
		// Begins as an inside-out range, so the first change sets both ends and no change leaves
		// it empty. Changes at 10 to 15 and 40 to 50 give the single span 10 to 50.
		First = NumVertices;
		End = 0;
		for (const FMeshBatchGeometry::FVertexRangeChange& Change : Changes)
		{
			if (Change.Revision <= Entry.Revision)
				continue;
			First = FMath::Min(First, FMath::Clamp(Change.FirstVertex, 0, NumVertices));
			// Clamping keeps the span inside the arrays that are read and the buffer that is
			// written.
			End = FMath::Max(End, FMath::Clamp(Change.FirstVertex + Change.NumVertices, 0, NumVertices));
		}
	}
	// Set before the early return, so a revision with an empty range also counts as applied.
	Entry.Revision = Geometry.Revision;
	if (End <= First)
		return;
	glBindBuffer(GL_ARRAY_BUFFER, Entry.Positions);
	glBufferSubData(GL_ARRAY_BUFFER, GLintptr(First * sizeof(FVector3f)), GLsizeiptr((End - First) * sizeof(FVector3f)),
					Geometry.Positions.GetData() + First);
	const TArray<uint8> Rgba = GetVertexRgba(Geometry, First, End - First);
	glBindBuffer(GL_ARRAY_BUFFER, Entry.Colors);
	glBufferSubData(GL_ARRAY_BUFFER, GLintptr(First * 4), GLsizeiptr(Rgba.Num()), Rgba.GetData());
}

// Needs the context current. The keys are collected first because removing entries while iterating
// would disturb the loop. They may be addresses of freed geometry, so they are only looked up,
// never followed.
void FSceneRenderer::ReleaseUnused()
{
	TArray<const FMeshBatchGeometry*> Unused;
	for (const auto& Pair : Cache)
		if (!Pair.Value.bUsed)
			Unused.Add(Pair.Key);
	for (const FMeshBatchGeometry* Key : Unused)
	{
		const FCachedGeometry& Entry = *Cache.Find(Key);
		const GLuint Buffers[] = {Entry.Positions, Entry.Colors, Entry.Indices};
		glDeleteBuffers(3, Buffers);
		Cache.Remove(Key);
	}
}

// Draws one batch in the current pass and puts fill mode, depth test and the Base program back
// afterwards. OverrideColor replaces the material's colour and turns lighting off. A batch without
// geometry, a whole triangle or a material is skipped.
void FSceneRenderer::DrawMeshBatch(FGLDevice& Device, const FSceneView& View, const FMeshBatch& Mesh, EBatchDraw How,
								   const FLinearColor* OverrideColor)
{
	const bool bAsLines = How == EBatchDraw::Wireframe;
	const FMaterialRenderProxy* Material = Mesh.MaterialRenderProxy;
	if (!Mesh.Geometry || Mesh.Geometry->Indices.Num() < 3 || !Material)
		return;
	const bool bTranslucent = Material->IsTranslucent();
	// An opaque surface writes even an invalid id, which covers the ids behind it. A translucent
	// or wireframe batch without a hit proxy leaves those ids alone. An opaque batch that is not
	// selectable writes none but is still drawn in the id pass, for its depth.
	const bool bWriteIds = Mesh.bSelectable && (Mesh.BatchHitProxyId.IsValid() || (!bTranslucent && !bAsLines));
	// The id pass draws only what writes ids or hides them (opaque surfaces); the colour pass of a frame with an id
	// pass writes no ids.
	if (!bDrawColor && !bWriteIds && (bTranslucent || bAsLines))
		return;
	const FCachedGeometry& Buffers = Upload(Mesh.Geometry);
	// Edges are colour only: the id pass draws the surface alone.
	const bool bWithEdges = How == EBatchDraw::SurfaceWithEdges && bDrawColor;
	if (bWithEdges)
	{
		// Must come before any uniform is set, since the setters write to the bound program. The
		// geometry stage needs the view's size, not the target's, to measure edges in pixels.
		Device.UseProgram(FGLDevice::EProgram::SurfaceEdges);
		const FIntRect& Rect = View.UnscaledViewRect;
		glUniform2f(Device.GetUniforms().ViewportSize, float(Rect.Width()), float(Rect.Height()));
		glUniform4f(Device.GetUniforms().EdgeColor, MeshEdgeColor.R, MeshEdgeColor.G, MeshEdgeColor.B, MeshEdgeColor.A);
	}
	glBindBuffer(GL_ARRAY_BUFFER, Buffers.Positions);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
	glBindBuffer(GL_ARRAY_BUFFER, Buffers.Colors);
	glEnableVertexAttribArray(1);
	// The bytes are normalized, so 255 reaches the shader as 1.0.
	glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers.Indices);

	SetMatrices(Device, View, Mesh.LocalToWorld);
	SetColor(Device, OverrideColor ? *OverrideColor : Material->GetResolvedColor());
	glUniform1i(Device.GetUniforms().Lit, !OverrideColor && !bAsLines && !Material->IsUnlit() ? 1 : 0);
	glUniform1f(Device.GetUniforms().DepthBias, Mesh.DepthBias);
	glUniform1f(Device.GetUniforms().PointSize, 1.0f);
	// Wireframe batches write 0 as their triangle id, even where they can be picked.
	SetIdOutputs(Device, Mesh.BatchHitProxyId, bWriteIds && bDrawIds, !bAsLines);
	// Turning the test off also stops depth writes, so such a batch covers what is there and later
	// draws can cover it.
	if (Material->IsDepthTested())
		glEnable(GL_DEPTH_TEST);
	else
		glDisable(GL_DEPTH_TEST);
	// Mirrored transforms turn the winding around.
	const bool bMirrored = Mesh.LocalToWorld.RotDeterminant() < 0.0;
	if (Mesh.bDisableBackfaceCulling || Material->IsTwoSided() || How == EBatchDraw::Wireframe)
		glDisable(GL_CULL_FACE);
	else
	{
		glEnable(GL_CULL_FACE);
		// The engine's front faces have (V2 - V0) x (V1 - V0) toward the viewer; in OpenGL's window space (Y up) that
		// is counter-clockwise.
		glFrontFace(bMirrored ? GL_CW : GL_CCW);
		glCullFace(GL_BACK);
	}
	// Mesa's software rasterizer draws a polygon-mode outline faster than the same edges as a line list.
	glPolygonMode(GL_FRONT_AND_BACK, bAsLines ? GL_LINE : GL_FILL);
	glDrawElements(GL_TRIANGLES, GLsizei(Mesh.Geometry->Indices.Num()), GL_UNSIGNED_INT, nullptr);
	// Lines, points and the grid do not set the polygon mode or the program themselves and rely on
	// what is restored here.
	glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
	glEnable(GL_DEPTH_TEST);
	Device.UseProgram(FGLDevice::EProgram::Base);
	glDisableVertexAttribArray(1);
	glDisableVertexAttribArray(0);
}

// One draw call per line and per point, because width, bias and ids can differ for each. Expects
// Base bound, as DrawMeshBatch leaves it.
void FSceneRenderer::DrawLinesAndPoints(FGLDevice& Device, const FSceneView& View, const FPrimitiveDrawInterface& PDI,
										uint8 Group)
{
	glDisable(GL_CULL_FACE);
	glEnable(GL_DEPTH_TEST);
	glUniform1i(Device.GetUniforms().Lit, 0);
	glUniform1f(Device.GetUniforms().PointSize, 1.0f);
	// The recorded positions are already in world space.
	SetMatrices(Device, View, FMatrix::Identity);
	glDisableVertexAttribArray(1);
	// With the array off, this constant white feeds the colour attribute, so the uniform colour
	// alone decides.
	glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
	glBindBuffer(GL_ARRAY_BUFFER, StreamPositions);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
	for (const FRecordedLine& Line : PDI.Lines)
	{
		if (Line.DepthPriorityGroup != Group)
			continue;
		const FVector3f Ends[2] = {FVector3f(Line.Start), FVector3f(Line.End)};
		// Each upload gives the buffer fresh storage, so draws already issued keep the data they
		// were given.
		glBufferData(GL_ARRAY_BUFFER, sizeof(Ends), Ends, GL_STREAM_DRAW);
		SetColor(Device, Line.Color);
		glUniform1f(Device.GetUniforms().DepthBias, Line.DepthBias);
		// The id pass needs only what can be picked. Unlike an opaque surface, a line without a
		// proxy does not hide ids.
		if (!bDrawColor && !Line.HitProxyId.IsValid())
			continue;
		SetIdOutputs(Device, Line.HitProxyId, Line.HitProxyId.IsValid() && bDrawIds, false);
		// Thickness is in pixels, and anything thinner than one, zero included, is drawn one pixel
		// wide.
		glLineWidth(FMath::Max(1.0f, Line.Thickness));
		glDrawArrays(GL_LINES, 0, 2);
	}
	glLineWidth(1.0f);
	for (const FRecordedPoint& Point : PDI.Points)
	{
		if (Point.DepthPriorityGroup != Group)
			continue;
		const FVector3f Position(Point.Position);
		glBufferData(GL_ARRAY_BUFFER, sizeof(Position), &Position, GL_STREAM_DRAW);
		SetColor(Device, Point.Color);
		glUniform1f(Device.GetUniforms().DepthBias, 0.0f);
		// The shader passes this on as gl_PointSize, with one pixel as the least.
		glUniform1f(Device.GetUniforms().PointSize, FMath::Max(1.0f, Point.PointSize));
		if (!bDrawColor && !Point.HitProxyId.IsValid())
			continue;
		SetIdOutputs(Device, Point.HitProxyId, Point.HitProxyId.IsValid() && bDrawIds, false);
		glDrawArrays(GL_POINTS, 0, 1);
	}
	glDisableVertexAttribArray(0);
}

// Builds a square of lines on a world plane through the origin and draws it in one call. Spacing
// follows what the view shows, and the centre follows the view.
void FSceneRenderer::DrawGrid(FGLDevice& Device, const FSceneView& View)
{
	// The plane: XY under a perspective view; for an orthographic view the world plane it looks straight at.
	const FVector Direction = View.GetViewDirection();
	int32 Normal = 2;
	// For a perspective view the distance from the world origin stands for how much is visible.
	double Extent = View.ViewLocation.Size();
	if (!View.IsPerspectiveProjection())
	{
		const FVector Abs = Direction.GetAbs();
		// The axis with the largest part of the view direction. Looking along (0, -1, 0) gives 1,
		// the Y axis, and so the XZ plane.
		Normal = Abs.X >= Abs.Y && Abs.X >= Abs.Z ? 0 : (Abs.Y >= Abs.Z ? 1 : 2);
		// Half the view's width in world units.
		Extent = 1.0 / FMath::Max(1e-9, FMath::Abs(View.ViewMatrices.GetProjectionMatrix().M[0][0]));
	}
	// The two axes in the plane: Normal 2 gives U = 0 and V = 1, Normal 0 gives 1 and 2.
	const int32 U = (Normal + 1) % 3, V = (Normal + 2) % 3;
	// One line every power of ten that puts ten to a hundred lines across what the view shows.
	const double Step = std::pow(10.0, std::floor(std::log10(FMath::Max(Extent, 10.0) / 10.0)));
	// An extent of 500 gives 50, whose logarithm 1.7 rounds down to 1: lines every 10 and major
	// ones every 100. Extents under 10 count as 10 and give a step of 1.
	const double Major = Step * GridMajorEvery;
	// Snapping to major lines keeps the grid still in the world while the view moves, and keeps
	// major lines on multiples of Major: at 1234 with Major 100 the centre is 1200.
	const double CenterU = FMath::RoundToDouble(View.ViewLocation[U] / Major) * Major;
	const double CenterV = FMath::RoundToDouble(View.ViewLocation[V] / Major) * Major;
	const double Half = Step * GridHalfLines;
	const FColor AxisColors[3] = {GridXAxisColor, GridYAxisColor, GridZAxisColor};

	TArray<FVector3f> Positions;
	TArray<FColor> Colors;
	Positions.Reserve((2 * GridHalfLines + 1) * 4);
	Colors.Reserve((2 * GridHalfLines + 1) * 4);
	const auto AddLine = [&](int32 Along, double Across, double Center, const FColor& Color)
	{
		// The coordinate along Normal is never set and stays 0, which puts the line in the plane.
		const int32 Other = Along == U ? V : U;
		FVector Start(0.0), End(0.0);
		Start[Other] = End[Other] = Across;
		Start[Along] = Center - Half;
		End[Along] = Center + Half;
		Positions.Add(FVector3f(Start));
		Positions.Add(FVector3f(End));
		Colors.Add(Color);
		Colors.Add(Color);
	};
	for (int32 Line = -GridHalfLines; Line <= GridHalfLines; ++Line)
	{
		const bool bMajor = Line % GridMajorEvery == 0;
		const double AtV = CenterV + Line * Step, AtU = CenterU + Line * Step;
		// A line at zero is the world axis it runs along.
		AddLine(U, AtV, CenterU, FMath::IsNearlyZero(AtV) ? AxisColors[U] : (bMajor ? GridMajorColor : GridMinorColor));
		// A line at U = 0 runs along V and so is the V axis. The axes show only while zero is
		// within reach of the centre.
		AddLine(V, AtU, CenterV, FMath::IsNearlyZero(AtU) ? AxisColors[V] : (bMajor ? GridMajorColor : GridMinorColor));
	}

	glDisable(GL_CULL_FACE);
	glEnable(GL_DEPTH_TEST);
	// The grid is tested against the surfaces but writes no depth, so it cannot hide the lines and
	// points drawn after it.
	glDepthMask(GL_FALSE);
	SetMatrices(Device, View, FMatrix::Identity);
	SetColor(Device, FLinearColor::White);
	SetIdOutputs(Device, FHitProxyId(), false, false);
	glUniform1i(Device.GetUniforms().Lit, 0);
	glUniform1f(Device.GetUniforms().DepthBias, 0.0f);
	glBindBuffer(GL_ARRAY_BUFFER, StreamPositions);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Positions.Num() * sizeof(FVector3f)), Positions.GetData(), GL_STREAM_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
	glBindBuffer(GL_ARRAY_BUFFER, StreamColors);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Colors.Num() * sizeof(FColor)), Colors.GetData(), GL_STREAM_DRAW);
	glEnableVertexAttribArray(1);
	// FColor is stored B, G, R, A: GL_BGRA reads it in that order.
	glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
	// 201 lines in each direction, two points each: 804 vertices.
	glDrawArrays(GL_LINES, 0, GLsizei(Positions.Num()));
	glDisableVertexAttribArray(1);
	glDisableVertexAttribArray(0);
	// Lines drawn next and the next group's depth clear need depth writes on.
	glDepthMask(GL_TRUE);
}
