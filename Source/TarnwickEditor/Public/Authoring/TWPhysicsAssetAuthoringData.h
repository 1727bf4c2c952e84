// UTWPhysicsAssetAuthoringData: the authoring data of a Skeletal Mesh's collision, kept on its Physics Asset. It has the
// hulls, schema rules and upgrade of UTWAuthoringData, plus the source mesh and which hull produced which body element.
// Created, attached and filled by the skeletal generation and the context editor.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullTypes.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Containers/Map.h"
#include "Engine/SkeletalMesh.h"
#include "Misc/Guid.h"
#include "UObject/SoftObjectPtr.h"
#include "TWPhysicsAssetAuthoringData.generated.h"

// One collision element of a bone's body and the hull that produced it.
USTRUCT()
struct TARNWICKEDITOR_API FTWBoneElementLink
{
	GENERATED_BODY()

	// Bone whose body holds the element.
	UPROPERTY()
	FName BoneName;

	// Producing hull.
	UPROPERTY()
	FGuid HullId;

	// Name of the element in the body's collision.
	UPROPERTY()
	FName ElementName;

	// Kind of the element.
	UPROPERTY()
	ETWHullType Type = ETWHullType::Convex;
};

// Definitions and ownership metadata live on the Physics Asset, and are stripped when cooking.
UCLASS(EditInlineNew, DefaultToInstanced)
class TARNWICKEDITOR_API UTWPhysicsAssetAuthoringData : public UTWAuthoringData
{
	GENERATED_BODY()

public:
#if WITH_EDITORONLY_DATA
	// The Skeletal Mesh whose triangles the hulls refer to.
	UPROPERTY()
	TSoftObjectPtr<USkeletalMesh> SourceMesh;

	// Which hull produced which element of which bone's body.
	UPROPERTY()
	TArray<FTWBoneElementLink> BoneLinks;

	// Source fingerprints, one per bone name.
	UPROPERTY()
	TMap<FName, FTWMeshFingerprint> SourceFingerprints;
#endif

	// The stored text this object was last read from or written as; an unchanged text is not read again.
	FString StoredJson;
};
