// The lifecycle of the Static Mesh collision editor: opening, construction, initialisation, names, the details-panel
// rules, closing and destruction.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Templates/Casts.h"
#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWBakeService.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Editor/TWHullDetails.h"
#include "Editor/TWStaticMeshAssetEditor.h"
#include "EditorReimportHandler.h"
#include "Engine/StaticMesh.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "HAL/PlatformTime.h"
#include "IDetailsView.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "Styling/AppStyle.h"
#include "TWPreviewMaterials.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

// Sets an editor up and takes it down again. OpenOrFocus reuses the editor of a mesh or creates an
// asset editor for it; CreateWidgets then leads to InitializeEditor, which builds the details
// object and view, extracts the source mesh, binds commands and subscribes to bake, undo and
// reimport events. Those subscriptions are kept as handles that the destructor removes. Closing
// and destruction both roll back an open stroke and drop scheduled live fits. The details view
// asks this class which properties to show and which to lock.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

// Mesh stays null when the owner is another kind of asset editor.
FTWStaticMeshEditorToolkit::FTWStaticMeshEditorToolkit(UAssetEditor* InOwningAssetEditor)
	: TTWRegisteredToolkit(InOwningAssetEditor)
{
	if (const UTWStaticMeshAssetEditor* AssetEditor = Cast<UTWStaticMeshAssetEditor>(InOwningAssetEditor))
	{
		Mesh = AssetEditor->GetMesh();
	}
}

// Repeats the cleanup of OnClose, so it also holds for a toolkit destroyed without being closed,
// then discards the running job and removes the subscriptions made in InitializeEditor.
FTWStaticMeshEditorToolkit::~FTWStaticMeshEditorToolkit()
{
	CloseHullColorPicker();
	CancelPaintStroke();
	ClearPendingLiveFits();
	DiscardRunningJob();
	// HullDetails is garbage collected and can outlive the toolkit, so its callbacks are unbound
	// here.
	if (IsValid(HullDetails))
	{
		HullDetails->OnPreEditChange.Unbind();
		HullDetails->OnPostEditChange.Unbind();
	}
	if (GEditor)
	{
		GEditor->UnregisterForUndo(this);
		// Looked up again instead of being cached, as GEditor and its transaction buffer may be
		// gone during shutdown.
		UTransBuffer* TransBuffer = Cast<UTransBuffer>(GEditor->Trans);
		if (BeforeUndoHandle.IsValid() && TransBuffer)
		{
			TransBuffer->OnBeforeRedoUndo().Remove(BeforeUndoHandle);
		}
	}
	FTWBakeService::OnCollisionBaked.Remove(CollisionBakedHandle);
	if (ReimportHandle.IsValid())
	{
		FReimportManager::Instance()->OnPostReimport().Remove(ReimportHandle);
	}
}

// Keeps one editor per mesh by comparing object pointers across the open editors before creating
// another.
void FTWStaticMeshEditorToolkit::OpenOrFocus(UStaticMesh* InMesh)
{
	if (!IsValid(InMesh))
	{
		return;
	}
	for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : GetOpenEditors())
	{
		if (Editor->Mesh.Get() == InMesh)
		{
			Editor->FocusWindow(InMesh);
			return;
		}
	}
	UTWStaticMeshAssetEditor* AssetEditor = NewObject<UTWStaticMeshAssetEditor>(GetTransientPackage());
	AssetEditor->InitializeForMesh(InMesh);
}

TSharedPtr<FTWStaticMeshEditorToolkit> FTWStaticMeshEditorToolkit::FindOpenEditor(const UObject* Object)
{
	if (!Object)
	{
		return nullptr;
	}
	for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : GetOpenEditors())
	{
		if (Editor->Mesh.Get() == Object)
		{
			return Editor;
		}
	}
	return nullptr;
}

// InitializeEditor receives the mesh found by the constructor, which may be null.
void FTWStaticMeshEditorToolkit::CreateWidgets()
{
	CreateEditorModeManager();
	InitializeEditor(Mesh);
}

