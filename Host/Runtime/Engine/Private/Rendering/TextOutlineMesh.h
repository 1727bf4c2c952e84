// The triangles of a line of text: shaped by the Slate font cache (HarfBuzz), glyph outlines read with FreeType,
// their curves flattened and the outlines filled by GLU's tessellator with the non-zero rule of TrueType fonts.
#pragma once

#include "CoreMinimal.h"
#include "MeshBatch.h"

namespace TW
{
struct FTextOutlineMesh
{
	// Points in the text's plane [line-height units]: X along the line from its start, Y up from the line's bottom
	// (the descent below the baseline).
	TArray<FVector2f> Points;
	// Three per triangle, counter-clockwise in that plane.
	TArray<uint32> Indices;
	// Length of the line [line-height units].
	float Width = 0.0f;
};

// Empty when the text is empty or no font could be loaded.
FTextOutlineMesh BuildTextOutlineMesh(const FString& Text);
} // namespace TW
