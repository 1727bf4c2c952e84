/*
 * Turns a line of text into flat triangles. BuildTextOutlineMesh has the font cache shape the
 * text, then loads one glyph outline at a time and lets FreeType replay it through the four
 * contour callbacks, which collect flattened contours in pixels. TessellateGlyph appends those
 * points to the mesh and feeds them to GLU, whose callbacks gather triangle corners as indices
 * into the same point array. Points stay in pixels until the last glyph is done and are then
 * divided by the line height once.
 */
#include "Rendering/TextOutlineMesh.h"

#include "Fonts/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <GL/glu.h>

#include <array>
#include <vector>

namespace
{
// [pt] Size the glyphs are shaped at; the mesh is scaled to line-height units afterwards, so only the flattening of
// curves depends on it.
constexpr float ShapingPointSize = 48.0f;
// Straight segments per quadratic or cubic curve of an outline.
constexpr int32 CurveSegments = 6;

// The closed contours of one glyph [px], Y up from the baseline.
struct FGlyphContours
{
	std::vector<std::vector<FVector2f>> Contours;
	// End of the last segment [px]. FreeType passes only control and end points, so the curve
	// callbacks start from here and must leave their own end point for the next callback.
	FVector2f Pen = FVector2f::ZeroVector;
	// Pixels per font unit, to be set before decomposing. With PixelSize 64 and 2048 units per em
	// it is 0.03125, so 1024 units become 32 px.
	float Scale = 1.0f;

	FVector2f ToPixels(const FT_Vector* Point) const { return FVector2f(float(Point->x), float(Point->y)) * Scale; }
	void Add(const FVector2f& Point)
	{
		if (!Contours.empty())
			Contours.back().push_back(Point);
	}
};

int MoveTo(const FT_Vector* To, void* User)
{
	FGlyphContours& Glyph = *static_cast<FGlyphContours*>(User);
	Glyph.Contours.emplace_back();
	Glyph.Pen = Glyph.ToPixels(To);
	Glyph.Add(Glyph.Pen);
	return 0;
}

int LineTo(const FT_Vector* To, void* User)
{
	FGlyphContours& Glyph = *static_cast<FGlyphContours*>(User);
	Glyph.Pen = Glyph.ToPixels(To);
	Glyph.Add(Glyph.Pen);
	return 0;
}

int ConicTo(const FT_Vector* Control, const FT_Vector* To, void* User)
{
	FGlyphContours& Glyph = *static_cast<FGlyphContours*>(User);
	const FVector2f P0 = Glyph.Pen, P1 = Glyph.ToPixels(Control), P2 = Glyph.ToPixels(To);
	// Step starts at 1 because the previous callback already added P0, and the last step has T =
	// 1, which lands on P2. At Step 3, T is 0.5 and the weights are 0.25, 0.5 and 0.25.
	for (int32 Step = 1; Step <= CurveSegments; ++Step)
	{
		const float T = float(Step) / float(CurveSegments), U = 1.0f - T;
		Glyph.Add(P0 * (U * U) + P1 * (2.0f * U * T) + P2 * (T * T));
	}
	Glyph.Pen = P2;
	return 0;
}

int CubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To, void* User)
{
	FGlyphContours& Glyph = *static_cast<FGlyphContours*>(User);
	const FVector2f P0 = Glyph.Pen, P1 = Glyph.ToPixels(Control1), P2 = Glyph.ToPixels(Control2), P3 = Glyph.ToPixels(To);
	for (int32 Step = 1; Step <= CurveSegments; ++Step)
	{
		const float T = float(Step) / float(CurveSegments), U = 1.0f - T;
		Glyph.Add(P0 * (U * U * U) + P1 * (3.0f * U * U * T) + P2 * (3.0f * U * T * T) + P3 * (T * T * T));
	}
	Glyph.Pen = P3;
	return 0;
}

// What the tessellator's callbacks fill: the mesh's points (the tessellator adds some where outlines cross) and the
// corners of the triangles it emits.
struct FTessellation
{
	TW::FTextOutlineMesh* Mesh = nullptr;
	std::vector<uint32> Corners;
	bool bFailed = false;
};

void GLAPIENTRY OnVertex(void* VertexData, void* User)
{
	// The pointer is not an address but the point's index in Mesh.Points, as given to
	// gluTessVertex or returned by OnCombine.
	static_cast<FTessellation*>(User)->Corners.push_back(uint32(reinterpret_cast<uintptr_t>(VertexData)));
}

// The new point takes the next free index, so the glyph's own points must already be in the mesh
// when tessellation starts. Coords already include the glyph's offset.
void GLAPIENTRY OnCombine(GLdouble Coords[3], void* [4], GLfloat[4], void** OutData, void* User)
{
	FTessellation& Tessellation = *static_cast<FTessellation*>(User);
	*OutData = reinterpret_cast<void*>(uintptr_t(Tessellation.Mesh->Points.Num()));
	Tessellation.Mesh->Points.Add(FVector2f(float(Coords[0]), float(Coords[1])));
}

