// The copy of a hull that Duplicate appends to a hull list, shared by the Static Mesh editor and the level-editor
// mode's tool. The two keep different mirror fields on the copy, so the rule is a parameter.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"

// What a copy keeps of its source's mirror fields. The link (MirrorOf) is always cleared.
enum class ETWHullCopyMirror : uint8
{
	// MirrorAxis becomes None and MirrorUnmatchedCount 0 (the Static Mesh editor).
	ClearAxis,
	// MirrorAxis and MirrorUnmatchedCount stay as in the source (the mode's tool).
	KeepAxis,
};

namespace TW
{
// Source with a new id, the given name and colour, unlocked and linked to no hull; every other field is copied.
// Imported shapes take the copy's id, and also its name with bRenameShapes.
[[nodiscard]] FTWHullDef MakeHullCopy(const FTWHullDef& Source, FName Name, const FLinearColor& Color, ETWHullCopyMirror Mirror,
									  bool bRenameShapes);
} // namespace TW
