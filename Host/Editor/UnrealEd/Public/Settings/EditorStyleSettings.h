// UEditorStyleSettings: the editor's appearance settings that editor code reads from the class default object.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EditorStyleSettings.generated.h"

UCLASS()
class UNREALED_API UEditorStyleSettings : public UObject
{
	GENERATED_BODY()

public:
	// The colour of selected objects in the level and asset viewports (linear).
	UPROPERTY(EditAnywhere, Category = "Colors")
	FLinearColor SelectionColor = FLinearColor(0.828f, 0.364f, 0.003f, 1.0f);
};
