/*
 * Reads back a render target's pixels and runs a viewport's redraw and hit testing. Resizing drops
 * the old pixels and marks display and hit proxies dirty; Draw lets the client paint through a
 * canvas and clears both marks. The hit queries first redraw when the proxies are dirty, then look
 * up ids stored row by row, and IsDrawn guards the lookup when no image is there.
 */
#include "UnrealClient.h"

#include "CanvasTypes.h"
#include "Materials/MaterialInterface.h"

bool FRenderTarget::ReadPixels(TArray<FColor>& OutImageData, FIntRect InRect)
{
	const FIntPoint Size = Pixels.Size;
	if (Size.X <= 0 || Size.Y <= 0 || Pixels.Color.Num() != Size.X * Size.Y)
		return false;
	// A rectangle of zero width and height asks for the whole target; others must lie fully inside
	// it, with Max exclusive. A refused request leaves OutImageData untouched.
	if (InRect.Width() == 0 && InRect.Height() == 0)
		InRect = FIntRect(0, 0, Size.X, Size.Y);
	if (InRect.Min.X < 0 || InRect.Min.Y < 0 || InRect.Max.X > Size.X || InRect.Max.Y > Size.Y || InRect.Width() <= 0 ||
		InRect.Height() <= 0)
		return false;
	OutImageData.Reset(InRect.Area());
	for (int32 Y = InRect.Min.Y; Y < InRect.Max.Y; ++Y)
		for (int32 X = InRect.Min.X; X < InRect.Max.X; ++X)
			OutImageData.Add(Pixels.Color[Y * Size.X + X]);
	return true;
}

FViewport::FViewport(FViewportClient* InViewportClient) : ViewportClient(InViewportClient) {}

FViewport::~FViewport() = default;

void FViewport::Invalidate()
{
	InvalidateDisplay();
	InvalidateHitProxy();
}

void FViewport::SetSizeXY(uint32 InSizeX, uint32 InSizeY)
{
	if (InSizeX == SizeX && InSizeY == SizeY)
		return;
	SizeX = InSizeX;
	SizeY = InSizeY;
	Pixels = FRenderTargetPixels();
	Invalidate();
}

void FViewport::Draw(bool)
{
	if (SizeX == 0 || SizeY == 0 || !ViewportClient)
		return;
	UMaterialInterface::InitDefaultMaterials();
	// The debug canvas outlives a frame, so the previous frame's items must go before the client
	// adds new ones.
	if (FCanvas* DebugCanvas = GetDebugCanvas())
		DebugCanvas->DiscardItems();
	FCanvas Canvas(this, nullptr, ViewportClient->GetWorld(), 0, FCanvas::CDM_DeferDrawing, GetDPIScale());
	ViewportClient->Draw(this, &Canvas);
	Canvas.Flush_GameThread();
	bDisplayDirty = false;
	bHitProxiesDirty = false;
	++DrawCount;
}

void FViewportClient::RedrawRequested(FViewport* Viewport)
{
	if (Viewport)
		Viewport->Draw();
}

namespace
{
bool IsDrawn(const FRenderTargetPixels& Pixels, int32 X, int32 Y)
{
	return X >= 0 && Y >= 0 && X < Pixels.Size.X && Y < Pixels.Size.Y &&
		   Pixels.HitProxyIds.Num() == Pixels.Size.X * Pixels.Size.Y;
}
} // namespace

HHitProxy* FViewport::GetHitProxy(int32 X, int32 Y)
{
	if (bHitProxiesDirty)
		Draw();
	return IsDrawn(Pixels, X, Y) ? GetHitProxyById(FHitProxyId(Pixels.HitProxyIds[Y * Pixels.Size.X + X])) : nullptr;
}

void FViewport::GetHitProxyMap(FIntRect InRect, TArray<HHitProxy*>& OutMap)
{
	OutMap.Reset();
	if (bHitProxiesDirty)
		Draw();
	// Pixels outside the image add null, so the map keeps one entry per pixel of InRect, row by
	// row.
	for (int32 Y = InRect.Min.Y; Y < InRect.Max.Y; ++Y)
		for (int32 X = InRect.Min.X; X < InRect.Max.X; ++X)
			OutMap.Add(IsDrawn(Pixels, X, Y) ? GetHitProxyById(FHitProxyId(Pixels.HitProxyIds[Y * Pixels.Size.X + X])) : nullptr);
}

void FViewport::GetRawHitProxyData(FIntRect InRect, TArray<FColor>& OutRawHitProxyData)
{
	OutRawHitProxyData.Reset();
	if (bHitProxiesDirty)
		Draw();
	for (int32 Y = InRect.Min.Y; Y < InRect.Max.Y; ++Y)
		for (int32 X = InRect.Min.X; X < InRect.Max.X; ++X)
			OutRawHitProxyData.Add(IsDrawn(Pixels, X, Y) ? FHitProxyId(Pixels.HitProxyIds[Y * Pixels.Size.X + X]).GetColor()
														 : FColor(0, 0, 0, 0));
}

int32 FViewport::GetHitPrimitiveIndex(int32 X, int32 Y)
{
	if (bHitProxiesDirty)
		Draw();
	if (!IsDrawn(Pixels, X, Y) || Pixels.PrimitiveIds.Num() != Pixels.HitProxyIds.Num())
		return INDEX_NONE;
	// Stored ids are one-based with 0 for no primitive: 5 gives index 4, and 0 gives -1, which is
	// INDEX_NONE.
	return int32(Pixels.PrimitiveIds[Y * Pixels.Size.X + X]) - 1;
}