// Registering an edge-flag callback makes the tessellator emit separate triangles only (no fans or strips).
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnError(GLenum, void* User)
{
	static_cast<FTessellation*>(User)->bFailed = true;
}

// Fills the glyph's contours into Mesh; a glyph the tessellator rejects adds no triangles.
void TessellateGlyph(GLUtesselator* Tessellator, const FGlyphContours& Glyph, const FVector2f& Offset, TW::FTextOutlineMesh& Mesh)
{
	const int32 FirstPoint = Mesh.Points.Num();
	// Filled completely before the address of its first element goes to GLU, since growing the
	// vector would move the elements.
	std::vector<std::array<GLdouble, 3>> Coords;
	for (const std::vector<FVector2f>& Contour : Glyph.Contours)
		for (const FVector2f& Point : Contour)
		{
			Mesh.Points.Add(Point + Offset);
			Coords.push_back({GLdouble(Point.X + Offset.X), GLdouble(Point.Y + Offset.Y), 0.0});
		}
	FTessellation Tessellation;
	Tessellation.Mesh = &Mesh;
	gluTessBeginPolygon(Tessellator, &Tessellation);
	size_t Next = 0;
	for (const std::vector<FVector2f>& Contour : Glyph.Contours)
	{
		gluTessBeginContour(Tessellator);
		for (size_t Index = 0; Index < Contour.size(); ++Index, ++Next)
			gluTessVertex(Tessellator, Coords[Next].data(), reinterpret_cast<void*>(uintptr_t(FirstPoint + int32(Next))));
		gluTessEndContour(Tessellator);
	}
	gluTessEndPolygon(Tessellator);
	if (Tessellation.bFailed)
		return;
	for (size_t Corner = 0; Corner + 2 < Tessellation.Corners.size(); Corner += 3)
	{
		uint32 A = Tessellation.Corners[Corner], B = Tessellation.Corners[Corner + 1], C = Tessellation.Corners[Corner + 2];
		const FVector2f AB = Mesh.Points[B] - Mesh.Points[A], AC = Mesh.Points[C] - Mesh.Points[A];
		const float Cross = AB.X * AC.Y - AB.Y * AC.X;
		if (Cross == 0.0f)
			continue;
		// Negative means clockwise. For A (0,0), B (0,1), C (1,0) Cross is 0 * 0 - 1 * 1 = -1, and
		// the swap gives A, C, B, which is counter-clockwise.
		if (Cross < 0.0f)
			Swap(B, C);
		Mesh.Indices.Append({A, B, C});
	}
}
} // namespace

TW::FTextOutlineMesh TW::BuildTextOutlineMesh(const FString& Text)
{
	FTextOutlineMesh Mesh;
	const TSharedRef<const FShapedGlyphSequence> Shaped =
		FSlateFontCache::Get().ShapeText(Text, FSlateFontInfo(TEXT("Roboto"), ShapingPointSize, TEXT("Regular")));
	const FT_Face Face = static_cast<FT_Face>(Shaped->FontFace);
	const float LineHeight = Shaped->GetLineHeight();
	if (!Face || LineHeight <= 0.0f || Shaped->Glyphs.Num() == 0)
		return Mesh;
	GLUtesselator* Tessellator = gluNewTess();
	if (!Tessellator)
		return Mesh;
	gluTessCallback(Tessellator, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
	gluTessCallback(Tessellator, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
	gluTessCallback(Tessellator, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
	gluTessCallback(Tessellator, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
	// Overlapping contours of the same direction stay filled, while an inner contour running the
	// opposite way, as in an O, brings the winding to 0 and leaves a hole.
	gluTessProperty(Tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
	gluTessNormal(Tessellator, 0.0, 0.0, 1.0);
	FT_Outline_Funcs Funcs = {};
	Funcs.move_to = &MoveTo;
	Funcs.line_to = &LineTo;
	Funcs.conic_to = &ConicTo;
	Funcs.cubic_to = &CubicTo;
	const float UnitsPerEm = Face->units_per_EM > 0 ? float(Face->units_per_EM) : 2048.0f;
	for (const FShapedGlyphEntry& Entry : Shaped->Glyphs)
	{
		// Unscaled loading gives font units, which Glyph.Scale turns into pixels. A glyph that
		// fails here or has no outline is skipped without shifting the others, whose positions
		// come from shaping.
		if (FT_Load_Glyph(Face, Entry.GlyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
			Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
			continue;
		FGlyphContours Glyph;
		Glyph.Scale = Shaped->PixelSize / UnitsPerEm;
		if (FT_Outline_Decompose(&Face->glyph->outline, &Funcs, &Glyph) != 0)
			continue;
		// Shaped offsets run down the screen; the mesh's Y runs up from the line's bottom.
		TessellateGlyph(Tessellator, Glyph, FVector2f(Entry.X, Shaped->Descent - Entry.Y), Mesh);
	}
	gluDeleteTess(Tessellator);
	// With Descent 12 and a line height of 60, a baseline point of a glyph with Entry.Y 0 goes
	// from Y 12 to 0.2.
	for (FVector2f& Point : Mesh.Points)
		Point /= LineHeight;
	Mesh.Width = Shaped->Width / LineHeight;
	return Mesh;
}
