// ATextRenderActor: an actor whose root is a text render component.
#pragma once

#include "Components/TextRenderComponent.h"
#include "GameFramework/Actor.h"
#include "TextRenderActor.generated.h"

UCLASS()
class ENGINE_API ATextRenderActor : public AActor
{
	GENERATED_BODY()

public:
	ATextRenderActor();
	UTextRenderComponent* GetTextRender() const { return TextRender; }

private:
	UPROPERTY(VisibleAnywhere, Category = "TextRenderActor")
	TObjectPtr<UTextRenderComponent> TextRender;
};
