// The level-editor selection actions behind the mode palette's Editor, Skeletal and Fracture buttons: the Static Mesh,
// Skeletal Mesh and Geometry Collection components of the level selection, the editors for their assets, and
// collision generation jobs for characters and collections, each watched by a notification with a Cancel button
// and applied on the game thread when its task ends. A character without a Physics Asset (or every character, with
// Alt held) first asks for its target in a popup menu, one popup at a time. Static functions with module-level state;
// game thread only. Texts are in the namespace "TarnwickSelectionActions".
#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Jobs/TWContextGeneration.h"
#include "UObject/WeakObjectPtrTemplates.h"

class IMenu;
class SNotificationItem;
class UGeometryCollectionComponent;
class UPhysicsAsset;
class USkeletalMesh;
class USkeletalMeshComponent;
class UStaticMeshComponent;
struct FTWApplyOutcome;

// One running selection job: its target, the Physics Asset named when it started, the context-generation job and
// the notification that shows it.
struct FTWSelectionJob
{
	TWeakObjectPtr<UObject> Target;
	// Empty when a new Physics Asset is to be made, and for collections.
	TWeakObjectPtr<UPhysicsAsset> PhysicsTarget;
	bool bHadPhysicsTarget = false;
	TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Job;
	TWeakPtr<SNotificationItem> Notification;
};

class FTWEditorSelectionActions
{
public:
	// The components of the kind among the selected components, then among the components of the selected actors
	// (without those of their child actors), in selection order, each once. Empty without an editor engine.
	static TArray<UStaticMeshComponent*> GatherSelectedStaticMeshComponents();
	static TArray<USkeletalMeshComponent*> GatherSelectedSkeletalMeshComponents();
	static TArray<UGeometryCollectionComponent*> GatherSelectedGeometryCollectionComponents();

	// True when a selected Static Mesh component has a mesh: the Editor button's enable test.
	static bool HasSelectedStaticMesh();
	// Opens or focuses one editor per distinct asset of the selection: every Static Mesh editor first, then the
	// context editors of the Skeletal Meshes, then those of the Geometry Collections.
	static void OpenEditorForSelection();

	// The Fracture button: one generation job with the default collection settings per distinct selected collection.
	static void GenerateForSelectedCollections();
	// Generates bodies for Mesh into Target; a null Target means into a new Physics Asset next to the mesh. Does
	// nothing for a null or garbage mesh; a refused pair or request is a failure toast.
	static void GenerateForSkeletalMesh(USkeletalMesh* Mesh, UPhysicsAsset* Target);
	// Starts the job of Request for Target (a Skeletal Mesh or a Geometry Collection) with its notification, unless
	// Target already has a running job or generation is shutting down (a failure toast either way).
	static void StartJob(UObject* Target, UPhysicsAsset* PhysicsTarget, FTWContextGenerationRequest Request);
	// The core-ticker callback: updates progress texts and settles every job whose task ended. False once no job
	// is left, which ends the registration.
	static bool TickJobs(float DeltaTime);
	// Called once by the module's shut-down: no popup opens and no job starts afterwards; every running job is
	// cancelled and its notification says so. Nothing is applied or waited for.
	static void CancelAllOnShutdown();
	// True once CancelAllOnShutdown has run.
	static bool IsShuttingDown();

	// "{0}: {1}".
	static FText MakeNamedFailureText(const FString& Name, const FString& Message);
	// A fire-and-forget failure notification that stays 12 s.
	static void ShowFailureToast(const FText& Text);
	// The text of a successful apply of a job for Target (null when gone).
	static FText MakeCompletionText(const UObject* Target, const FTWApplyOutcome& Outcome);

	// The Skeletal button: a mesh with a Physics Asset generates into it at once unless Alt is held; every other
	// distinct selected mesh joins the queue of meshes whose target the picker asks for.
	static void GenerateForSelectedSkeletalMeshes();
	// Opens the picker for the next waiting mesh that is still alive, unless one is open or shut-down has begun.
	static void ShowNextTargetPrompt();
	// True when a popup is open for Mesh; false when it generated at once instead (no window, or no menu opened).
	static bool ShowTargetMenu(USkeletalMesh* Mesh);

private:
	friend class FTWEditorSelectionActionsTestAccess;

	static void OnTargetMenuDismissed(TSharedRef<IMenu> Menu, TWeakObjectPtr<USkeletalMesh> Mesh, TSharedRef<bool> bHandled);
	static bool RunNextTargetPrompt(float DeltaTime);
	static void SettleJob(FTWSelectionJob& Entry);

	static TArray<FTWSelectionJob> Jobs;
	static FTSTicker::FDelegateHandle JobTickerHandle;
	static bool bShuttingDown;
	static TArray<TWeakObjectPtr<USkeletalMesh>> PendingTargetMeshes;
	static TSharedPtr<IMenu> OpenTargetMenu;
	static FTSTicker::FDelegateHandle PromptTickerHandle;
};
