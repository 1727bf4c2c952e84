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
	// Opens the plug-in's editor for a Static Mesh (focuses it when open); true when an editor is open for it
	// afterwards. Refusals are logged to LogTarnwickScripting.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool OpenTarnwickEditor(UObject* Asset);

	// Closes the plug-in's editor of the asset as its close button does; true when none is open afterwards.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool CloseTarnwickEditor(UObject* Asset);

	// Writes a PNG of the editor's window (bWholeWindow) or of its tab content; without an asset, of the active
	// window. The name gets ".png" when it has no extension and is taken relative to the base directory; its folder
	// is created. True when the file was written.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool TakeEditorScreenshot(UObject* Asset, const FString& Filename, bool bWholeWindow = true);

	// False when this process does not render windows (a commandlet without commandlet rendering, a dedicated
	// server, or -nullrhi), unless -RenderOffScreen is on the command line: closing an editor window there is a
	// fatal engine error, so callers leave editors open.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor")
	static bool CanCloseEditorWindows();

	// Activates or deactivates the Tarnwick mode in the level editor; true when its state equals bActive afterwards.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool SetTarnwickModeActive(bool bActive);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool IsTarnwickModeActive();

	// Starts a tool of the active mode by display name or identifier (Paint or TWPaint, ...); true when the start was
	// accepted. The tool runs from the tools context's next tick.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool StartModeTool(const FString& ToolName);

	// The display name of the mode's active tool, or empty.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static FString GetActiveModeTool();
};
