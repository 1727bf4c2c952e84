// FTWBrushSettings: the settings of one brush stamp, as the three editors' property holders give them (the Static Mesh
// editor's and the context editor's UTWHullDetails, the mode tool's UTWModeBrushProperties). Reflected, so one
// function reads every field from any holder by the holder's own property names.
#pragma once

#include "CoreMinimal.h"
#include "Editor/TWSelectionInteraction.h"
#include "TWBrushSettings.generated.h"

/** The settings of one brush stamp. */
USTRUCT()
struct TARNWICKEDITOR_API FTWBrushSettings
{
	GENERATED_BODY()

	UPROPERTY()
	ETWSelectionInteraction Interaction = ETWSelectionInteraction::Brush;

	/** In mesh space. A holder may name it BrushRadius. */
	UPROPERTY(meta = (Units = "cm", HolderName = "BrushRadius"))
	double Radius = 10.0;

	/** Share of the radius over which the stamp fades out; 0 paints every candidate at full strength. */
	UPROPERTY(meta = (ClampMin = "0", ClampMax = "1"))
	double Falloff = 0.5;

	/** Of the Connected interaction and of Ctrl floods. */
	UPROPERTY(meta = (Units = "Degrees"))
	double FloodAngle = 45.0;

	/** Brush only: keep the candidates connected to the triangle under the cursor. */
	UPROPERTY()
	bool bConnectedOnly = true;

	UPROPERTY()
	bool bFrontFacesOnly = true;

	/** Stamp again mirrored across the mesh's x = 0 plane. */
	UPROPERTY()
	bool bMirrorX = false;

	UPROPERTY()
	bool bMirrorY = false;

	UPROPERTY()
	bool bMirrorZ = false;
};

namespace TW
{
// The brush settings of Holder: each field takes the value of Holder's reflected property of the same name and C++
// type, or of the name in the field's HolderName metadata; a field Holder has no such property for keeps its
// default, and a null Holder gives the defaults.
TARNWICKEDITOR_API FTWBrushSettings ReadBrushSettings(const UObject* Holder);

// The settings of a context-editor region stroke read from Holder: its Radius, FloodAngle and Front Faces Only, with
// the region stroke's own rule for the rest: a brush (whatever the interaction) at full strength (no falloff), without
// Connected Only and without mirrored stamps.
TARNWICKEDITOR_API FTWBrushSettings ReadRegionBrushSettings(const UObject* Holder);
} // namespace TW
