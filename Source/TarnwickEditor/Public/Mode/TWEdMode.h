// UTWEdMode: the plug-in's level-editor mode (EM_Tarnwick). Entering it registers the six tools of the palette
// "Collision", one UTWMeshAuthoringToolBuilder per ETWModeOperation, and gives a level viewport focus so the tools get
// its input. The engine finds the mode by reflection; its toolkit is FTWModeToolkit.
#pragma once

#include "CoreMinimal.h"
#include "Tools/UEdMode.h"
#include "TWEdMode.generated.h"

UCLASS()
class TARNWICKEDITOR_API UTWEdMode : public UEdMode
{
	GENERATED_BODY()

public:
	static const FEditorModeID ModeId;

	UTWEdMode();

	void Enter() override;
	void Exit() override;
	// "Collision" with the six tool commands; empty while the command set is not registered.
	TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> GetModeCommands() const override;
	void CreateToolkit() override;
	// Gives focus to the current level-editing viewport (else the first perspective level viewport) unless some
	// viewport of the mode manager already has it.
	virtual void FocusLevelViewport();
};
