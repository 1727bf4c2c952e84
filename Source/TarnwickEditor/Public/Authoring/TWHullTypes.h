// The small enumerations shared by hull definitions, shapes and decomposition settings. Each is stored in one byte.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWHullTypes.generated.h"

// What a hull or a shape becomes.
UENUM(BlueprintType)
enum class ETWHullType : uint8
{
	Convex = 0,
	Box = 1,
	Sphere = 2,
	Capsule = 3,
	// A convex with FTWFitSettings::CylinderSides sides.
	Cylinder = 4,
	// Automatic convex decomposition through a backend of the generation pipeline; single-shape fitters refuse it.
	AutoDecompose = 5,
};

// Reflection plane of a linked mirror hull. Serialized so a reopened asset never has to guess it.
UENUM()
enum class ETWMirrorAxis : uint8
{
	None = 0,
	X = 1,
	Y = 2,
	Z = 3,
};

// Named starting points for FTWDecompositionSettings (TW::MakePresetDecompositionSettings builds them).
UENUM(BlueprintType)
enum class ETWQualityPreset : uint8
{
	Draft = 0,
	Balanced = 1,
	Precise = 2,
	Turbo = 3,
};
