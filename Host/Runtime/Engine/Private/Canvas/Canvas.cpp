/*
 * Queues 2D drawing elements and paints them with cairo straight into a render target's pixel
 * array. Canvas items describe themselves as an FElement and pass it to AddElement;
 * Flush_GameThread then draws the queue in order, so later elements cover earlier ones. Immediate
 * mode flushes after each element, otherwise the queue waits for an explicit flush or the
 * destructor.
 */
#include "CanvasTypes.h"

#include "UnrealClient.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
constexpr const char* CanvasFontFile = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

// The canvas face, loaded once for the process (FreeType library and face live until exit).
cairo_font_face_t* GetCanvasFontFace()
{
	// A failed load is remembered as null and not retried; text elements are then skipped.
	static cairo_font_face_t* Face = []() -> cairo_font_face_t*
	{
		FT_Library Library = nullptr;
		FT_Face FtFace = nullptr;
		if (FT_Init_FreeType(&Library) != 0)
			return nullptr;
		if (FT_New_Face(Library, CanvasFontFile, 0, &FtFace) != 0)
		{
			UE_LOG(LogTemp, Error, TEXT("Canvas font '%s' could not be loaded"), CanvasFontFile);
			return nullptr;
		}
		return cairo_ft_font_face_create_for_ft_face(FtFace, 0);
	}();
	return Face;
}

void SetSourceColor(cairo_t* Cr, const FLinearColor& Linear)
{
	// Converts linear colour to sRGB bytes, then to the 0 to 1 range cairo expects.
	const FColor C = Linear.ToFColor(true);
	cairo_set_source_rgba(Cr, C.R / 255.0, C.G / 255.0, C.B / 255.0, C.A / 255.0);
}

// cairo's ARGB32 surface is premultiplied; the render target holds straight-alpha BGRA. The rendered view is opaque,
// so converting in place only has to premultiply on the way in and divide on the way out.
void ToPremultiplied(TArray<FColor>& Pixels)
{
	for (FColor& P : Pixels)
	{
		// Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves
		// the value unchanged.
		P.R = uint8((P.R * P.A + 127) / 255);
		P.G = uint8((P.G * P.A + 127) / 255);
		P.B = uint8((P.B * P.A + 127) / 255);
	}
}

void ToStraight(TArray<FColor>& Pixels)
{
	// Alpha 0 would divide by zero, and alpha 255 needs no change. For the rest, 100 at alpha 128
	// gives 25564 / 128 = 199; the cap stops a colour above its alpha from wrapping.
	for (FColor& P : Pixels)
		if (P.A != 0 && P.A != 255)
		{
			P.R = uint8(FMath::Min(255, (P.R * 255 + P.A / 2) / P.A));
			P.G = uint8(FMath::Min(255, (P.G * 255 + P.A / 2) / P.A));
			P.B = uint8(FMath::Min(255, (P.B * 255 + P.A / 2) / P.A));
		}
}
} // namespace

FCanvas::FCanvas(FRenderTarget* InRenderTarget, void*, UWorld*, int32, ECanvasDrawMode InDrawMode, float InDPIScale)
	: RenderTarget(InRenderTarget), DPIScale(InDPIScale), DrawMode(InDrawMode)
{
}

FCanvas::~FCanvas()
{
	// Draws whatever is still queued, so the render target must outlive the canvas.
	Flush_GameThread();
}

void FCanvas::AddElement(FElement&& Element)
{
	Elements.Add(MoveTemp(Element));
	if (DrawMode == CDM_ImmediateDrawing)
		Flush_GameThread();
}

void FCanvas::DrawTile(double X, double Y, double SizeX, double SizeY, const FLinearColor& Color)
{
	FCanvasTileItem Item(FVector2D(X, Y), FVector2D(SizeX, SizeY), Color);
	DrawItem(Item);
}

void FCanvas::Clear(const FLinearColor& Color)
{
	FElement Element;
	Element.Kind = FElement::KindClear;
	Element.Color = Color;
	AddElement(MoveTemp(Element));
}

