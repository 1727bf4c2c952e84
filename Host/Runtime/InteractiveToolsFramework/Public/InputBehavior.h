// UInputBehavior: one way of reacting to input (a click, a drag, hovering, the wheel). The input router asks every
// active behaviour whether it wants an event (WantsCapture), gives the event to the best one (BeginCapture) and then
// sends it every following event (UpdateCapture) until it ends its capture. Hover behaviours get the mouse moves
// that arrive while nothing holds the capture.
#pragma once

#include "CoreMinimal.h"
#include "InputState.h"
#include "UObject/Object.h"
#include "InputBehavior.generated.h"

class UInputBehavior;

// Lower values come first: a behaviour of priority 50 is asked before one of 100.
struct FInputCapturePriority
{
	static constexpr int DEFAULT_GIZMO_PRIORITY = 50;
	static constexpr int DEFAULT_TOOL_PRIORITY = 100;

	int Priority = DEFAULT_TOOL_PRIORITY;

	FInputCapturePriority() = default;
	explicit FInputCapturePriority(int InPriority) : Priority(InPriority) {}
	// A priority DeltaAmount ahead of this one.
	FInputCapturePriority MakeHigher(int DeltaAmount = 1) const { return FInputCapturePriority(Priority - DeltaAmount); }
	bool operator<(const FInputCapturePriority& Other) const { return Priority < Other.Priority; }
	bool operator==(const FInputCapturePriority& Other) const { return Priority == Other.Priority; }
};

// Which hand holds a capture. Mouse input always comes from the left side.
enum class EInputCaptureSide : uint8
{
	None = 0,
	Left = 1,
	Right = 2,
	Both = 3,
	Any = 99,
};

enum class EInputCaptureRequestType : uint8
{
	Begin = 1,
	Ignore = 2,
};

// A behaviour's answer to WantsCapture.
struct FInputCaptureRequest
{
	EInputCaptureRequestType Type = EInputCaptureRequestType::Ignore;
	UInputBehavior* Source = nullptr;
	EInputCaptureSide Side = EInputCaptureSide::None;
	// [cm] Depth of the hit that made the behaviour want the event; the nearer one wins among equal priorities.
	double HitDepth = TNumericLimits<float>::Max();
	// The object the behaviour was added for (IInputBehaviorSource), set by the behaviour set.
	void* Owner = nullptr;

	static FInputCaptureRequest Begin(UInputBehavior* InSource, EInputCaptureSide InSide,
									  double InHitDepth = TNumericLimits<float>::Max());
	static FInputCaptureRequest Ignore() { return FInputCaptureRequest(); }

	// Priority of the source first, then hit depth.
	friend bool operator<(const FInputCaptureRequest& A, const FInputCaptureRequest& B);
};

enum class EInputCaptureState : uint8
{
	Begin = 1,
	Continue = 2,
	End = 3,
	Ignore = 4,
};

// A behaviour's answer to BeginCapture and UpdateCapture.
struct FInputCaptureUpdate
{
	EInputCaptureState State = EInputCaptureState::Ignore;
	UInputBehavior* Source = nullptr;
	EInputCaptureSide Side = EInputCaptureSide::None;

	static FInputCaptureUpdate Begin(UInputBehavior* InSource, EInputCaptureSide InSide)
	{
		return FInputCaptureUpdate{EInputCaptureState::Begin, InSource, InSide};
	}
	static FInputCaptureUpdate Continue() { return FInputCaptureUpdate{EInputCaptureState::Continue, nullptr, EInputCaptureSide::None}; }
	static FInputCaptureUpdate End() { return FInputCaptureUpdate{EInputCaptureState::End, nullptr, EInputCaptureSide::None}; }
	static FInputCaptureUpdate Ignore() { return FInputCaptureUpdate(); }
};

// What the router remembers of an open capture.
struct FInputCaptureData
{
	EInputCaptureSide WhichSide = EInputCaptureSide::None;
	void* CustomData = nullptr;
};

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInputBehavior : public UObject
{
	GENERATED_BODY()

public:
	// The devices whose events this behaviour is asked about.
	virtual EInputDevices GetSupportedDevices() { return EInputDevices::Mouse; }

	virtual FInputCapturePriority GetPriority() { return DefaultPriority; }
	virtual void SetDefaultPriority(const FInputCapturePriority& Priority) { DefaultPriority = Priority; }

	virtual FInputCaptureRequest WantsCapture(const FInputDeviceState& Input);
	virtual FInputCaptureUpdate BeginCapture(const FInputDeviceState& Input, EInputCaptureSide Side);
	virtual FInputCaptureUpdate UpdateCapture(const FInputDeviceState& Input, const FInputCaptureData& Data);
	// The router ends the capture from outside (the tool shuts down, the viewport loses the mouse).
	virtual void ForceEndCapture(const FInputCaptureData& Data);

	virtual bool WantsHoverEvents() { return false; }
	virtual FInputCaptureRequest WantsHoverCapture(const FInputDeviceState& Input);
	virtual FInputCaptureUpdate BeginHoverCapture(const FInputDeviceState& Input, EInputCaptureSide Side);
	virtual FInputCaptureUpdate UpdateHoverCapture(const FInputDeviceState& Input);
	virtual void EndHoverCapture() {}

protected:
	FInputCapturePriority DefaultPriority;
};
