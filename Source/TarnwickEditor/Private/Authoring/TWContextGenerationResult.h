// FTWContextGenerationResult: what one context generation produced, before anything is written: the new shape of each
// bone body of a character or the collision of each piece of a Geometry Collection. The bone body write and the
// collection collision write take its records.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Authoring/TWShape.h"
#include "Misc/Optional.h"

// The new collision of one bone's body.
struct FTWBoneBodyUpdate
{
	FName BoneName;
	TArray<FTWShape> Shapes;
	// The hull definition of each shape, same order.
	TArray<FTWHullDef> Hulls;
	// Fingerprint of the bone's region mesh; set for every generated body.
	TOptional<FTWMeshFingerprint> SourceFingerprint;
};

// The new collision of one rigid piece, in the frame of the piece's transform.
struct FTWPieceCollisionUpdate
{
	int32 TransformIndex = INDEX_NONE;
	TArray<FTWShape> Shapes;
};

struct FTWContextGenerationResult
{
	// Character: one entry per bone that received a new shape.
	TArray<FTWBoneBodyUpdate> Bodies;
	// Character: ids of unlocked automatic stored hulls whose bones no longer get a region.
	TArray<FGuid> RetiredHullIds;
	// Collection: one entry per piece that received collision, with its hull definition and mesh fingerprint at the
	// same index.
	TArray<FTWPieceCollisionUpdate> Pieces;
	TArray<FTWHullDef> PieceHulls;
	TArray<FTWMeshFingerprint> PieceFingerprints;
	// Empty on success; otherwise why nothing usable was produced.
	FString Error;
	TArray<FString> Warnings;
	// Cancelled: Error is the cancel text and every record array is empty.
	bool bCancelled = false;
};