void FCanvas::Flush_GameThread(bool)
{
	// Without a target the elements stay queued, whereas an empty target below discards them.
	if (Elements.Num() == 0 || !RenderTarget)
		return;
	FRenderTargetPixels& Pixels = RenderTarget->GetPixels();
	const FIntPoint Size = RenderTarget->GetSizeXY();
	if (Size.X <= 0 || Size.Y <= 0)
	{
		Elements.Reset();
		return;
	}
	// Cairo writes Size.X * Size.Y pixels into this array, so its length must match; a mismatched
	// one restarts as opaque black.
	if (Pixels.Size != Size || Pixels.Color.Num() != Size.X * Size.Y)
	{
		Pixels.Size = Size;
		Pixels.Color.Init(FColor(0, 0, 0, 255), Size.X * Size.Y);
	}
	ToPremultiplied(Pixels.Color);
	// The surface borrows the array's memory, so the array must not be resized until the surface
	// is destroyed.
	cairo_surface_t* Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Pixels.Color.GetData()),
																   CAIRO_FORMAT_ARGB32, Size.X, Size.Y, Size.X * 4);
	cairo_t* Cr = cairo_create(Surface);
	for (const FElement& E : Elements)
	{
		// Save and restore keep one element's operator, line width and font from leaking into the
		// next.
		cairo_save(Cr);
		switch (E.Kind)
		{
			case FElement::KindClear:
				// Replaces the pixels, alpha included, instead of blending over them.
				cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
				SetSourceColor(Cr, E.Color);
				cairo_paint(Cr);
				break;
			case FElement::KindLine:
				SetSourceColor(Cr, E.Color);
				cairo_set_line_width(Cr, FMath::Max(E.Thickness, 1.0f));
				// Pixel centres, so a one-pixel line covers whole pixels.
				cairo_move_to(Cr, E.A.X + 0.5, E.A.Y + 0.5);
				cairo_line_to(Cr, E.B.X + 0.5, E.B.Y + 0.5);
				cairo_stroke(Cr);
				break;
			case FElement::KindBox:
				SetSourceColor(Cr, E.Color);
				cairo_set_line_width(Cr, FMath::Max(E.Thickness, 1.0f));
				cairo_rectangle(Cr, E.A.X + 0.5, E.A.Y + 0.5, E.B.X, E.B.Y);
				cairo_stroke(Cr);
				break;
			case FElement::KindTile:
				SetSourceColor(Cr, E.Color);
				// Fills need no half-pixel shift: whole-number edges already fall on pixel
				// borders.
				cairo_rectangle(Cr, E.A.X, E.A.Y, E.B.X, E.B.Y);
				cairo_fill(Cr);
				break;
			case FElement::KindText:
			{
				cairo_font_face_t* Face = GetCanvasFontFace();
				// Leaves only the switch, so cairo_restore still runs.
				if (!Face)
					break;
				cairo_set_font_face(Cr, Face);
				// Points to pixels at 96 per inch: size 12 becomes 16.
				cairo_set_font_size(Cr, E.FontSize * 96.0 / 72.0);
				const char* Utf8 = *E.Text; // TCHAR holds UTF-8
				cairo_text_extents_t Extents;
				cairo_font_extents_t FontExtents;
				cairo_text_extents(Cr, Utf8, &Extents);
				cairo_font_extents(Cr, &FontExtents);
				// Cairo places text by its baseline, while the element's position is the top of
				// the line, hence the added ascent.
				double X = E.A.X, Y = E.A.Y + FontExtents.ascent;
				if (E.bCentreX)
					X -= Extents.x_advance / 2.0;
				// With ascent 12 and descent 4 the baseline ends 4 below the position, so the line
				// spans 8 either way.
				if (E.bCentreY)
					Y -= (FontExtents.ascent + FontExtents.descent) / 2.0;
				// Drawn first, one pixel right and down, so the text covers it.
				if (E.bShadow)
				{
					SetSourceColor(Cr, E.ShadowColor);
					cairo_move_to(Cr, X + 1.0, Y + 1.0);
					cairo_show_text(Cr, Utf8);
				}
				SetSourceColor(Cr, E.Color);
				cairo_move_to(Cr, X, Y);
				cairo_show_text(Cr, Utf8);
				break;
			}
		}
		cairo_restore(Cr);
	}
	cairo_destroy(Cr);
	// Pending drawing must reach the array before ToStraight reads it.
	cairo_surface_flush(Surface);
	cairo_surface_destroy(Surface);
	ToStraight(Pixels.Color);
	Elements.Reset();
}

void FCanvasLineItem::Draw(FCanvas* InCanvas)
{
	FCanvas::FElement E;
	E.Kind = FCanvas::FElement::KindLine;
	E.A = Position;
	// For a line B is the end point; boxes and tiles store their size there.
	E.B = EndPos;
	E.Color = Color;
	E.Thickness = LineThickness;
	InCanvas->AddElement(MoveTemp(E));
}

void FCanvasBoxItem::Draw(FCanvas* InCanvas)
{
	FCanvas::FElement E;
	E.Kind = FCanvas::FElement::KindBox;
	E.A = Position;
	E.B = Size;
	E.Color = Color;
	E.Thickness = LineThickness;
	InCanvas->AddElement(MoveTemp(E));
}

void FCanvasTileItem::Draw(FCanvas* InCanvas)
{
	FCanvas::FElement E;
	E.Kind = FCanvas::FElement::KindTile;
	E.A = Position;
	E.B = Size;
	E.Color = Color;
	InCanvas->AddElement(MoveTemp(E));
}

void FCanvasTextItem::Draw(FCanvas* InCanvas)
{
	FCanvas::FElement E;
	E.Kind = FCanvas::FElement::KindText;
	E.A = Position;
	E.Color = Color;
	E.Text = Text.ToString();
	E.FontSize = FontSize;
	E.bCentreX = bCentreX;
	E.bCentreY = bCentreY;
	// The outline flag is drawn as a single offset shadow copy.
	E.bShadow = bOutlined;
	E.ShadowColor = ShadowColor;
	InCanvas->AddElement(MoveTemp(E));
}