// The order matters in places: the details rules are set before the object is shown, commands are
// bound before the toolbar uses them, and the editor registers as open last, once its state is
// complete.
void FTWStaticMeshEditorToolkit::InitializeEditor(UStaticMesh* InMesh)
{
	Mesh = InMesh;
	OpenTime = FPlatformTime::Seconds();
	PreviewBaseMaterial = TW::GetCollisionPreviewBaseMaterial(false);
	// Without a loaded base material SelectedElementMaterial is not created here.
	if (UMaterial* Selected = TW::LoadSelectedElementMaterial())
	{
		SelectedElementMaterial = UMaterialInstanceDynamic::Create(Selected, GetTransientPackage());
	}
	// RF_Transactional lets edits of this transient object take part in undo.
	HullDetails = NewObject<UTWHullDetails>(GetTransientPackage(), NAME_None, RF_Transactional);
	HullDetails->WalkableSlope = GetDefault<UTWSettings>()->DefaultWalkableSlopeDegrees;
	HullDetails->OnPreEditChange.BindSP(this, &FTWStaticMeshEditorToolkit::OnHullDetailsPreEdit);
	HullDetails->OnPostEditChange.BindSP(this, &FTWStaticMeshEditorToolkit::OnHullDetailsChanged);
	CollisionBakedHandle = FTWBakeService::OnCollisionBaked.AddSP(this, &FTWStaticMeshEditorToolkit::OnCollisionBaked);

	FPropertyEditorModule& PropertyEditor = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	FDetailsViewArgs Args;
	Args.bAllowSearch = true;
	Args.bHideSelectionTip = true;
	DetailsView = PropertyEditor.CreateDetailView(Args);
	DetailsView->SetIsPropertyVisibleDelegate(
		FIsPropertyVisible::CreateSP(this, &FTWStaticMeshEditorToolkit::IsDetailsPropertyVisible));
	DetailsView->SetIsPropertyReadOnlyDelegate(
		FIsPropertyReadOnly::CreateSP(this, &FTWStaticMeshEditorToolkit::IsDetailsPropertyReadOnly));
	// Comes after both delegates, so the first layout already hides and locks the right
	// properties.
	DetailsView->SetObject(HullDetails, false);

	ExtractSourceMesh();
	BindCommands();

	// The viewport on the left, the hull list above the details panel on the right, wide enough for every column of
	// the list at 1280 x 720.
	// clang-format off
	StandaloneDefaultLayout = FTabManager::NewLayout(TEXT("Tarnwick_StaticMesh_v3"))
		->AddArea(FTabManager::NewPrimaryArea()->SetOrientation(Orient_Vertical)
			->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Horizontal)->SetSizeCoefficient(0.9f)
				->Split(FTabManager::NewStack()->SetSizeCoefficient(0.6f)->SetHideTabWell(true)
					->AddTab(TEXT("Tarnwick.Viewport"), ETabState::OpenedTab))
				->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Vertical)->SetSizeCoefficient(0.4f)
					->Split(FTabManager::NewStack()->SetSizeCoefficient(0.35f)->AddTab(TEXT("Tarnwick.Hulls"), ETabState::OpenedTab))
					->Split(FTabManager::NewStack()->SetSizeCoefficient(0.65f)->AddTab(TEXT("Tarnwick.Details"), ETabState::OpenedTab)))));
	// clang-format on
	const TSharedRef<FExtender> ToolbarExtender = MakeShared<FExtender>();
	ToolbarExtender->AddToolBarExtension(TEXT("Asset"), EExtensionHook::After, ToolkitCommands,
										 FToolBarExtensionDelegate::CreateSP(this, &FTWStaticMeshEditorToolkit::ExtendToolbar));
	AddToolbarExtender(ToolbarExtender);

	if (GEditor)
	{
		GEditor->RegisterForUndo(this);
		if (UTransBuffer* TransBuffer = Cast<UTransBuffer>(GEditor->Trans))
		{
			// Fires before the transaction is applied, which is the last moment the hulls can be
			// captured as they were for comparison afterwards.
			BeforeUndoHandle = TransBuffer->OnBeforeRedoUndo().AddSP(this, &FTWStaticMeshEditorToolkit::CaptureUndoSnapshot);
		}
	}
	ReimportHandle = FReimportManager::Instance()->OnPostReimport().AddSP(this, &FTWStaticMeshEditorToolkit::OnPostReimport);
	RegisterAsOpen();
}

// CastChecked stops on null or any other type, so Mesh can only become a static mesh. Menus are
// rebuilt because they may depend on it.
void FTWStaticMeshEditorToolkit::SetEditingObject(UObject* Object)
{
	UStaticMesh* NewMesh = CastChecked<UStaticMesh>(Object);
	TTWRegisteredToolkit::SetEditingObject(NewMesh);
	Mesh = NewMesh;
	RegenerateMenusAndToolbars();
}

// An unfinished stroke is rolled back, not committed, and this happens before the base class
// closes the toolkit.
void FTWStaticMeshEditorToolkit::OnClose()
{
	CloseHullColorPicker();
	CancelPaintStroke();
	ClearPendingLiveFits();
	TTWRegisteredToolkit::OnClose();
}

