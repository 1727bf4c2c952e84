// Customizes the whole details panel of objects of one class.
#pragma once

#include "CoreMinimal.h"

class IDetailLayoutBuilder;

class IDetailCustomization : public TSharedFromThis<IDetailCustomization>
{
public:
	virtual ~IDetailCustomization() = default;

	virtual void CustomizeDetails(IDetailLayoutBuilder& DetailBuilder) = 0;
};
