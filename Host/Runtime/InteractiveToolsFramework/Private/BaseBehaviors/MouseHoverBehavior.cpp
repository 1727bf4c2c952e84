/*
 * Forwards mouse hovering to a target, from hit test through begin and updates to end. Initialize
 * must come first, because only WantsHoverCapture checks for a missing target.
 */
#include "BaseBehaviors/MouseHoverBehavior.h"

void UMouseHoverBehavior::Initialize(IHoverBehaviorTarget* InTarget)
{
	check(InTarget);
	Target = InTarget;
}

FInputCaptureRequest UMouseHoverBehavior::WantsHoverCapture(const FInputDeviceState& Input)
{
	if (!Target)
		return FInputCaptureRequest::Ignore();
	const FInputRayHit Hit = Target->BeginHoverSequenceHitTest(FInputDeviceRay(Input));
	// The hit depth goes with the request; a miss leaves the hover to others.
	return Hit.bHit ? FInputCaptureRequest::Begin(this, EInputCaptureSide::Any, Hit.HitDepth) : FInputCaptureRequest::Ignore();
}

FInputCaptureUpdate UMouseHoverBehavior::BeginHoverCapture(const FInputDeviceState& Input, EInputCaptureSide Side)
{
	Modifiers.UpdateModifiers(Input, Target);
	Target->OnBeginHover(FInputDeviceRay(Input));
	return FInputCaptureUpdate::Begin(this, Side);
}

FInputCaptureUpdate UMouseHoverBehavior::UpdateHoverCapture(const FInputDeviceState& Input)
{
	Modifiers.UpdateModifiers(Input, Target);
	// The target decides how long hovering lasts: returning false from OnUpdateHover ends the
	// capture.
	return Target->OnUpdateHover(FInputDeviceRay(Input)) ? FInputCaptureUpdate::Continue() : FInputCaptureUpdate::End();
}

void UMouseHoverBehavior::EndHoverCapture()
{
	Target->OnEndHover();
}
