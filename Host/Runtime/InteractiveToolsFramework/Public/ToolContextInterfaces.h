// What the tools framework asks of the application that hosts it: the selection and the view (queries), messages,
// redraws and undo records (transactions), and the draw interfaces while rendering.
#pragma once

#include "CoreMinimal.h"
#include "Math/Quat.h"
#include "Misc/EnumClassFlags.h"
#include "Templates/UniquePtr.h"

class AActor;
class FPrimitiveDrawInterface;
class FSceneView;
class FToolCommandChange;
class UActorComponent;
class UInteractiveGizmoManager;
class UInteractiveToolManager;
class UObject;
class UWorld;

// How important a message of a tool is; the application decides where each level is shown.
enum class EToolMessageLevel : uint8
{
	Internal = 0,
	UserMessage = 1,
	UserNotification = 2,
	UserWarning = 3,
	UserError = 4,
};

// What a tool builder sees when it decides whether it can build and builds: the world and the selection, in
// selection order.
struct FToolBuilderState
{
	UWorld* World = nullptr;
	UInteractiveToolManager* ToolManager = nullptr;
	UInteractiveGizmoManager* GizmoManager = nullptr;
	TArray<AActor*> SelectedActors;
	TArray<UActorComponent*> SelectedComponents;
};

// The camera of the view the user works in.
struct FViewCameraState
{
	FVector Position = FVector::ZeroVector;
	FQuat Orientation = FQuat::Identity;
	// [degrees] Perspective views only.
	double HorizontalFOVDegrees = 90.0;
	// [cm] Orthographic views only: the width of the view in world units.
	double OrthoWorldCoordinateWidth = 1.0;
	// Width over height.
	double AspectRatio = 1.0;
	bool bIsOrthographic = false;

	FVector Forward() const { return Orientation.GetForwardVector(); }
	FVector Right() const { return Orientation.GetRightVector(); }
	FVector Up() const { return Orientation.GetUpVector(); }
};

class IToolsContextQueriesAPI
{
public:
	virtual ~IToolsContextQueriesAPI() = default;
	// Null when there is no world to edit.
	virtual UWorld* GetCurrentEditingWorld() const = 0;
	// Fills World, SelectedActors and SelectedComponents; the caller sets the managers.
	virtual void GetCurrentSelectionState(FToolBuilderState& StateOut) const = 0;
	// False when there is no view; StateOut is left as it was then.
	virtual bool GetCurrentViewState(FViewCameraState& StateOut) const = 0;
};

class IToolsContextTransactionsAPI
{
public:
	virtual ~IToolsContextTransactionsAPI() = default;
	virtual void DisplayMessage(const FText& Message, EToolMessageLevel Level) = 0;
	// Asks the views to redraw.
	virtual void PostInvalidation() = 0;
	virtual void BeginUndoTransaction(const FText& Description) = 0;
	virtual void EndUndoTransaction() = 0;
	// Records Change (not null) for TargetObject in the undo history, in a transaction of its own unless one is open.
	virtual void AppendChange(UObject* TargetObject, TUniquePtr<FToolCommandChange> Change, const FText& Description) = 0;
};

// How the user is engaged with the view being drawn: the pointer is over it, it has the focus, both or neither.
enum class EViewInteractionState
{
	None = 0,
	Hovered = 1,
	Focused = 2,
};
ENUM_CLASS_FLAGS(EViewInteractionState)

// Handed to a tool while the view draws.
class IToolsContextRenderAPI
{
public:
	virtual ~IToolsContextRenderAPI() = default;
	// Null when the view has no draw interface (drawing the HUD).
	virtual FPrimitiveDrawInterface* GetPrimitiveDrawInterface() = 0;
	// Null outside a view.
	virtual const FSceneView* GetSceneView() = 0;
	virtual FViewCameraState GetCameraState() = 0;
	virtual EViewInteractionState GetViewInteractionState() = 0;
};
