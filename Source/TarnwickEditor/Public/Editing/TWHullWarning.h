// The warnings a hull list row shows for one hull, as a set of flags, and how severe a set is. The Static Mesh
// editor and the level-editor mode's tool fill the set each by its own rules and texts.
#pragma once

#include "CoreMinimal.h"
#include "Misc/EnumClassFlags.h"

enum class ETWHullWarning : uint8
{
	None = 0,
	Stale = 1 << 0,			  // the paint did not carry over to the current source mesh
	Empty = 1 << 1,			  // neither painted triangles nor imported shapes
	OverVertexCap = 1 << 2,	  // a previewed convex element has more vertices than the hull's cap
	FitFailed = 1 << 3,		  // the last fit of the hull failed
	MirrorUnmatched = 1 << 4, // a mirror hull has source triangles without a mirrored counterpart
};
ENUM_CLASS_FLAGS(ETWHullWarning)

// How a row shows its warnings: no marker, a warning, or an error.
enum class ETWHullWarningSeverity : uint8
{
	None = 0,
	Warning = 1,
	Error = 2,
};

namespace TW
{
// Stale paint and failed fits are errors; every other warning is a warning.
inline bool IsHullWarningError(ETWHullWarning Warnings)
{
	return EnumHasAnyFlags(Warnings, ETWHullWarning::Stale | ETWHullWarning::FitFailed);
}

inline ETWHullWarningSeverity GetHullWarningSeverity(ETWHullWarning Warnings)
{
	return Warnings == ETWHullWarning::None ? ETWHullWarningSeverity::None
		   : IsHullWarningError(Warnings)	? ETWHullWarningSeverity::Error
											: ETWHullWarningSeverity::Warning;
}
} // namespace TW
