/*
 * Decides which behaviour receives each input event. Registered sources put their behaviours into
 * one shared set; an event without an open capture is offered to that set, and requests are tried
 * in sorted order. A behaviour that answers Begin then gets the later events of its device alone
 * until it ends or is terminated. Mouse and keyboard captures are held separately, and hover is a
 * weaker third state that ends when a new mouse capture is tried. The owner kept beside each
 * capture lets a source be cut off when it leaves.
 */
#include "InputRouter.h"

#include "ToolContextInterfaces.h"
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"

UInputRouter::UInputRouter()
{
	ActiveInputBehaviors = NewObject<UInputBehaviorSet>(this);
}

void UInputRouter::Initialize(IToolsContextTransactionsAPI* InTransactionsAPI)
{
	TransactionsAPI = InTransactionsAPI;
}

void UInputRouter::Shutdown()
{
	// Captures end first, while the transactions interface is still set and their sources are
	// still registered.
	ForceTerminateAll();
	ActiveInputBehaviors->RemoveAll();
	Sources.Reset();
	TransactionsAPI = nullptr;
}

void UInputRouter::RegisterSource(IInputBehaviorSource* Source)
{
	check(Source);
	if (Sources.Contains(Source))
		return;
	Sources.Add(Source);
	// The source's behaviours are copied at this moment, so it must fill its set before
	// registering; later additions to its own set are not routed.
	if (const UInputBehaviorSet* Behaviors = Source->GetInputBehaviors())
		ActiveInputBehaviors->Add(Behaviors, Source);
}

void UInputRouter::DeregisterSource(IInputBehaviorSource* Source)
{
	ForceTerminateSource(Source);
	ActiveInputBehaviors->RemoveBySource(Source);
	Sources.Remove(Source);
}

bool UInputRouter::PostInputEvent(const FInputDeviceState& Input)
{
	if (Input.IsFromDevice(EInputDevices::Mouse))
	{
		// An open capture takes every mouse event, even one it has no use for: a wheel notch
		// during a drag does not reach the wheel behaviour.
		if (ActiveLeftCapture)
		{
			HandleCapturedMouseInput(Input);
			return true;
		}
		// The hover ends even if no behaviour then takes the event; a later hover event can open
		// it again.
		EndHover();
		return BeginNewCapture(Input, false);
	}
	if (Input.IsFromDevice(EInputDevices::Keyboard))
	{
		if (ActiveKeyboardCapture)
		{
			HandleCapturedKeyboardInput(Input);
			return true;
		}
		return BeginNewCapture(Input, true);
	}
	return false;
}

bool UInputRouter::BeginNewCapture(const FInputDeviceState& Input, bool bKeyboard)
{
	TArray<FInputCaptureRequest> Requests;
	ActiveInputBehaviors->CollectWantsCapture(Input, Requests);
	if (Requests.Num() == 0)
		return false;
	// A stable sort keeps the registration order among equal requests, so the answer never depends on the sort.
	Requests.StableSort();
	for (const FInputCaptureRequest& Request : Requests)
	{
		// A behaviour may still decline here by answering Ignore, which passes the event to the
		// next request.
		const FInputCaptureUpdate Update = Request.Source->BeginCapture(Input, EInputCaptureSide::Left);
		if (Update.State == EInputCaptureState::Ignore)
			continue;
		if (Update.State == EInputCaptureState::Begin)
		{
			FInputCaptureData Data;
			Data.WhichSide = EInputCaptureSide::Left;
			if (bKeyboard)
			{
				ActiveKeyboardCapture = Request.Source;
				ActiveKeyboardCaptureOwner = Request.Owner;
				ActiveKeyboardCaptureData = Data;
			}
			else
			{
				ActiveLeftCapture = Request.Source;
				ActiveLeftCaptureOwner = Request.Owner;
				ActiveLeftCaptureData = Data;
			}
		}
		// Begin keeps the capture; End means the behaviour handled the event in one step (a wheel notch).
		Invalidate(bAutoInvalidateOnCapture);
		return true;
	}
	return false;
}

void UInputRouter::HandleCapturedMouseInput(const FInputDeviceState& Input)
{
	const FInputCaptureUpdate Update = ActiveLeftCapture->UpdateCapture(Input, ActiveLeftCaptureData);
	// Ignore counts as End, so a behaviour that does not handle the update cannot hold on to the
	// mouse.
	if (Update.State == EInputCaptureState::End || Update.State == EInputCaptureState::Ignore)
	{
		ActiveLeftCapture = nullptr;
		ActiveLeftCaptureOwner = nullptr;
		ActiveLeftCaptureData = FInputCaptureData();
	}
	Invalidate(bAutoInvalidateOnCapture);
}

