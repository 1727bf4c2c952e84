// UInputRouter: hands input events to the input behaviours of the registered sources (the active tool, gizmos).
//
// While a behaviour holds the capture of a device, it alone gets that device's events until it ends the capture.
// Otherwise every behaviour that supports the device is asked whether it wants the event; the request of the
// highest priority (lowest number) wins, and among equal priorities the nearest hit. Mouse moves with no capture
// open go to the hover behaviours the same way. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "InputBehaviorSet.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "InputRouter.generated.h"

class IToolsContextTransactionsAPI;

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInputRouter : public UObject
{
	GENERATED_BODY()

public:
	UInputRouter();

	// TransactionsAPI (may be null) is told to redraw after captured and hover events.
	void Initialize(IToolsContextTransactionsAPI* TransactionsAPI);
	// Ends every capture and forgets every source.
	void Shutdown();

	// Adds the behaviours of Source (not null). A source registered twice is added once.
	void RegisterSource(IInputBehaviorSource* Source);
	// Ends the captures held by Source's behaviours, then removes them.
	void DeregisterSource(IInputBehaviorSource* Source);

	// Routes one event; true when a behaviour captured or kept it.
	bool PostInputEvent(const FInputDeviceState& Input);
	// Routes a mouse move made with no button held; ignored while the mouse is captured. An open hover keeps the
	// mouse until its target ends it, unless a hover behaviour of higher priority wants the move.
	void PostHoverInputEvent(const FInputDeviceState& Input);

	bool HasActiveMouseCapture() const { return ActiveLeftCapture != nullptr; }
	bool HasActiveKeyboardCapture() const { return ActiveKeyboardCapture != nullptr; }

	// Ends the captures and the hover of Source's behaviours (ForceEndCapture / EndHoverCapture).
	void ForceTerminateSource(IInputBehaviorSource* Source);
	// Ends the hover (the mouse left the view).
	void TerminateHover(EInputCaptureSide Side);
	// Ends every capture and the hover; true when one was open.
	bool ForceTerminateAll();

	// Redraw after each captured event and hover change.
	bool bAutoInvalidateOnHover = true;
	bool bAutoInvalidateOnCapture = true;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	void HandleCapturedMouseInput(const FInputDeviceState& Input);
	void HandleCapturedKeyboardInput(const FInputDeviceState& Input);
	bool BeginNewCapture(const FInputDeviceState& Input, bool bKeyboard);
	void EndHover();
	void Invalidate(bool bEnabled) const;

	IToolsContextTransactionsAPI* TransactionsAPI = nullptr;

	UPROPERTY()
	TObjectPtr<UInputBehaviorSet> ActiveInputBehaviors;
	TArray<IInputBehaviorSource*> Sources;

	UInputBehavior* ActiveLeftCapture = nullptr;
	void* ActiveLeftCaptureOwner = nullptr;
	FInputCaptureData ActiveLeftCaptureData;

	UInputBehavior* ActiveKeyboardCapture = nullptr;
	void* ActiveKeyboardCaptureOwner = nullptr;
	FInputCaptureData ActiveKeyboardCaptureData;

	UInputBehavior* ActiveLeftHoverCapture = nullptr;
	void* ActiveLeftHoverCaptureOwner = nullptr;
};
