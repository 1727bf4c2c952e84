// UMouseHoverBehavior: the mouse moving over the target with no button held. The hover begins when the target is
// hit (BeginHoverSequenceHitTest) and lasts until the target answers false, another behaviour takes over or a
// button is pressed.
#pragma once

#include "CoreMinimal.h"
#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "BaseBehaviors/InputBehaviorModifierStates.h"
#include "InputBehavior.h"
#include "MouseHoverBehavior.generated.h"

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UMouseHoverBehavior : public UInputBehavior
{
	GENERATED_BODY()

public:
	// Target must outlive the behaviour.
	virtual void Initialize(IHoverBehaviorTarget* Target);

	EInputDevices GetSupportedDevices() override { return EInputDevices::Mouse; }
	bool WantsHoverEvents() override { return true; }
	FInputCaptureRequest WantsHoverCapture(const FInputDeviceState& Input) override;
	FInputCaptureUpdate BeginHoverCapture(const FInputDeviceState& Input, EInputCaptureSide Side) override;
	FInputCaptureUpdate UpdateHoverCapture(const FInputDeviceState& Input) override;
	void EndHoverCapture() override;

	// Reported to the target with every hover event.
	FInputBehaviorModifierStates Modifiers;

protected:
	IHoverBehaviorTarget* Target = nullptr;
};
