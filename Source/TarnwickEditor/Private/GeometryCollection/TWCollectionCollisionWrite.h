// The collection collision write: puts generated shapes onto the pieces of a Geometry Collection in the layout the
// context editor reads back, and the attribute names of that layout.
//
// Per transform (Transform group): TWPieceId, the stable piece id (zero: none); TWGeneratedExternalCollision, the
// external-collision union this write last made; TWOriginalExternalCollision, what the transform had before.
// Per convex hull (Convex group): TWHullOwner, the piece id of the owning piece. A written piece's convex and
// cylinder shapes become convex hulls that it owns; its external collision becomes a union of, in order, the original
// object (when there was one), the hulls of the transform that other pieces own, its sphere and capsule shapes, its
// boxes (each a box about its own origin inside a transformed object that places it), and its own hulls.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWContextGenerationResult.h"

class FGeometryCollection;
class UGeometryCollection;

namespace TW
{
extern const FName PieceIdAttribute;
extern const FName HullOwnerAttribute;
extern const FName GeneratedExternalCollisionAttribute;
extern const FName OriginalExternalCollisionAttribute;

// Gives the collection a TWPieceId attribute and every transform whose id is zero a fresh GUID.
void EnsurePieceIds(FGeometryCollection& Collection);

// Writes each piece's shapes (in the frame of its transform) in place of the hulls the piece owns (with
// bReplaceAll, in place of every hull of the transform). Piece ids are created first. Game thread; records the
// collection for undo (Modify), invalidates it and marks it modified; saves nothing. False with a message for an invalid
// transform or shape.
bool WriteCollectionPieceCollision(UGeometryCollection* Asset, const TArray<FTWPieceCollisionUpdate>& Pieces, FString& OutError,
								   TArray<FString>& OutWarnings, bool bReplaceAll);
} // namespace TW
