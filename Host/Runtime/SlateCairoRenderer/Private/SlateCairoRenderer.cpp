/*
 * Paints a window's draw elements on the CPU into a cairo image surface and returns the result as
 * straight-alpha pixels. DrawWindowToBuffer orders the elements by layer, then draws each between
 * a cairo_save and cairo_restore, so its clip and colours do not reach the next. Box images come
 * from the image cache and positioned glyphs from the font cache; the cairo wrappers of font faces
 * are kept in FontFaces across calls and released by the destructor. Element colours are linear
 * and are encoded to sRGB when handed to cairo, unless NoGamma is honoured or the source is
 * already in bytes.
 */
#include "SlateCairoRenderer.h"

#include "Fonts/FontCache.h"
#include "SlateImageCache.h"

#include <cairo-ft.h>
#include <cairo.h>

namespace
{
// Clamps to 0..1, then applies the sRGB curve: a straight segment near black and a power curve
// above it. Linear 0.5 becomes about 0.735. Alpha must not go through here.
float EncodeSRGB(float Linear)
{
	const float C = FMath::Clamp(Linear, 0.0f, 1.0f);
	return C <= 0.0031308f ? C * 12.92f : 1.055f * FMath::Pow(C, 1.0f / 2.4f) - 0.055f;
}

// Disabled elements keep their colour and lose opacity: alpha 1 becomes 0.45. Applying it twice
// would give about 0.2, so each colour may pass through only once.
FLinearColor ApplyEffects(const FLinearColor& Color, ESlateDrawEffect Effects)
{
	FLinearColor Result = Color;
	if (EnumHasAnyFlags(Effects, ESlateDrawEffect::DisabledEffect))
	{
		Result.A *= 0.45f;
	}
	return Result;
}

// Applies the effects itself. A caller whose colour has already been through ApplyEffects passes
// None.
void SetSourceColor(cairo_t* Context, const FLinearColor& Color, ESlateDrawEffect Effects)
{
	const FLinearColor C = ApplyEffects(Color, Effects);
	if (EnumHasAnyFlags(Effects, ESlateDrawEffect::NoGamma))
	{
		cairo_set_source_rgba(Context, FMath::Clamp(C.R, 0.0f, 1.0f), FMath::Clamp(C.G, 0.0f, 1.0f), FMath::Clamp(C.B, 0.0f, 1.0f),
							  FMath::Clamp(C.A, 0.0f, 1.0f));
		return;
	}
	cairo_set_source_rgba(Context, EncodeSRGB(C.R), EncodeSRGB(C.G), EncodeSRGB(C.B), FMath::Clamp(C.A, 0.0f, 1.0f));
}

// Top-left, top-right, bottom-right, bottom-left radii, each at most half the shorter side.
void RoundedRectanglePath(cairo_t* Context, double X, double Y, double W, double H, const FVector4& Radii)
{
	// A box 100 wide and 20 high limits a radius of 30 to 10, giving fully round ends. Negative
	// radii, which the outline's inset can produce, become 0.
	const double Limit = FMath::Min(W, H) * 0.5;
	const double R[4] = {FMath::Clamp(Radii.X, 0.0, Limit), FMath::Clamp(Radii.Y, 0.0, Limit), FMath::Clamp(Radii.Z, 0.0, Limit),
						 FMath::Clamp(Radii.W, 0.0, Limit)};
	const double Pi = UE_DOUBLE_PI;
	// Without a new sub-path, cairo_arc would first draw a line from the current point. The four
	// arcs then go clockwise from the top right, and cairo joins each to the next with a straight
	// edge.
	cairo_new_sub_path(Context);
	cairo_arc(Context, X + W - R[1], Y + R[1], R[1], -Pi / 2.0, 0.0);
	cairo_arc(Context, X + W - R[2], Y + H - R[2], R[2], 0.0, Pi / 2.0);
	cairo_arc(Context, X + R[3], Y + H - R[3], R[3], Pi / 2.0, Pi);
	cairo_arc(Context, X + R[0], Y + R[0], R[0], Pi, 3.0 * Pi / 2.0);
	cairo_close_path(Context);
}

// Draws the part (SX, SY, SW, SH) of the image into (DX, DY, DW, DH).
void DrawImagePart(cairo_t* Context, cairo_surface_t* Image, double SX, double SY, double SW, double SH, double DX, double DY,
				   double DW, double DH)
{
	// Slices with a zero margin end up here. Going on would divide by zero or give cairo a scale
	// it cannot invert, which puts the whole context into an error state.
	if (SW <= 0.0 || SH <= 0.0 || DW <= 0.0 || DH <= 0.0)
	{
		return;
	}
	cairo_save(Context);
	// Clipped before translating and scaling, while coordinates are still those of the
	// destination.
	cairo_rectangle(Context, DX, DY, DW, DH);
	cairo_clip(Context);
	cairo_translate(Context, DX, DY);
	cairo_scale(Context, DW / SW, DH / SH);
	// After the scale one unit is one image pixel, so shifting the image by -SX, -SY brings the
	// part's corner to DX, DY.
	cairo_set_source_surface(Context, Image, -SX, -SY);
	cairo_pattern_set_filter(cairo_get_source(Context), CAIRO_FILTER_BILINEAR);
	// Repeats the edge pixels outwards, so that bilinear filtering at the image's border does not
	// blend in transparency.
	cairo_pattern_set_extend(cairo_get_source(Context), CAIRO_EXTEND_PAD);
	cairo_paint(Context);
	cairo_restore(Context);
}

// A 9-slice draw: Margin is a fraction of the image on each side; the corners keep the brush's size at the scale.
void DrawBoxImage(cairo_t* Context, cairo_surface_t* Image, const FSlateBrush& Brush, double X, double Y, double W, double H,
				  double Scale, bool bDrawCenter)
{
	// Source slices are measured in the pixels of the surface, destination slices in the brush's
	// own size times the scale. A margin of 0.25 on a 32-unit brush at scale 1.5 gives a 12-pixel
	// corner, whatever the surface's resolution.
	const double IW = cairo_image_surface_get_width(Image);
	const double IH = cairo_image_surface_get_height(Image);
	const FMargin& M = Brush.Margin;
	const double SL = M.Left * IW, ST = M.Top * IH, SR = M.Right * IW, SB = M.Bottom * IH;
	const double DL = M.Left * Brush.ImageSize.X * Scale, DT = M.Top * Brush.ImageSize.Y * Scale;
	const double DR = M.Right * Brush.ImageSize.X * Scale, DB = M.Bottom * Brush.ImageSize.Y * Scale;
	const double SXs[3] = {0.0, SL, IW - SR}, SWs[3] = {SL, IW - SL - SR, SR};
	const double SYs[3] = {0.0, ST, IH - SB}, SHs[3] = {ST, IH - ST - SB, SB};
	// Start and length of each column. With 12-pixel sides and W 100 the widths are 12, 76 and 12.
	// When W is less than both sides together the middle is negative, and DrawImagePart skips it.
	const double DXs[3] = {X, X + DL, X + W - DR}, DWs[3] = {DL, W - DL - DR, DR};
	const double DYs[3] = {Y, Y + DT, Y + H - DB}, DHs[3] = {DT, H - DT - DB, DB};
	for (int32 Row = 0; Row < 3; ++Row)
	{
		for (int32 Column = 0; Column < 3; ++Column)
		{
			if (Row == 1 && Column == 1 && !bDrawCenter)
			{
				continue;
			}
			DrawImagePart(Context, Image, SXs[Column], SYs[Row], SWs[Column], SHs[Row], DXs[Column], DYs[Row], DWs[Column], DHs[Row]);
		}
	}
}
} // namespace

