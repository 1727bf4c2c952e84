// The render attributes a dynamic mesh component's fast update paths rewrite in place.
#pragma once

#include "CoreMinimal.h"
#include "Misc/EnumClassFlags.h"

enum class EMeshRenderAttributeFlags : uint8
{
	None = 0,
	Positions = 1,
	VertexColors = 1 << 1,
	VertexNormals = 1 << 2,
	VertexUVs = 1 << 3,
	SecondaryIndexBuffers = 1 << 4,
	AllVertexAttribs = Positions | VertexColors | VertexNormals | VertexUVs
};
ENUM_CLASS_FLAGS(EMeshRenderAttributeFlags);
