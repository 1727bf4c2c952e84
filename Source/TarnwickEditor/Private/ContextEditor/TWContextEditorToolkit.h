// The toolkit of the skeletal and fracture context editor, registered as open while its editor window is up.
#pragma once

#include "CoreMinimal.h"
#include "Toolkits/TWRegisteredToolkit.h"

class FTWContextEditorToolkit : public TTWRegisteredToolkit<FTWContextEditorToolkit>
{
public:
	explicit FTWContextEditorToolkit(UAssetEditor* InOwningAssetEditor);

	virtual FName GetToolkitFName() const override;
	virtual FText GetBaseToolkitName() const override;
};