FSlateCairoRenderer::FSlateCairoRenderer() : Images(MakeUnique<FSlateImageCache>())
{
}

FSlateCairoRenderer::~FSlateCairoRenderer()
{
	for (const TPair<void*, void*>& Pair : FontFaces)
	{
		// Releases the reference taken when the face was first used for text.
		cairo_font_face_destroy(static_cast<cairo_font_face_t*>(Pair.Value));
	}
}

// Three outcomes: a brush without a resource reports its own rounded size, a failed load gives a
// default handle, and a loaded image reports its real pixel size. The surface stays with the cache
// and is not destroyed here.
FSlateResourceHandle FSlateCairoRenderer::GetResourceHandle(const FSlateBrush& Brush)
{
	const FIntPoint Size(FMath::Max(1, FMath::RoundToInt32(Brush.ImageSize.X)), FMath::Max(1, FMath::RoundToInt32(Brush.ImageSize.Y)));
	if (Brush.GetResourceName().IsNone())
	{
		return FSlateResourceHandle(Size);
	}
	cairo_surface_t* Surface = Images->FindOrLoad(Brush.GetResourceName().ToString(), Size);
	if (Surface == nullptr)
	{
		return FSlateResourceHandle();
	}
	return FSlateResourceHandle(FIntPoint(cairo_image_surface_get_width(Surface), cairo_image_surface_get_height(Surface)));
}

