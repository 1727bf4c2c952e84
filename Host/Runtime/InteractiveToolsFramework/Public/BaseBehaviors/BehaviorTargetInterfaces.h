// The interfaces the standard behaviours call on their targets (usually the tool). A target lives at least as long
// as the behaviours that point at it: a tool's behaviours are removed before it is destroyed.
#pragma once

#include "CoreMinimal.h"
#include "InputState.h"
#include "UObject/Interface.h"
#include "BehaviorTargetInterfaces.generated.h"

// Told when a modifier the behaviour registered (FInputBehaviorModifierStates) changes; ModifierID is the
// behaviour owner's own number for it.
UINTERFACE(MinimalAPI)
class UModifierToggleBehaviorTarget : public UInterface
{
	GENERATED_BODY()
};

class INTERACTIVETOOLSFRAMEWORK_API IModifierToggleBehaviorTarget
{
	GENERATED_BODY()

public:
	virtual void OnUpdateModifierState(int ModifierID, bool bIsOn) { (void)ModifierID, (void)bIsOn; }
};

// Single clicks: press and release of a button on the same target.
UINTERFACE(MinimalAPI)
class UClickBehaviorTarget : public UInterface
{
	GENERATED_BODY()
};

class INTERACTIVETOOLSFRAMEWORK_API IClickBehaviorTarget : public IModifierToggleBehaviorTarget
{
	GENERATED_BODY()

public:
	virtual FInputRayHit IsHitByClick(const FInputDeviceRay& ClickPos) = 0;
	virtual void OnClicked(const FInputDeviceRay& ClickPos) = 0;
};

// Press, drag and release. A sequence that began ends with OnClickRelease, or with OnTerminateDragSequence when
// the router ends it from outside.
UINTERFACE(MinimalAPI)
class UClickDragBehaviorTarget : public UInterface
{
	GENERATED_BODY()
};

class INTERACTIVETOOLSFRAMEWORK_API IClickDragBehaviorTarget : public IModifierToggleBehaviorTarget
{
	GENERATED_BODY()

public:
	virtual FInputRayHit CanBeginClickDragSequence(const FInputDeviceRay& PressPos) = 0;
	virtual void OnClickPress(const FInputDeviceRay& PressPos) = 0;
	virtual void OnClickDrag(const FInputDeviceRay& DragPos) = 0;
	virtual void OnClickRelease(const FInputDeviceRay& ReleasePos) = 0;
	virtual void OnTerminateDragSequence() = 0;
};

// The mouse moving over the target with no button held.
UINTERFACE(MinimalAPI)
class UHoverBehaviorTarget : public UInterface
{
	GENERATED_BODY()
};

class INTERACTIVETOOLSFRAMEWORK_API IHoverBehaviorTarget : public IModifierToggleBehaviorTarget
{
	GENERATED_BODY()

public:
	virtual FInputRayHit BeginHoverSequenceHitTest(const FInputDeviceRay& PressPos) = 0;
	virtual void OnBeginHover(const FInputDeviceRay& DevicePos) = 0;
	// Return false to end the hover.
	virtual bool OnUpdateHover(const FInputDeviceRay& DevicePos) = 0;
	virtual void OnEndHover() = 0;
};

// One wheel notch per call.
UINTERFACE(MinimalAPI)
class UMouseWheelBehaviorTarget : public UInterface
{
	GENERATED_BODY()
};

class INTERACTIVETOOLSFRAMEWORK_API IMouseWheelBehaviorTarget : public IModifierToggleBehaviorTarget
{
	GENERATED_BODY()

public:
	virtual FInputRayHit ShouldRespondToMouseWheel(const FInputDeviceRay& CurrentPos) = 0;
	virtual void OnMouseWheelScrollUp(const FInputDeviceRay& CurrentPos) = 0;
	virtual void OnMouseWheelScrollDown(const FInputDeviceRay& CurrentPos) = 0;
};
