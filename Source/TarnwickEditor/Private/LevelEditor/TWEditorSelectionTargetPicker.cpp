// The Skeletal action of FTWEditorSelectionActions and its Physics Asset target picker: a queue of meshes waiting for
// their target, and one popup menu at a time that asks for it.
#include "CoreMinimal.h"

#include "AssetRegistry/AssetData.h"
#include "Components/SkeletalMeshComponent.h"
#include "CoreGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "Framework/Application/IMenu.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "LevelEditor/TWEditorSelectionActions.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "PropertyCustomizationHelpers.h"
#include "Styling/AppStyle.h"
#include "Templates/Casts.h"
#include "Widgets/SWindow.h"

#define LOCTEXT_NAMESPACE "TarnwickSelectionActions"

void FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes()
{
	check(IsInGameThread());
	// Read once before the loop, so the whole selection is treated alike even if the key is
	// released meanwhile. Without Slate, Alt counts as not held.
	const bool bAltDown = FSlateApplication::IsInitialized() && FSlateApplication::Get().GetModifierKeys().IsAltDown();
	TSet<const USkeletalMesh*> Handled;
	for (const USkeletalMeshComponent* Component : GatherSelectedSkeletalMeshComponents())
	{
		USkeletalMesh* Mesh = Component->GetSkeletalMeshAsset();
		if (!Mesh || Handled.Contains(Mesh))
		{
			continue;
		}
		Handled.Add(Mesh);
		if (UPhysicsAsset* Assigned = Mesh->GetPhysicsAsset(); Assigned && !bAltDown)
		{
			GenerateForSkeletalMesh(Mesh, Assigned);
		}
		else if (!PendingTargetMeshes.Contains(Mesh))
		{
			// A mesh still waiting from an earlier press is not queued twice, so it is asked about
			// once.
			PendingTargetMeshes.Add(Mesh);
		}
	}
	// Opens at most one popup; each dismissal then brings up the next through the ticker.
	ShowNextTargetPrompt();
}

void FTWEditorSelectionActions::ShowNextTargetPrompt()
{
	check(IsInGameThread());
	// Returning leaves the queue as it is. With a popup already open, its dismissal leads back
	// here, so waiting meshes are not lost.
	if (bShuttingDown || OpenTargetMenu || !FSlateApplication::IsInitialized())
	{
		return;
	}
	while (!PendingTargetMeshes.IsEmpty())
	{
		USkeletalMesh* Mesh = PendingTargetMeshes[0].Get();
		// Taken off before anything is shown, so every pass shortens the queue and the loop ends.
		PendingTargetMeshes.RemoveAt(0);
		// False means that the mesh generated without a popup, so the loop tries the next one.
		// With three waiting and the first already gone, the second gets the popup and the third
		// stays queued.
		if (IsValid(Mesh) && ShowTargetMenu(Mesh))
		{
			return;
		}
	}
}

