/*
 * Reports a click when the button is released, not when it is pressed. WantsCapture hit-tests the
 * press, BeginCapture keeps the capture open, and UpdateCapture waits through later events for the
 * release.
 */
#include "BaseBehaviors/SingleClickBehavior.h"

void USingleClickInputBehavior::Initialize(IClickBehaviorTarget* InTarget)
{
	check(InTarget);
	Target = InTarget;
}

FInputCaptureRequest USingleClickInputBehavior::WantsCapture(const FInputDeviceState& Input)
{
	// The modifier check applies to the press alone; letting go of the key before the release does
	// not cancel the click.
	if (!Target || !IsPressed(Input) || (ModifierCheckFunc && !ModifierCheckFunc(Input)))
		return FInputCaptureRequest::Ignore();
	const FInputRayHit Hit = Target->IsHitByClick(FInputDeviceRay(Input));
	return Hit.bHit ? FInputCaptureRequest::Begin(this, EInputCaptureSide::Any, Hit.HitDepth) : FInputCaptureRequest::Ignore();
}

FInputCaptureUpdate USingleClickInputBehavior::BeginCapture(const FInputDeviceState& Input, EInputCaptureSide Side)
{
	Modifiers.UpdateModifiers(Input, Target);
	return FInputCaptureUpdate::Begin(this, Side);
}

FInputCaptureUpdate USingleClickInputBehavior::UpdateCapture(const FInputDeviceState& Input, const FInputCaptureData& /*Data*/)
{
	if (!IsReleased(Input))
		return FInputCaptureUpdate::Continue();
	const FInputDeviceRay Ray(Input);
	// With HitTestOnRelease set, a release that misses the target ends the capture without a
	// click; otherwise it counts wherever it lands.
	if (!HitTestOnRelease || Target->IsHitByClick(Ray).bHit)
		Target->OnClicked(Ray);
	return FInputCaptureUpdate::End();
}

// A click cut short is no click: the target hears nothing.
void USingleClickInputBehavior::ForceEndCapture(const FInputCaptureData& /*Data*/) {}
