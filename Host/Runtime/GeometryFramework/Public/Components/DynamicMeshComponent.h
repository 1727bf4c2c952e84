// UDynamicMeshComponent: a primitive component that shows an FDynamicMesh3 it owns. Its scene proxy draws the mesh's
// triangles with material slot 0, each corner coloured by the primary colour overlay when the mesh has one (white
// where a triangle has no colour elements). Replacing the mesh marks the render state dirty; collision is updated
// with it unless deferred. The vertex data the proxies draw is made once per mesh and shared by them, so the fast
// update path rewrites the corners of given triangles in place. Game thread only.
#pragma once

#include "Components/BaseDynamicMeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMeshComponent.generated.h"

UCLASS()
class GEOMETRYFRAMEWORK_API UDynamicMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	const UE::Geometry::FDynamicMesh3* GetMesh() const { return &Mesh; }
	// The mesh to edit in place; tell the component what changed (NotifyMeshUpdated or a fast update) afterwards.
	UE::Geometry::FDynamicMesh3* GetMesh() { return &Mesh; }
	// Takes the mesh over; an empty mesh clears what the component shows.
	void SetMesh(UE::Geometry::FDynamicMesh3&& MoveMesh);
	// Tells the component its mesh changed in place.
	void NotifyMeshUpdated();
	// Tells the component that the positions and/or colours (UpdatedAttributes) of these triangles' corners changed in
	// place, with the triangles themselves as they were: the drawn vertex data of just those corners is rewritten.
	// Other attributes, and a mesh whose triangles changed, take the full update. Proxies keep the bounds they were
	// made with.
	void FastNotifyTriangleVerticesUpdated(const TArray<int32>& Triangles, EMeshRenderAttributeFlags UpdatedAttributes);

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
	// What the proxies draw, made from Mesh on demand; null after a full change.
	TSharedPtr<struct FDynamicMeshRenderData> RenderData;
	bool bDeferCollisionUpdates = false;
	bool bCollisionOutOfDate = false;
	int32 CollisionUpdateCount = 0;
};