bool FTWEditorSelectionActions::ShowTargetMenu(USkeletalMesh* Mesh)
{
	check(IsInGameThread() && Mesh);
	FSlateApplication& App = FSlateApplication::Get();
	const TSharedPtr<SWindow> Window = App.GetActiveTopLevelWindow();
	const TWeakObjectPtr<USkeletalMesh> WeakMesh = Mesh;
	// Shared by the menu entries and the dismissal handler, which run after this function has
	// returned and must see the same flag.
	const TSharedRef<bool> bHandled = MakeShared<bool>(false);
	// Without a menu to ask in, the mesh generates into its own Physics Asset, or a new one when it has none.
	const auto GenerateWithoutAsking = [&]()
	{
		*bHandled = true;
		App.DismissAllMenus();
		GenerateForSkeletalMesh(Mesh, Mesh->GetPhysicsAsset());
		return false;
	};
	if (!Window)
	{
		return GenerateWithoutAsking();
	}

	// Every entry marks the popup handled before it dismisses it, so its dismissal shows no skip toast. Dismissing
	// destroys the menu and the entry's callback with it, so the mesh is read before.
	const auto Choose = [WeakMesh, bHandled](UPhysicsAsset* Target)
	{
		*bHandled = true;
		USkeletalMesh* Alive = WeakMesh.Get();
		FSlateApplication::Get().DismissAllMenus();
		if (IsValid(Alive))
		{
			GenerateForSkeletalMesh(Alive, Target);
		}
	};
	FMenuBuilder Menu(true, nullptr, nullptr, false, &FAppStyle::Get());
	Menu.BeginSection(TEXT("TWCharacterTarget"),
					  FText::Format(LOCTEXT("TargetHeading", "Physics Asset for {0}"), FText::FromString(Mesh->GetName())));
	Menu.AddMenuEntry(LOCTEXT("CreateNewTarget", "Create New Physics Asset"),
					  LOCTEXT("CreateNewTargetTip", "Generate into a new Physics Asset next to the mesh."),
					  FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Plus")),
					  FUIAction(FExecuteAction::CreateLambda([Choose]() { Choose(nullptr); })));
	// Offered only when the mesh has an asset assigned, which includes meshes that were queued
	// because Alt was held.
	if (UPhysicsAsset* Assigned = Mesh->GetPhysicsAsset())
	{
		const TWeakObjectPtr<UPhysicsAsset> WeakAssigned = Assigned;
		Menu.AddMenuEntry(FText::Format(LOCTEXT("UseCurrentTarget", "Use {0}"), FText::FromString(Assigned->GetName())),
						  LOCTEXT("UseCurrentTargetTip", "Update the Physics Asset assigned to the mesh."),
						  FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Check")),
						  FUIAction(FExecuteAction::CreateLambda(
							  [Choose, WeakAssigned]()
							  {
								  UPhysicsAsset* Alive = WeakAssigned.Get();
								  // If the assigned asset has gone since the menu opened, null is
								  // passed on and the mesh generates into a new one.
								  Choose(IsValid(Alive) ? Alive : nullptr);
							  })));
	}
	Menu.AddWidget(SNew(SObjectPropertyEntryBox)
					   .AllowedClass(UPhysicsAsset::StaticClass())
					   .ObjectPath(FString())
					   .OnObjectChanged(FOnSetObject::CreateLambda(
						   [Choose](const FAssetData& Picked)
						   {
							   // A cleared box or an asset that cannot be loaded gives null here;
							   // the popup then stays open and still counts as unanswered.
							   if (UPhysicsAsset* Target = Cast<UPhysicsAsset>(Picked.GetAsset()))
							   {
								   Choose(Target);
							   }
						   })),
				   LOCTEXT("ExistingTarget", "Existing Physics Asset"), false, true);
	Menu.EndSection();

	const TSharedPtr<IMenu> Opened = App.PushMenu(Window.ToSharedRef(), FWidgetPath(), Menu.MakeWidget(), App.GetCursorPos(),
												  FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu), true);
	if (!Opened)
	{
		return GenerateWithoutAsking();
	}
	// Stored so that no second popup opens meanwhile and so that shutdown can dismiss this one.
	OpenTargetMenu = Opened;
	Opened->GetOnMenuDismissed().AddLambda([WeakMesh, bHandled](TSharedRef<IMenu> Dismissed)
										   { OnTargetMenuDismissed(Dismissed, WeakMesh, bHandled); });
	return true;
}

void FTWEditorSelectionActions::OnTargetMenuDismissed(TSharedRef<IMenu> Menu, TWeakObjectPtr<USkeletalMesh> Mesh,
													  TSharedRef<bool> bHandled)
{
	// Clears the pointer only for the menu it names; shutdown has already reset it, and another
	// popup must not be forgotten.
	if (OpenTargetMenu == Menu)
	{
		OpenTargetMenu.Reset();
	}
	// A popup closed by shut-down asks nothing more and reports nothing.
	if (bShuttingDown)
	{
		return;
	}
	// Reports only a popup closed without a choice, and only while its mesh is alive.
	if (const USkeletalMesh* Alive = Mesh.Get(); !*bHandled && IsValid(Alive))
	{
		ShowFailureToast(
			FText::Format(LOCTEXT("PromptSkipped", "Collision generation skipped for {0}: no Physics Asset was chosen."),
						  FText::FromString(Alive->GetName())));
	}
	// The next popup waits for a later tick instead of opening inside this dismissal, while menus
	// are still being closed. When an entry was chosen, its generation therefore starts first.
	// Removing the old handle keeps at most one such callback pending.
	FTSTicker::RemoveTicker(PromptTickerHandle);
	PromptTickerHandle = FTSTicker::GetCoreTicker().AddTicker(
		FTickerDelegate::CreateStatic(&FTWEditorSelectionActions::RunNextTargetPrompt), 0.0f);
}

bool FTWEditorSelectionActions::RunNextTargetPrompt(float)
{
	// Cleared first because this callback runs once: returning false removes it from the ticker.
	PromptTickerHandle.Reset();
	ShowNextTargetPrompt();
	return false;
}

#undef LOCTEXT_NAMESPACE
