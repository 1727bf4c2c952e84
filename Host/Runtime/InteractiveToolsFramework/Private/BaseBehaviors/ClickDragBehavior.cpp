/*
 * Turns a mouse button press, drag and release into calls on a click-drag target. Initialize must
 * come first; WantsCapture then asks the target for a hit, and the later capture calls use Target
 * without checking it again.
 */
#include "BaseBehaviors/ClickDragBehavior.h"

void UClickDragInputBehavior::Initialize(IClickDragBehaviorTarget* InTarget)
{
	check(InTarget);
	Target = InTarget;
}

FInputCaptureRequest UClickDragInputBehavior::WantsCapture(const FInputDeviceState& Input)
{
	if (!Target || !IsPressed(Input) || (ModifierCheckFunc && !ModifierCheckFunc(Input)))
		return FInputCaptureRequest::Ignore();
	const FInputRayHit Hit = Target->CanBeginClickDragSequence(FInputDeviceRay(Input));
	return Hit.bHit ? FInputCaptureRequest::Begin(this, EInputCaptureSide::Any, Hit.HitDepth) : FInputCaptureRequest::Ignore();
}

FInputCaptureUpdate UClickDragInputBehavior::BeginCapture(const FInputDeviceState& Input, EInputCaptureSide Side)
{
	// Modifiers are updated before the press is reported, so the target already knows their state
	// when it handles the click.
	Modifiers.UpdateModifiers(Input, Target);
	Target->OnClickPress(FInputDeviceRay(Input));
	return FInputCaptureUpdate::Begin(this, Side);
}

FInputCaptureUpdate UClickDragInputBehavior::UpdateCapture(const FInputDeviceState& Input, const FInputCaptureData& /*Data*/)
{
	if (bUpdateModifiersDuringDrag)
		Modifiers.UpdateModifiers(Input, Target);
	// The releasing update sends OnClickRelease alone, with no final OnClickDrag for that
	// position.
	if (IsReleased(Input))
	{
		Target->OnClickRelease(FInputDeviceRay(Input));
		return FInputCaptureUpdate::End();
	}
	Target->OnClickDrag(FInputDeviceRay(Input));
	return FInputCaptureUpdate::Continue();
}

void UClickDragInputBehavior::ForceEndCapture(const FInputCaptureData& /*Data*/)
{
	Target->OnTerminateDragSequence();
}
