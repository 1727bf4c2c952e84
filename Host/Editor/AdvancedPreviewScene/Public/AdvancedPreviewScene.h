// FAdvancedPreviewScene: a preview scene with a floor under its content that the viewport can show or hide.
#pragma once

#include "PreviewScene.h"

class UStaticMesh;
class UStaticMeshComponent;

class ADVANCEDPREVIEWSCENE_API FAdvancedPreviewScene : public FPreviewScene
{
public:
	explicit FAdvancedPreviewScene(ConstructionValues CVS = ConstructionValues(), float InFloorOffset = 0.0f);
	~FAdvancedPreviewScene() override;

	// Adds the floor to the scene or takes it out; the change shows in the next frame the viewport renders.
	void SetFloorVisibility(const bool bVisible, const bool bDirect = false);
	bool GetFloorVisibility() const { return bFloorVisible; }
	// Height of the floor's top face below the scene's origin.
	void SetFloorOffset(const float InFloorOffset);
	float GetFloorOffset() const { return FloorOffset; }
	const UStaticMeshComponent* GetFloorMeshComponent() const { return FloorMeshComponent; }

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FAdvancedPreviewScene"); }

private:
	UStaticMesh* FloorMesh = nullptr;
	UStaticMeshComponent* FloorMeshComponent = nullptr;
	float FloorOffset = 0.0f;
	bool bFloorVisible = true;
};
