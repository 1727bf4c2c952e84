// UInteractiveTool: a tool the user runs in a tools context, and UInteractiveToolPropertySet, a group of its settings
// shown in the tool's details panel.
//
// The tool manager builds a tool with the tool's builder, calls Setup, registers the tool's input behaviours with the
// input router, ticks and renders it while it is active and ends it with Shutdown and a shutdown type.
//
// A tool may save a property set when it shuts down and restore it in its next invocation, so the user's settings are
// remembered between tools. The saved values live in a cache object per class and cache identifier, owned by the
// class default object; properties with the metadata TransientToolProperty are neither saved nor restored.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Containers/Map.h"
#include "Delegates/DelegateCombinations.h"
#include "InputBehaviorSet.h"
#include "ToolContextInterfaces.h"
#include "InteractiveTool.generated.h"

class FCanvas;
class FProperty;
class UInteractiveTool;
class UInteractiveToolManager;

// How a tool ends: Completed for a tool without an accept step, Accept keeps its result, Cancel discards it.
UENUM()
enum class EToolShutdownType : uint8
{
	Completed = 0,
	Accept = 1,
	Cancel = 2,
};

DECLARE_MULTICAST_DELEGATE_TwoParams(FInteractiveToolPropertySetModifiedSignature, UObject*, FProperty*);

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInteractiveToolPropertySet : public UObject
{
	GENERATED_BODY()

public:
	// Copies this set's properties into the cache of its class under CacheIdentifier. SaveFromTool may be null.
	virtual void SaveProperties(UInteractiveTool* SaveFromTool, const FString& CacheIdentifier = TEXT(""));
	// Copies the cached properties back into this set; leaves it unchanged when nothing was saved under the
	// identifier. RestoreToTool may be null.
	virtual void RestoreProperties(UInteractiveTool* RestoreToTool, const FString& CacheIdentifier = TEXT(""));

	// Broadcast (this set, the changed property) after an edit in a details panel.
	FInteractiveToolPropertySetModifiedSignature& GetOnModified() { return OnModified; }
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	// A disabled set is not offered to the details panel (UInteractiveTool::SetToolPropertySourceEnabled).
	bool IsPropertySetEnabled() const { return bIsPropertySetEnabled; }

private:
	friend class UInteractiveTool;
	FInteractiveToolPropertySetModifiedSignature OnModified;
	bool bIsPropertySetEnabled = true;

	// The cache of CacheIdentifier on the class default object, created on first use (bOutWasCreated true then).
	UInteractiveToolPropertySet* GetDynamicPropertyCache(const FString& CacheIdentifier, bool& bOutWasCreated);
	void CopyToolProperties(UInteractiveToolPropertySet* Dest, const UInteractiveToolPropertySet* Src) const;

	// Only filled on the class default object.
	UPROPERTY()
	TMap<FString, TObjectPtr<UInteractiveToolPropertySet>> CachedPropertiesMap;
};

struct FInteractiveToolInfo
{
	FText ToolDisplayName;
};

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInteractiveTool : public UObject, public IInputBehaviorSource
{
	GENERATED_BODY()

public:
	UInteractiveTool();

	// Called once by the tool manager after the builder made the tool.
	virtual void Setup() {}
	// Called once when the tool ends; the tool manager removes the input behaviours afterwards.
	virtual void Shutdown(EToolShutdownType ShutdownType) { (void)ShutdownType; }
	// RenderAPI is never null while a view draws.
	virtual void Render(IToolsContextRenderAPI* RenderAPI) { (void)RenderAPI; }
	// Canvas may be null when the view has no canvas.
	virtual void DrawHUD(FCanvas* Canvas, IToolsContextRenderAPI* RenderAPI) { (void)Canvas, (void)RenderAPI; }

	// Whether the tool can be cancelled, has an accept step, and can accept now.
	virtual bool HasCancel() const { return true; }
	virtual bool HasAccept() const { return false; }
	virtual bool CanAccept() const { return false; }

	// Called by the tool manager every editor tick; calls OnTick.
	virtual void Tick(float DeltaTime) { OnTick(DeltaTime); }

	// Behaviours are routed while the tool is active; Source (may be null) is the owner the router reports.
	virtual void AddInputBehavior(UInputBehavior* Behavior, void* Source = nullptr);
	virtual void RemoveInputBehavior(UInputBehavior* Behavior);
	const UInputBehaviorSet* GetInputBehaviors() const override { return InputBehaviors; }

	// The objects whose properties the tool's details panel shows, in the order they were added. Property sets
	// are also watched: an edit of one calls OnPropertyModified.
	virtual void AddToolPropertySource(UObject* PropertyObject);
	virtual void AddToolPropertySource(UInteractiveToolPropertySet* PropertySet);
	virtual bool RemoveToolPropertySource(UInteractiveToolPropertySet* PropertySet);
	// Enables or hides a set that was added; false when it was not added.
	virtual bool SetToolPropertySourceEnabled(UInteractiveToolPropertySet* PropertySet, bool bEnabled);
	// With bEnabledOnly, the disabled property sets are left out.
	virtual TArray<UObject*> GetToolProperties(bool bEnabledOnly = true) const;

	// Called after a panel edit of one of the tool's property sets.
	virtual void OnPropertyModified(UObject* PropertySet, FProperty* Property) { (void)PropertySet, (void)Property; }
	// For a tool that changed a property set in code: tells the panels to show the new values.
	void NotifyOfPropertyChangeByTool(UInteractiveToolPropertySet* PropertySet) const;

	// The tool manager that runs the tool: the tool's outer, or null.
	UInteractiveToolManager* GetToolManager() const;

	const FInteractiveToolInfo& GetToolInfo() const { return DefaultToolInfo; }
	void SetToolDisplayName(const FText& NewName) { DefaultToolInfo.ToolDisplayName = NewName; }

	// Broadcast after a property set was added, removed, enabled or disabled.
	FSimpleMulticastDelegate OnPropertySetsModified;
	// Broadcast by NotifyOfPropertyChangeByTool with the set.
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnPropertyModifiedDirectlyByTool, UObject*);
	mutable FOnPropertyModifiedDirectlyByTool OnPropertyModifiedDirectlyByTool;

protected:
	virtual void OnTick(float DeltaTime) { (void)DeltaTime; }

private:
	UPROPERTY()
	TObjectPtr<UInputBehaviorSet> InputBehaviors;

	UPROPERTY()
	TArray<TObjectPtr<UObject>> ToolPropertyObjects;

	FInteractiveToolInfo DefaultToolInfo;
};