FName FTWStaticMeshEditorToolkit::GetToolkitFName() const
{
	return TEXT("Tarnwick");
}

FText FTWStaticMeshEditorToolkit::GetBaseToolkitName() const
{
	return FText::FromString(TEXT("Tarnwick"));
}

// A mesh labelled SM_Crate gives "SM_Crate (Tarnwick)"; without a mesh only the base name is left.
FText FTWStaticMeshEditorToolkit::GetToolkitName() const
{
	if (!Mesh)
	{
		return GetBaseToolkitName();
	}
	return FText::Format(LOCTEXT("ToolkitTabName", "{0} ({1})"), GetLabelForObject(Mesh), GetBaseToolkitName());
}

FString FTWStaticMeshEditorToolkit::GetWorldCentricTabPrefix() const
{
	return TEXT("Tarnwick");
}

FLinearColor FTWStaticMeshEditorToolkit::GetWorldCentricTabColorScale() const
{
	return FAppStyle::GetSlateColor(TEXT("Colors.Panel")).GetSpecifiedColor();
}

// The toolkit is not a UObject, so the collector sees its object members only through this method.
// A new object member must be added here or it can be collected while in use.
void FTWStaticMeshEditorToolkit::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(Mesh);
	Collector.AddReferencedObject(HullDetails);
	Collector.AddReferencedObject(PreviewBaseMaterial);
	Collector.AddReferencedObject(SelectedElementMaterial);
	for (TPair<FGuid, TObjectPtr<UMaterialInstanceDynamic>>& Entry : HullMaterials)
	{
		if (Entry.Value)
		{
			Collector.AddReferencedObject(Entry.Value);
		}
	}
}

FString FTWStaticMeshEditorToolkit::GetReferencerName() const
{
	return TEXT("FTWStaticMeshEditorToolkit");
}

TStatId FTWStaticMeshEditorToolkit::GetStatId() const
{
	RETURN_QUICK_DECLARE_CYCLE_STAT(FTWStaticMeshEditorToolkit, STATGROUP_Tickables);
}

// Modify has to record the authoring data before the value changes, otherwise undo would restore
// the edited state.
void FTWStaticMeshEditorToolkit::OnHullDetailsPreEdit()
{
	if (UTWAuthoringData* Data = GetAuthoringData())
	{
		Data->Modify();
	}
}

// The first two names are hidden wherever they occur. Id and BoneName are hidden only as members
// of FTWHullDef, so properties of the same name in other types stay visible.
bool FTWStaticMeshEditorToolkit::IsDetailsPropertyVisible(const FPropertyAndParent& PropertyAndParent) const
{
	const FName Name = PropertyAndParent.Property.GetFName();
	if (Name == TEXT("bSoloActiveHull") || Name == TEXT("bReplaceAllCollision"))
	{
		return false;
	}
	const bool bHullField = PropertyAndParent.Property.GetOwnerStruct() == FTWHullDef::StaticStruct();
	return !(bHullField && (Name == TEXT("Id") || Name == TEXT("BoneName")));
}

// Either the stored hull or its copy in the details is enough to lock. bLocked itself is not
// treated as a definition property, so the user can still unlock the hull.
bool FTWStaticMeshEditorToolkit::IsDetailsPropertyReadOnly(const FPropertyAndParent& PropertyAndParent) const
{
	const FTWHullDef* Active = GetActiveHull();
	const bool bLocked = (Active && Active->bLocked) || (HullDetails && HullDetails->Hull.bLocked);
	return bLocked && TW::IsHullDefinitionProperty(PropertyAndParent.Property, PropertyAndParent.ParentProperties);
}

// Reimports of other objects and failed ones are ignored, leaving the current source and any open
// stroke untouched.
void FTWStaticMeshEditorToolkit::OnPostReimport(UObject* Object, bool bSuccess)
{
	if (Object == Mesh && bSuccess)
	{
		// An open stroke is committed against the source it was painted on.
		EndPaintStroke();
		ExtractSourceMesh();
	}
}

// Only requests a redraw; before the viewport tab is spawned there is nothing to do.
void FTWStaticMeshEditorToolkit::RedrawViewport() const
{
	if (Viewport.IsValid())
	{
		Viewport->Invalidate();
	}
}

namespace TW
{
// Equal minimum and maximum digits pad as well as round: 1.5 with 3 digits gives 1.500 in an
// English locale. AsNumber follows the current culture, so the text is for display and not for
// parsing.
FText FormatFixed(double Value, int32 Digits)
{
	FNumberFormattingOptions Options;
	Options.SetMinimumFractionalDigits(Digits).SetMaximumFractionalDigits(Digits);
	return FText::AsNumber(Value, &Options);
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
