// IPropertyUtilities: what customizations may ask of the details panel that shows them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class PROPERTYEDITOR_API IPropertyUtilities
{
public:
	virtual ~IPropertyUtilities() = default;
	// Rebuilds the panel's rows now. Not from inside a widget event of the panel: use RequestRefresh there.
	virtual void ForceRefresh() = 0;
	// Rebuilds the panel's rows on its next tick.
	virtual void RequestRefresh() = 0;
	virtual const TArray<TWeakObjectPtr<UObject>>& GetSelectedObjects() const = 0;
};
