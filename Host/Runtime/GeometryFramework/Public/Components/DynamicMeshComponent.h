// UDynamicMeshComponent: a primitive component that shows an FDynamicMesh3 it owns. Its scene proxy draws the mesh's
// triangles with material slot 0, each corner coloured by the primary colour overlay when the mesh has one (white
// where a triangle has no colour elements). Replacing the mesh marks the render state dirty; collision is updated
// with it unless deferred. Game thread only.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMeshComponent.generated.h"

UCLASS()
class GEOMETRYFRAMEWORK_API UDynamicMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	const UE::Geometry::FDynamicMesh3* GetMesh() const { return &Mesh; }
	// Takes the mesh over; an empty mesh clears what the component shows.
	void SetMesh(UE::Geometry::FDynamicMesh3&& MoveMesh);
	// Tells the component its mesh changed in place.
	void NotifyMeshUpdated();

	// With bEnabled, mesh changes leave the collision as it is until deferral ends; bImmediateUpdate then brings it up
	// to date at once (when collision is out of date).
	void SetDeferredCollisionUpdatesEnabled(bool bEnabled, bool bImmediateUpdate = true);
	bool IsDeferredCollisionUpdatesEnabled() const { return bDeferCollisionUpdates; }
	// Number of collision rebuilds the mesh changes caused.
	int32 GetCollisionUpdateCount() const { return CollisionUpdateCount; }

	FPrimitiveSceneProxy* CreateSceneProxy() override;

private:
	void OnMeshChanged();

	UE::Geometry::FDynamicMesh3 Mesh;
	bool bDeferCollisionUpdates = false;
	bool bCollisionOutOfDate = false;
	int32 CollisionUpdateCount = 0;
};
