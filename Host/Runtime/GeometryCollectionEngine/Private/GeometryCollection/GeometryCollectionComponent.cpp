#include "GeometryCollection/GeometryCollectionComponent.h"

void UGeometryCollectionComponent::SetRestCollection(const UGeometryCollection* RestCollectionIn, bool bApplyAssetDefaults)
{
	(void)bApplyAssetDefaults;
	if (RestCollection.Get() == RestCollectionIn)
		return;
	// The component never changes the asset; the property is non-const only because reflected pointers are.
	RestCollection = const_cast<UGeometryCollection*>(RestCollectionIn);
	MarkRenderStateDirty();
	RecreatePhysicsState();
}