// Works like HandleCapturedMouseInput but touches only the keyboard fields, so an open mouse drag
// goes on undisturbed.
void UInputRouter::HandleCapturedKeyboardInput(const FInputDeviceState& Input)
{
	const FInputCaptureUpdate Update = ActiveKeyboardCapture->UpdateCapture(Input, ActiveKeyboardCaptureData);
	if (Update.State == EInputCaptureState::End || Update.State == EInputCaptureState::Ignore)
	{
		ActiveKeyboardCapture = nullptr;
		ActiveKeyboardCaptureOwner = nullptr;
		ActiveKeyboardCaptureData = FInputCaptureData();
	}
	Invalidate(bAutoInvalidateOnCapture);
}

void UInputRouter::PostHoverInputEvent(const FInputDeviceState& Input)
{
	if (ActiveLeftCapture)
		return;
	TArray<FInputCaptureRequest> Requests;
	ActiveInputBehaviors->CollectWantsHoverCapture(Input, Requests);
	Requests.StableSort();
	// Only the front request is considered for hover; if it declines in BeginHoverCapture, the
	// next one is not tried.
	UInputBehavior* Best = Requests.Num() > 0 ? Requests[0].Source : nullptr;

	// The open hover keeps the mouse (its target decides when it ends) unless a behaviour of higher priority wants it.
	if (ActiveLeftHoverCapture && !(Best && Best != ActiveLeftHoverCapture &&
									Best->GetPriority() < ActiveLeftHoverCapture->GetPriority()))
	{
		if (ActiveLeftHoverCapture->UpdateHoverCapture(Input).State == EInputCaptureState::End)
			EndHover();
		Invalidate(bAutoInvalidateOnHover);
		return;
	}
	EndHover();
	if (Best && Best->BeginHoverCapture(Input, EInputCaptureSide::Left).State == EInputCaptureState::Begin)
	{
		ActiveLeftHoverCapture = Best;
		ActiveLeftHoverCaptureOwner = Requests[0].Owner;
		Invalidate(bAutoInvalidateOnHover);
	}
}

void UInputRouter::EndHover()
{
	if (!ActiveLeftHoverCapture)
		return;
	UInputBehavior* Ending = ActiveLeftHoverCapture;
	// The fields are cleared before the call, so a target that calls back into the router from
	// EndHoverCapture finds no hover and cannot end it twice.
	ActiveLeftHoverCapture = nullptr;
	ActiveLeftHoverCaptureOwner = nullptr;
	Ending->EndHoverCapture();
	Invalidate(bAutoInvalidateOnHover);
}

// Ends whatever captures the source holds but leaves its behaviours registered, so they can
// capture again. Captures of other sources are untouched.
void UInputRouter::ForceTerminateSource(IInputBehaviorSource* Source)
{
	if (ActiveLeftCapture && ActiveLeftCaptureOwner == Source)
	{
		UInputBehavior* Ending = ActiveLeftCapture;
		// Copied because the field is reset before ForceEndCapture runs; clearing first prevents a
		// second ending if the callback reenters the router.
		const FInputCaptureData Data = ActiveLeftCaptureData;
		ActiveLeftCapture = nullptr;
		ActiveLeftCaptureOwner = nullptr;
		ActiveLeftCaptureData = FInputCaptureData();
		Ending->ForceEndCapture(Data);
	}
	if (ActiveKeyboardCapture && ActiveKeyboardCaptureOwner == Source)
	{
		UInputBehavior* Ending = ActiveKeyboardCapture;
		const FInputCaptureData Data = ActiveKeyboardCaptureData;
		ActiveKeyboardCapture = nullptr;
		ActiveKeyboardCaptureOwner = nullptr;
		ActiveKeyboardCaptureData = FInputCaptureData();
		Ending->ForceEndCapture(Data);
	}
	if (ActiveLeftHoverCapture && ActiveLeftHoverCaptureOwner == Source)
		EndHover();
}

void UInputRouter::TerminateHover(EInputCaptureSide /*Side*/)
{
	EndHover();
}

bool UInputRouter::ForceTerminateAll()
{
	// Taken before anything ends, because the calls below clear the fields it reads.
	const bool bHadCapture = ActiveLeftCapture || ActiveKeyboardCapture || ActiveLeftHoverCapture;
	if (ActiveLeftCapture)
		ForceTerminateSource(static_cast<IInputBehaviorSource*>(ActiveLeftCaptureOwner));
	// Tested again here because the call above has already ended this capture when both belong to
	// one owner.
	if (ActiveKeyboardCapture)
		ForceTerminateSource(static_cast<IInputBehaviorSource*>(ActiveKeyboardCaptureOwner));
	EndHover();
	return bHadCapture;
}

void UInputRouter::Invalidate(bool bEnabled) const
{
	if (bEnabled && TransactionsAPI)
		TransactionsAPI->PostInvalidation();
}

// The captures are reported in addition to the behaviour set, so a behaviour removed from the set
// during its capture stays alive until the capture ends.
void UInputRouter::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UInputRouter* This = static_cast<UInputRouter*>(InThis);
	Collector.AddReferencedObject(This->ActiveLeftCapture, This);
	Collector.AddReferencedObject(This->ActiveKeyboardCapture, This);
	Collector.AddReferencedObject(This->ActiveLeftHoverCapture, This);
	Super::AddReferencedObjects(InThis, Collector);
}
