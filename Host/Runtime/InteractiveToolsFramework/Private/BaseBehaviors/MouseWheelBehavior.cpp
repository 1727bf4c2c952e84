/*
 * Turns a mouse wheel event into one scroll call on the target. WantsCapture offers a capture only
 * when the wheel moved, the optional modifier check passes and the target reports a hit;
 * BeginCapture then delivers the scroll.
 */
#include "BaseBehaviors/MouseWheelBehavior.h"

void UMouseWheelInputBehavior::Initialize(IMouseWheelBehaviorTarget* InTarget)
{
	check(InTarget);
	Target = InTarget;
}

FInputCaptureRequest UMouseWheelInputBehavior::WantsCapture(const FInputDeviceState& Input)
{
	if (!Target || Input.Mouse.WheelDelta == 0.0f || (ModifierCheckFunc && !ModifierCheckFunc(Input)))
		return FInputCaptureRequest::Ignore();
	const FInputRayHit Hit = Target->ShouldRespondToMouseWheel(FInputDeviceRay(Input));
	return Hit.bHit ? FInputCaptureRequest::Begin(this, EInputCaptureSide::Any, Hit.HitDepth) : FInputCaptureRequest::Ignore();
}

FInputCaptureUpdate UMouseWheelInputBehavior::BeginCapture(const FInputDeviceState& Input, EInputCaptureSide /*Side*/)
{
	Modifiers.UpdateModifiers(Input, Target);
	const FInputDeviceRay Ray(Input);
	if (Input.Mouse.WheelDelta > 0.0f)
		Target->OnMouseWheelScrollUp(Ray);
	else
		Target->OnMouseWheelScrollDown(Ray);
	// Ending at once leaves no capture open, so the next mouse event starts a fresh round of
	// requests.
	return FInputCaptureUpdate::End();
}
