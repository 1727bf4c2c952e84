// USingleClickInputBehavior: a click (press and release of the button) on a target that the press hit. The
// release clicks only when the target is still hit there, unless HitTestOnRelease is off.
#pragma once

#include "CoreMinimal.h"
#include "BaseBehaviors/AnyButtonInputBehavior.h"
#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "BaseBehaviors/InputBehaviorModifierStates.h"
#include "Templates/Function.h"
#include "SingleClickBehavior.generated.h"

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API USingleClickInputBehavior : public UAnyButtonInputBehavior
{
	GENERATED_BODY()

public:
	// Target must outlive the behaviour.
	virtual void Initialize(IClickBehaviorTarget* Target);

	FInputCaptureRequest WantsCapture(const FInputDeviceState& Input) override;
	FInputCaptureUpdate BeginCapture(const FInputDeviceState& Input, EInputCaptureSide Side) override;
	FInputCaptureUpdate UpdateCapture(const FInputDeviceState& Input, const FInputCaptureData& Data) override;
	void ForceEndCapture(const FInputCaptureData& Data) override;

	// When set, a press is considered only when it returns true.
	TFunction<bool(const FInputDeviceState&)> ModifierCheckFunc;
	// Reported to the target at the press.
	FInputBehaviorModifierStates Modifiers;
	bool HitTestOnRelease = true;

protected:
	IClickBehaviorTarget* Target = nullptr;
};
