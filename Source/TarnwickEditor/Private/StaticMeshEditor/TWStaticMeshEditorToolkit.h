// The toolkit of the Static Mesh collision editor, registered as open while its editor window is up.
#pragma once

#include "CoreMinimal.h"
#include "Toolkits/TWRegisteredToolkit.h"

class FTWStaticMeshEditorToolkit : public TTWRegisteredToolkit<FTWStaticMeshEditorToolkit>
{
public:
	explicit FTWStaticMeshEditorToolkit(UAssetEditor* InOwningAssetEditor);

	virtual FName GetToolkitFName() const override;
	virtual FText GetBaseToolkitName() const override;
};
