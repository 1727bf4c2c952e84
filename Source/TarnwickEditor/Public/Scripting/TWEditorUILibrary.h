// Script functions that open, close and drive the plug-in's editors and its level-editor mode.
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"

#include "TWEditorUILibrary.generated.h"

UCLASS()
class TARNWICKEDITOR_API UTWEditorUILibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// False when this process does not render windows (a commandlet without commandlet rendering, a dedicated
	// server, or -nullrhi), unless -RenderOffScreen is on the command line: closing an editor window there is a
	// fatal engine error, so callers leave editors open.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor")
	static bool CanCloseEditorWindows();
};
