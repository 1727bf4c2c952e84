// UClickDragInputBehavior: press, drag and release of the button, begun when the target accepts the press
// (CanBeginClickDragSequence). The capture lasts until the release.
#pragma once

#include "CoreMinimal.h"
#include "BaseBehaviors/AnyButtonInputBehavior.h"
#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "BaseBehaviors/InputBehaviorModifierStates.h"
#include "Templates/Function.h"
#include "ClickDragBehavior.generated.h"

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UClickDragInputBehavior : public UAnyButtonInputBehavior
{
	GENERATED_BODY()

public:
	// Target must outlive the behaviour.
	virtual void Initialize(IClickDragBehaviorTarget* Target);

	FInputCaptureRequest WantsCapture(const FInputDeviceState& Input) override;
	FInputCaptureUpdate BeginCapture(const FInputDeviceState& Input, EInputCaptureSide Side) override;
	FInputCaptureUpdate UpdateCapture(const FInputDeviceState& Input, const FInputCaptureData& Data) override;
	void ForceEndCapture(const FInputCaptureData& Data) override;

	// When set, a drag begins only when it returns true for the press.
	TFunction<bool(const FInputDeviceState&)> ModifierCheckFunc;
	// Reported to the target at the press, and with every drag event when bUpdateModifiersDuringDrag is set.
	FInputBehaviorModifierStates Modifiers;
	bool bUpdateModifiersDuringDrag = false;

protected:
	IClickDragBehaviorTarget* Target = nullptr;
};