// Pixels are returned row by row from the top, Size.X to a row. On failure the array is left
// empty.
bool FSlateCairoRenderer::DrawWindowToBuffer(const FSlateWindowElementList& ElementList, const FIntPoint& Size,
											 TArray<FColor>& OutPixels)
{
	OutPixels.Reset();
	// The upper limit keeps the int32 arithmetic below in range: 16384 rows of 65536 bytes are
	// 2^30 bytes.
	if (Size.X <= 0 || Size.Y <= 0 || Size.X > 16384 || Size.Y > 16384)
	{
		return false;
	}
	cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Size.X, Size.Y);
	// cairo returns an error surface rather than null, so the status has to be asked for, and the
	// surface is still destroyed.
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy(Surface);
		return false;
	}
	cairo_t* Context = cairo_create(Surface);
	cairo_font_options_t* FontOptions = cairo_font_options_create();
	cairo_font_options_set_hint_metrics(FontOptions, CAIRO_HINT_METRICS_OFF);
	cairo_font_options_set_hint_style(FontOptions, CAIRO_HINT_STYLE_SLIGHT);
	cairo_font_options_set_antialias(FontOptions, CAIRO_ANTIALIAS_GRAY);
	cairo_set_font_options(Context, FontOptions);
	// Elements carry absolute positions; this puts the window's origin at pixel 0, 0.
	cairo_translate(Context, -ElementList.GetWindowOrigin().X, -ElementList.GetWindowOrigin().Y);

	const TArray<FSlateDrawElement>& Elements = ElementList.GetDrawElements();
	TArray<int32> Order;
	Order.Reserve(Elements.Num());
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		Order.Add(Index);
	}
	// Sorts indices, not elements. It must be stable: within a layer, later elements paint over
	// earlier ones. Layers 2, 0, 2, 1 are drawn in the order 1, 3, 0, 2.
	Order.StableSort([&Elements](int32 A, int32 B) { return Elements[A].GetLayer() < Elements[B].GetLayer(); });

	const TArray<FSlateRect>& ClipRects = ElementList.GetClipRects();
	for (const int32 Index : Order)
	{
		const FSlateDrawElement& Element = Elements[Index];
		const FPaintGeometry& Geometry = Element.GetPaintGeometry();
		const double X = Geometry.DrawPosition.X;
		const double Y = Geometry.DrawPosition.Y;
		const FVector2D PixelSize = Geometry.GetDrawSize();
		const double W = PixelSize.X;
		const double H = PixelSize.Y;
		const ESlateDrawEffect Effects = Element.GetDrawEffects();
		// A cairo clip can only shrink, so without the matching restore each element would be
		// confined by the clips of those before it.
		cairo_save(Context);
		if (Element.GetClipIndex() != INDEX_NONE)
		{
			const FSlateRect& Clip = ClipRects[Element.GetClipIndex()];
			if (!Clip.IsValid())
			{
				// The continue bypasses the restore at the end of the loop, so the save is undone
				// here.
				cairo_restore(Context);
				continue;
			}
			cairo_rectangle(Context, Clip.Left, Clip.Top, Clip.Right - Clip.Left, Clip.Bottom - Clip.Top);
			cairo_clip(Context);
		}
		switch (Element.GetElementType())
		{
			case EElementType::ET_Box:
			{
				const FSlateBrush& Brush = *Element.GetBrush();
				// Effects are already in Tint, hence the None in the fills below. The outline
				// starts from an unmodified colour and passes Effects instead.
				const FLinearColor Tint = ApplyEffects(Element.GetTint(), Effects);
				if (Brush.GetDrawType() == ESlateBrushDrawType::RoundedBox)
				{
					const FSlateBrushOutlineSettings& Outline = Brush.OutlineSettings;
					// Half-height rounding is in pixels already, as H is; explicit radii are in
					// slate units and need the draw scale.
					const FVector4 Radii = Outline.RoundingType == ESlateBrushRoundingType::HalfHeightRadius
											   ? FVector4(H * 0.5, H * 0.5, H * 0.5, H * 0.5)
											   : Outline.CornerRadii * double(Geometry.DrawScale);
					RoundedRectanglePath(Context, X, Y, W, H, Radii);
					SetSourceColor(Context, Tint, ESlateDrawEffect::None);
					cairo_fill(Context);
					const double OutlineWidth = double(Outline.Width) * Geometry.DrawScale;
					if (OutlineWidth > 0.0)
					{
						const FLinearColor OutlineColor =
							Outline.Color.IsColorSpecified() ? Outline.Color.GetSpecifiedColor() : Element.GetTint();
						// cairo centres a stroke on its path, so the path is moved in by half the
						// width to keep the outline inside the box. For a 2-pixel outline and
						// radius 8, the path has radius 7 and the stroke's outer edge again has 8.
						const double Half = OutlineWidth * 0.5;
						RoundedRectanglePath(Context, X + Half, Y + Half, W - OutlineWidth, H - OutlineWidth,
											 Radii - FVector4(Half, Half, Half, Half));
						SetSourceColor(Context, OutlineColor, Effects);
						cairo_set_line_width(Context, OutlineWidth);
						cairo_stroke(Context);
					}
					break;
				}
				if (Brush.GetResourceName().IsNone())
				{
					cairo_rectangle(Context, X, Y, W, H);
					SetSourceColor(Context, Tint, ESlateDrawEffect::None);
					cairo_fill(Context);
					break;
				}
				// Sliced images are requested at the brush's scaled size, so their corners are not
				// stretched; the others are requested at the size drawn.
				const bool bSliced = Brush.GetDrawType() != ESlateBrushDrawType::Image;
				const FIntPoint ImagePixels = bSliced ? FIntPoint(FMath::Max(1, FMath::RoundToInt32(Brush.ImageSize.X * Geometry.DrawScale)),
																  FMath::Max(1, FMath::RoundToInt32(Brush.ImageSize.Y * Geometry.DrawScale)))
													  : FIntPoint(FMath::Max(1, FMath::RoundToInt32(W)), FMath::Max(1, FMath::RoundToInt32(H)));
				const FString File = Brush.GetResourceName().ToString();
				// The tolerance is less than half a step of an 8-bit channel. Alpha is compared
				// too, so a translucent or disabled white still takes the tinted path.
				const bool bWhite = Tint.Equals(FLinearColor::White, 1.0f / 512.0f);
				cairo_surface_t* Image = bWhite ? Images->FindOrLoad(File, ImagePixels) : Images->FindOrMakeTinted(File, ImagePixels, Tint);
				if (Image == nullptr)
				{
					// Leaves only the switch, so the restore after it still runs.
					break;
				}
				if (bSliced)
				{
					// Of the types that get here, only Box fills the centre slice.
					DrawBoxImage(Context, Image, Brush, X, Y, W, H, Geometry.DrawScale,
								 Brush.GetDrawType() == ESlateBrushDrawType::Box);
				}
				else if (Brush.GetTiling() != ESlateBrushTileType::NoTile)
				{
					cairo_rectangle(Context, X, Y, W, H);
					cairo_clip(Context);
					// Anchors the repeating pattern at the box's corner rather than at the origin.
					cairo_set_source_surface(Context, Image, X, Y);
					cairo_pattern_set_extend(cairo_get_source(Context), CAIRO_EXTEND_REPEAT);
					cairo_paint(Context);
				}
				else
				{
					DrawImagePart(Context, Image, 0.0, 0.0, cairo_image_surface_get_width(Image), cairo_image_surface_get_height(Image),
								  X, Y, W, H);
				}
				break;
			}
			case EElementType::ET_Text:
			{
				// Shaping at the draw scale gives glyph positions in pixels, so the context is not
				// scaled for text.
				const TSharedRef<const FShapedGlyphSequence> Shaped =
					FSlateFontCache::Get().ShapeText(Element.GetText(), Element.GetFontInfo(), Geometry.DrawScale);
				if (Shaped->FontFace == nullptr || Shaped->Glyphs.Num() == 0)
				{
					break;
				}
				SetSourceColor(Context, Element.GetTint(), Effects);
				// Y is the top of the text, while cairo places glyphs by their baseline.
				const double Baseline = Y + Shaped->Ascent;
				// One run of glyphs per face: the font's own, and fallback faces for characters it lacks.
				TArray<cairo_glyph_t> Glyphs;
				Glyphs.Reserve(Shaped->Glyphs.Num());
				// Faces A, A, B, A make three runs. The first glyph of a run matches its own face,
				// so Next moves on by at least one each time.
				for (int32 First = 0; First < Shaped->Glyphs.Num();)
				{
					void* const Face = Shaped->Glyphs[First].FontFace;
					Glyphs.Reset();
					int32 Next = First;
					for (; Next < Shaped->Glyphs.Num() && Shaped->Glyphs[Next].FontFace == Face; ++Next)
					{
						const FShapedGlyphEntry& Entry = Shaped->Glyphs[Next];
						Glyphs.Add(cairo_glyph_t{Entry.GlyphIndex, X + Entry.X, Baseline + Entry.Y});
					}
					// A reference into the map, so the face created below is stored for later
					// draws. cairo does not take over the FT_Face, which must stay alive as long
					// as the wrapper is used.
					void*& CairoFace = FontFaces.FindOrAdd(Face);
					if (CairoFace == nullptr)
					{
						CairoFace = cairo_ft_font_face_create_for_ft_face(static_cast<FT_Face>(Face), 0);
					}
					cairo_set_font_face(Context, static_cast<cairo_font_face_t*>(CairoFace));
					cairo_set_font_size(Context, Shaped->PixelSize);
					cairo_show_glyphs(Context, Glyphs.GetData(), Glyphs.Num());
					First = Next;
				}
				break;
			}
			case EElementType::ET_Line:
			case EElementType::ET_Spline:
			{
				const TArray<FVector2D>& Points = Element.GetPoints();
				SetSourceColor(Context, Element.GetTint(), Effects);
				// Thin lines stay at least one pixel wide: thickness 1 at scale 0.5 is still drawn
				// as 1.
				cairo_set_line_width(Context, FMath::Max(1.0, double(Element.GetThickness()) * Geometry.DrawScale));
				cairo_set_line_join(Context, CAIRO_LINE_JOIN_ROUND);
				if (Element.GetElementType() == EElementType::ET_Line)
				{
					const FVector2D First = Geometry.LocalToAbsolute(Points[0]);
					cairo_move_to(Context, First.X, First.Y);
					for (int32 Point = 1; Point < Points.Num(); ++Point)
					{
						const FVector2D Next = Geometry.LocalToAbsolute(Points[Point]);
						cairo_line_to(Context, Next.X, Next.Y);
					}
				}
				else
				{
					// Hermite tangents as Bezier control points: P1 = P0 + T0 / 3, P2 = P3 - T1 / 3.
					const FVector2D P0 = Geometry.LocalToAbsolute(Points[0]);
					// A spline's points are start, start tangent, end and end tangent, in local
					// space. Start (0, 0) with tangent (30, 0) gives the control point (10, 0),
					// which is then transformed like the end points.
					const FVector2D P1 = Geometry.LocalToAbsolute(Points[0] + Points[1] / 3.0);
					const FVector2D P2 = Geometry.LocalToAbsolute(Points[2] - Points[3] / 3.0);
					const FVector2D P3 = Geometry.LocalToAbsolute(Points[2]);
					cairo_move_to(Context, P0.X, P0.Y);
					cairo_curve_to(Context, P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y);
				}
				cairo_stroke(Context);
				break;
			}
			case EElementType::ET_Gradient:
			{
				const bool bHorizontal = Element.GetGradientType() == Orient_Horizontal;
				cairo_pattern_t* Pattern = bHorizontal ? cairo_pattern_create_linear(X, Y, X + W, Y) : cairo_pattern_create_linear(X, Y, X, Y + H);
				const FVector2D LocalSize = Geometry.GetLocalSize();
				for (const FSlateGradientStop& Stop : Element.GetGradientStops())
				{
					const double Extent = bHorizontal ? LocalSize.X : LocalSize.Y;
					// Stop positions are local and become fractions, so the draw scale cancels
					// out: 50 along an extent of 200 is 0.25. An empty extent puts every stop at
					// 0.
					const double Offset = Extent > 0.0 ? (bHorizontal ? Stop.Position.X : Stop.Position.Y) / Extent : 0.0;
					const FLinearColor C = ApplyEffects(Stop.Color, Effects);
					cairo_pattern_add_color_stop_rgba(Pattern, FMath::Clamp(Offset, 0.0, 1.0), EncodeSRGB(C.R), EncodeSRGB(C.G),
													  EncodeSRGB(C.B), FMath::Clamp(C.A, 0.0f, 1.0f));
				}
				cairo_rectangle(Context, X, Y, W, H);
				cairo_set_source(Context, Pattern);
				cairo_fill(Context);
				// Drops only this function's reference; the context holds its own until its source
				// is replaced or restored.
				cairo_pattern_destroy(Pattern);
				break;
			}
			case EElementType::ET_CustomVerts:
			{
				const TArray<FSlateVertex>& Vertices = Element.GetVertices();
				const TArray<SlateIndex>& Indices = Element.GetIndices();
				// Each three indices form a triangle; one or two left over at the end are ignored.
				for (int32 Corner = 0; Corner + 2 < Indices.Num(); Corner += 3)
				{
					const uint32 I0 = Indices[Corner], I1 = Indices[Corner + 1], I2 = Indices[Corner + 2];
					if (I0 >= uint32(Vertices.Num()) || I1 >= uint32(Vertices.Num()) || I2 >= uint32(Vertices.Num()))
					{
						continue;
					}
					const FSlateVertex* V[3] = {&Vertices[I0], &Vertices[I1], &Vertices[I2]};
					// A triangle is filled with one flat colour, the mean of its corners. Dividing
					// by 765, which is 3 times 255, averages and normalises together: reds of 255,
					// 0 and 0 give 0.333.
					double Channels[4] = {0.0, 0.0, 0.0, 0.0};
					for (const FSlateVertex* Vertex : V)
					{
						Channels[0] += Vertex->Color.R / 765.0;
						Channels[1] += Vertex->Color.G / 765.0;
						Channels[2] += Vertex->Color.B / 765.0;
						Channels[3] += Vertex->Color.A / 765.0;
					}
					// Vertex positions are used as given, without the element's geometry.
					cairo_move_to(Context, V[0]->Position.X, V[0]->Position.Y);
					cairo_line_to(Context, V[1]->Position.X, V[1]->Position.Y);
					cairo_line_to(Context, V[2]->Position.X, V[2]->Position.Y);
					cairo_close_path(Context);
					cairo_set_source_rgba(Context, Channels[0], Channels[1], Channels[2], Channels[3]);
					cairo_fill(Context);
				}
				break;
			}
			case EElementType::ET_Viewport:
			{
				const TSharedPtr<const ISlateViewport>& Viewport = Element.GetViewport();
				const FIntPoint ViewportSize = Viewport->GetSize();
				TArray<FColor> Pixels;
				// The copy below indexes by row and column, so the pixel count has to match the
				// size exactly.
				if (ViewportSize.X <= 0 || ViewportSize.Y <= 0 || !Viewport->ReadPixels(Pixels) ||
					Pixels.Num() != ViewportSize.X * ViewportSize.Y)
				{
					break;
				}
				cairo_surface_t* Picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ViewportSize.X, ViewportSize.Y);
				uint8* Data = cairo_image_surface_get_data(Picture);
				const int32 Stride = cairo_image_surface_get_stride(Picture);
				for (int32 Row = 0; Row < ViewportSize.Y; ++Row)
				{
					uint32* Out = reinterpret_cast<uint32*>(Data + Row * Stride);
					for (int32 Column = 0; Column < ViewportSize.X; ++Column)
					{
						const FColor& C = Pixels[Row * ViewportSize.X + Column];
						// cairo expects colours multiplied by alpha: red 200 at alpha 128 is
						// stored as 100.
						Out[Column] = FColor(uint8(C.R * C.A / 255), uint8(C.G * C.A / 255), uint8(C.B * C.A / 255), C.A).ToPackedARGB();
					}
				}
				// The pixels were written directly, so cairo must be told before it uses the
				// surface as a source.
				cairo_surface_mark_dirty(Picture);
				DrawImagePart(Context, Picture, 0.0, 0.0, ViewportSize.X, ViewportSize.Y, X, Y, W, H);
				cairo_surface_destroy(Picture);
				break;
			}
		}
		cairo_restore(Context);
	}
	cairo_font_options_destroy(FontOptions);
	cairo_destroy(Context);
	// Completes any pending drawing before the memory is read directly.
	cairo_surface_flush(Surface);

	// cairo's ARGB32 is premultiplied BGRA in memory on this platform; FColor wants straight alpha.
	const uint8* Data = cairo_image_surface_get_data(Surface);
	const int32 Stride = cairo_image_surface_get_stride(Surface);
	OutPixels.SetNumUninitialized(Size.X * Size.Y);
	for (int32 Row = 0; Row < Size.Y; ++Row)
	{
		const uint32* In = reinterpret_cast<const uint32*>(Data + Row * Stride);
		for (int32 Column = 0; Column < Size.X; ++Column)
		{
			const uint32 P = In[Column];
			const uint32 A = P >> 24;
			uint32 R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
			// Undoes the multiplication by alpha. Alpha 0 would divide by zero, and 255 needs no
			// change. Adding A / 2 rounds to nearest: 100 at alpha 128 gives 199, so a value of
			// 200 does not come back exactly. The minimum keeps the result within a byte.
			if (A > 0 && A < 255)
			{
				R = FMath::Min(255u, (R * 255 + A / 2) / A);
				G = FMath::Min(255u, (G * 255 + A / 2) / A);
				B = FMath::Min(255u, (B * 255 + A / 2) / A);
			}
			OutPixels[Row * Size.X + Column] = FColor(uint8(R), uint8(G), uint8(B), uint8(A));
		}
	}
	cairo_surface_destroy(Surface);
	return true;
}
