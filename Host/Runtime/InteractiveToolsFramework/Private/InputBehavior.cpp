/*
 * Holds the default answers of a behaviour and the ordering of capture requests. A behaviour that
 * overrides nothing asks for no capture, so subclasses override only the steps they use.
 */
#include "InputBehavior.h"

FInputCaptureRequest FInputCaptureRequest::Begin(UInputBehavior* InSource, EInputCaptureSide InSide, double InHitDepth)
{
	FInputCaptureRequest Request;
	Request.Type = EInputCaptureRequestType::Begin;
	Request.Source = InSource;
	Request.Side = InSide;
	Request.HitDepth = InHitDepth;
	return Request;
}

// Puts the request to serve first at the front. Priority decides and hit depth only breaks a tie:
// with equal priorities depth 10 comes before depth 50, with unequal ones the depths are not read.
// Both sources must be non-null.
bool operator<(const FInputCaptureRequest& A, const FInputCaptureRequest& B)
{
	const FInputCapturePriority PriorityA = A.Source->GetPriority();
	const FInputCapturePriority PriorityB = B.Source->GetPriority();
	if (PriorityA == PriorityB)
		return A.HitDepth < B.HitDepth;
	return PriorityA < PriorityB;
}

FInputCaptureRequest UInputBehavior::WantsCapture(const FInputDeviceState& /*Input*/)
{
	return FInputCaptureRequest::Ignore();
}

FInputCaptureUpdate UInputBehavior::BeginCapture(const FInputDeviceState& /*Input*/, EInputCaptureSide /*Side*/)
{
	return FInputCaptureUpdate::Ignore();
}

FInputCaptureUpdate UInputBehavior::UpdateCapture(const FInputDeviceState& /*Input*/, const FInputCaptureData& /*Data*/)
{
	// End rather than Continue, so a subclass that begins a capture without overriding this gives
	// it up at the next event.
	return FInputCaptureUpdate::End();
}

void UInputBehavior::ForceEndCapture(const FInputCaptureData& /*Data*/) {}

FInputCaptureRequest UInputBehavior::WantsHoverCapture(const FInputDeviceState& /*Input*/)
{
	return FInputCaptureRequest::Ignore();
}

FInputCaptureUpdate UInputBehavior::BeginHoverCapture(const FInputDeviceState& /*Input*/, EInputCaptureSide /*Side*/)
{
	return FInputCaptureUpdate::Ignore();
}

FInputCaptureUpdate UInputBehavior::UpdateHoverCapture(const FInputDeviceState& /*Input*/)
{
	return FInputCaptureUpdate::End();
}
