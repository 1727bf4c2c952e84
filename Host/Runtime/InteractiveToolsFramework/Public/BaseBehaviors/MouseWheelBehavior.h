// UMouseWheelInputBehavior: one call to the target per wheel event, up or down by the sign of the wheel delta. It
// never keeps the capture.
#pragma once

#include "CoreMinimal.h"
#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "BaseBehaviors/InputBehaviorModifierStates.h"
#include "InputBehavior.h"
#include "Templates/Function.h"
#include "MouseWheelBehavior.generated.h"

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UMouseWheelInputBehavior : public UInputBehavior
{
	GENERATED_BODY()

public:
	// Target must outlive the behaviour.
	virtual void Initialize(IMouseWheelBehaviorTarget* Target);

	EInputDevices GetSupportedDevices() override { return EInputDevices::Mouse; }
	FInputCaptureRequest WantsCapture(const FInputDeviceState& Input) override;
	FInputCaptureUpdate BeginCapture(const FInputDeviceState& Input, EInputCaptureSide Side) override;

	// When set, a wheel event is considered only when it returns true.
	TFunction<bool(const FInputDeviceState&)> ModifierCheckFunc;
	// Reported to the target before each notch.
	FInputBehaviorModifierStates Modifiers;

protected:
	IMouseWheelBehaviorTarget* Target = nullptr;
};
