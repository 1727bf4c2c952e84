#include "Mode/TWModeToolkit.h"

#include "Commands/TWCommands.h"
#include "Components/SkeletalMeshComponent.h"
#include "EdModeInteractiveToolsContext.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "IDetailsView.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "InteractiveToolManager.h"
#include "LevelEditor/TWEditorSelectionActions.h"
#include "Mode/TWMeshAuthoringTool.h"
#include "Mode/TWModeHullListSource.h"
#include "Mode/TWModeHullOperations.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "Styling/AppStyle.h"
#include "Tools/UEdMode.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/STWHullList.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

FTWModeToolkit::FTWModeToolkit() = default;

FTWModeToolkit::~FTWModeToolkit() = default;

FName FTWModeToolkit::GetToolkitFName() const
{
	return TEXT("TarnwickMode");
}

FText FTWModeToolkit::GetBaseToolkitName() const
{
	return FText::FromString(TEXT("Tarnwick"));
}

void FTWModeToolkit::Init(const TSharedPtr<IToolkitHost>& InitToolkitHost, TWeakObjectPtr<UEdMode> InOwningMode)
{
	FModeToolkit::Init(InitToolkitHost, InOwningMode);
	if (ModeDetailsView)
	{
		ModeDetailsView->SetIsPropertyVisibleDelegate(FIsPropertyVisible::CreateStatic(&FTWModeToolkit::IsPropertyVisible));
		ModeDetailsView->SetIsPropertyReadOnlyDelegate(FIsPropertyReadOnly::CreateSP(this, &FTWModeToolkit::IsPropertyReadOnly));
	}
	BindCommands();
	MakePanel();
}

void FTWModeToolkit::GetToolPaletteNames(TArray<FName>& InPaletteName) const
{
	InPaletteName = {TEXT("Collision")};
}

FText FTWModeToolkit::GetToolPaletteDisplayName(FName) const
{
	return LOCTEXT("CollisionPalette", "Collision");
}

void FTWModeToolkit::BuildToolPalette(FName, FToolBarBuilder& ToolbarBuilder)
{
	if (!FTWCommands::IsRegistered())
		return;
	const FTWCommands& Commands = FTWCommands::Get();
	for (const TSharedPtr<FUICommandInfo>& Command :
		 {Commands.Paint, Commands.Select, Commands.Fit, Commands.Auto, Commands.Bake, Commands.QA})
		ToolbarBuilder.AddToolBarButton(Command);
	ToolbarBuilder.AddToolBarButton(
		FUIAction(FExecuteAction::CreateStatic(&FTWEditorSelectionActions::OpenEditorForSelection),
				  FCanExecuteAction::CreateStatic(&FTWEditorSelectionActions::HasSelectedStaticMesh)),
		NAME_None, LOCTEXT("EditSelected", "Editor"),
		TAttribute<FText>::CreateLambda(
			[]()
			{
				return FTWEditorSelectionActions::HasSelectedStaticMesh()
						   ? LOCTEXT("EditSelectedTip", "Open Editor: open the Tarnwick editor for the selected mesh, skeletal "
														"bone or collection piece.")
						   : LOCTEXT("EditSelectedDisabledTip",
									 "Open Editor: select an actor with a Static Mesh, Skeletal Mesh or "
									 "Geometry Collection component to edit its collision.");
			}),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Edit")));
	ToolbarBuilder.AddToolBarButton(
		FUIAction(FExecuteAction::CreateStatic(&FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes),
				  FCanExecuteAction::CreateLambda(
					  []()
					  {
						  return FTWEditorSelectionActions::GatherSelectedSkeletalMeshComponents().ContainsByPredicate(
							  [](const USkeletalMeshComponent* Component)
							  { return Component->GetSkeletalMeshAsset() != nullptr; });
					  })),
		NAME_None, LOCTEXT("Character", "Skeletal"), TAttribute<FText>(),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("ClassIcon.SkeletalMesh")));
	ToolbarBuilder.AddToolBarButton(
		FUIAction(FExecuteAction::CreateStatic(&FTWEditorSelectionActions::GenerateForSelectedCollections),
				  FCanExecuteAction::CreateLambda(
					  []()
					  {
						  return FTWEditorSelectionActions::GatherSelectedGeometryCollectionComponents().ContainsByPredicate(
							  [](const UGeometryCollectionComponent* Component) { return Component->RestCollection != nullptr; });
					  })),
		NAME_None, LOCTEXT("Collection", "Fracture"), TAttribute<FText>(),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("ClassIcon.GeometryCollection")));
}

FText FTWModeToolkit::GetActiveToolDisplayName() const
{
	const UInteractiveTool* Tool = GetActiveTool();
	return Tool ? Tool->GetToolInfo().ToolDisplayName : FText();
}

void FTWModeToolkit::OnToolStarted(UInteractiveToolManager* Manager, UInteractiveTool* Tool)
{
	FModeToolkit::OnToolStarted(Manager, Tool);
	if (UTWMeshAuthoringTool* Authoring = Cast<UTWMeshAuthoringTool>(Tool))
		Authoring->OnHullsChanged.AddSP(this, &FTWModeToolkit::RefreshHullList);
	RefreshHullList();
}

void FTWModeToolkit::OnToolEnded(UInteractiveToolManager* Manager, UInteractiveTool* Tool)
{
	if (UTWMeshAuthoringTool* Authoring = Cast<UTWMeshAuthoringTool>(Tool))
		Authoring->OnHullsChanged.RemoveAll(this);
	FModeToolkit::OnToolEnded(Manager, Tool);
	RefreshHullList();
}

UInteractiveTool* FTWModeToolkit::GetActiveTool() const
{
	const UEdMode* Mode = OwningEditorMode.Get();
	UInteractiveToolManager* Manager = Mode ? Mode->GetToolManager() : nullptr;
	return Manager ? Manager->GetActiveTool(EToolSide::Left) : nullptr;
}

UTWMeshAuthoringTool* FTWModeToolkit::GetActiveMeshAuthoringTool() const
{
	UTWMeshAuthoringTool* Tool = Cast<UTWMeshAuthoringTool>(GetActiveTool());
	return Tool && !Tool->IsShuttingDown() ? Tool : nullptr;
}

bool FTWModeToolkit::CanAcceptActiveTool() const
{
	const UInteractiveTool* Tool = GetActiveTool();
	return Tool && (!Tool->HasAccept() || Tool->CanAccept());
}

void FTWModeToolkit::AcceptActiveTool()
{
	UInteractiveTool* Tool = GetActiveTool();
	const UEdMode* Mode = OwningEditorMode.Get();
	UEdModeInteractiveToolsContext* Context = Mode ? Mode->GetInteractiveToolsContext() : nullptr;
	if (!Tool || !Context || (Tool->HasAccept() && !Tool->CanAccept()))
		return;
	Context->EndTool(Tool->HasAccept() ? EToolShutdownType::Accept : EToolShutdownType::Completed);
}

void FTWModeToolkit::CancelActiveTool()
{
	if (UTWMeshAuthoringTool* Tool = GetActiveMeshAuthoringTool(); Tool && Tool->HandleCancel())
		return;
	const UEdMode* Mode = OwningEditorMode.Get();
	UEdModeInteractiveToolsContext* Context = Mode ? Mode->GetInteractiveToolsContext() : nullptr;
	if (Context && GetActiveTool())
		Context->EndTool(EToolShutdownType::Cancel);
}

void FTWModeToolkit::RefreshHullList()
{
	if (HullList)
		HullList->RefreshItems();
}

bool FTWModeToolkit::IsPropertyVisible(const FPropertyAndParent& PropertyAndParent)
{
	const FProperty& Property = PropertyAndParent.Property;
	if (Property.GetFName() == TEXT("bReplaceAllCollision"))
		return false;
	if (Property.GetOwnerStruct() == FTWHullDef::StaticStruct())
		return Property.GetFName() != TEXT("Id") && Property.GetFName() != TEXT("BoneName");
	return true;
}

bool FTWModeToolkit::IsPropertyReadOnly(const FPropertyAndParent& PropertyAndParent) const
{
	const UTWMeshAuthoringTool* Tool = GetActiveMeshAuthoringTool();
	const FTWHullDef* Active = Tool ? Tool->GetActiveHull() : nullptr;
	return Active && Active->bLocked &&
		   TW::IsHullDefinitionProperty(PropertyAndParent.Property, PropertyAndParent.ParentProperties);
}

void FTWModeToolkit::BindCommands()
{
	if (!FTWCommands::IsRegistered())
		FTWCommands::Register();
	const FTWCommands& Commands = FTWCommands::Get();
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	const auto MapToolAction = [this, Weak](const TSharedPtr<FUICommandInfo>& Command, ETWModeToolAction Action)
	{
		ToolkitCommands->MapAction(Command,
								   FExecuteAction::CreateLambda(
									   [Weak, Action]()
									   {
										   if (const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin())
											   if (UTWMeshAuthoringTool* Tool = Pinned->GetActiveMeshAuthoringTool())
												   Tool->ExecuteToolAction(Action);
									   }),
								   FCanExecuteAction::CreateLambda(
									   [Weak, Action]()
									   {
										   const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin();
										   const UTWMeshAuthoringTool* Tool =
											   Pinned ? Pinned->GetActiveMeshAuthoringTool() : nullptr;
										   return Tool && Tool->CanExecuteToolAction(Action);
									   }));
	};
	MapToolAction(Commands.AddHull, ETWModeToolAction::AddHull);
	MapToolAction(Commands.DuplicateHull, ETWModeToolAction::DuplicateHull);
	MapToolAction(Commands.DeleteHull, ETWModeToolAction::DeleteHull);
	MapToolAction(Commands.SelectAll, ETWModeToolAction::SelectAll);
	MapToolAction(Commands.ClearSelection, ETWModeToolAction::Clear);
	MapToolAction(Commands.Invert, ETWModeToolAction::Invert);
	MapToolAction(Commands.Grow, ETWModeToolAction::Grow);
	MapToolAction(Commands.Shrink, ETWModeToolAction::Shrink);
	MapToolAction(Commands.FitAll, ETWModeToolAction::FitAll);
	ToolkitCommands->MapAction(Commands.Accept, FExecuteAction::CreateSP(this, &FTWModeToolkit::AcceptActiveTool),
							   FCanExecuteAction::CreateSP(this, &FTWModeToolkit::CanAcceptActiveTool));
	ToolkitCommands->MapAction(Commands.Cancel, FExecuteAction::CreateSP(this, &FTWModeToolkit::CancelActiveTool),
							   FCanExecuteAction::CreateSP(this, &FTWModeToolkit::HasActiveTool));
}

void FTWModeToolkit::MakePanel()
{
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	HullList = SNew(STWHullList, MakeShared<FTWModeHullListSource>(Weak));
	const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	Box->AddSlot().AutoHeight().Padding(FAppStyle::GetMargin(TEXT("StandardDialog.ContentPadding")))
		[SNew(SHorizontalBox) +
		 SHorizontalBox::Slot().FillWidth(
			 1.0f)[SNew(SButton)
					   .ButtonStyle(FAppStyle::Get(), TEXT("PrimaryButton"))
					   .HAlign(HAlign_Center)
					   .Text(LOCTEXT("Accept", "Accept"))
					   .ToolTipText(LOCTEXT("AcceptTip", "Keep the changes and close the tool."))
					   .IsEnabled_Lambda([Weak]() { return Weak.IsValid() && Weak.Pin()->CanAcceptActiveTool(); })
					   .OnClicked_Lambda(
						   [Weak]()
						   {
							   if (const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin())
								   Pinned->AcceptActiveTool();
							   return FReply::Handled();
						   })] +
		 SHorizontalBox::Slot().FillWidth(1.0f).Padding(FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")))
			 [SNew(SButton)
				  .HAlign(HAlign_Center)
				  .Text(LOCTEXT("Cancel", "Cancel"))
				  .ToolTipText(LOCTEXT("CancelTip", "Stop the running job, or discard the changes and close the tool."))
				  .IsEnabled_Lambda([Weak]() { return Weak.IsValid() && Weak.Pin()->HasActiveTool(); })
				  .OnClicked_Lambda(
					  [Weak]()
					  {
						  if (const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin())
							  Pinned->CancelActiveTool();
						  return FReply::Handled();
					  })]];
	Box->AddSlot().FillHeight(0.4f)[HullList.ToSharedRef()];
	if (ModeDetailsView)
		Box->AddSlot().FillHeight(0.6f)[ModeDetailsView.ToSharedRef()];
	Panel = Box;
}

TSharedPtr<SWidget> FTWModeToolkit::FillHullMenu(TArray<FGuid> SelectedIds)
{
	FMenuBuilder Menu(true, ToolkitCommands);
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	const auto ResolveTool = [Weak]() -> UTWMeshAuthoringTool*
	{
		const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin();
		return Pinned ? Pinned->GetActiveMeshAuthoringTool() : nullptr;
	};
	Menu.BeginSection(TEXT("Hull"), LOCTEXT("HullSection", "Hull"));
	if (FTWCommands::IsRegistered())
		Menu.AddMenuEntry(FTWCommands::Get().DuplicateHull);
	Menu.AddSubMenu(
		LOCTEXT("MirrorSubMenu", "Mirror"),
		LOCTEXT("MirrorSubMenuTip", "Add a mirrored copy of the active hull across a local axis."),
		FNewMenuDelegate::CreateLambda(
			[ResolveTool](FMenuBuilder& SubMenu)
			{
				for (int32 Axis = 0; Axis < 3; ++Axis)
				{
					const ETWModeToolAction Action = static_cast<ETWModeToolAction>(int32(ETWModeToolAction::MirrorX) + Axis);
					SubMenu.AddMenuEntry(
						FText::Format(LOCTEXT("MirrorAxis", "Mirror Along {0}"),
									  FText::FromString(TW::GetMirrorAxisLetter(Axis))),
						LOCTEXT("MirrorAxisTip", "Add a mirrored copy of the active hull across this local axis."), FSlateIcon(),
						FUIAction(FExecuteAction::CreateLambda(
									  [ResolveTool, Action]()
									  {
										  if (UTWMeshAuthoringTool* Tool = ResolveTool())
											  Tool->ExecuteToolAction(Action);
									  }),
								  FCanExecuteAction::CreateLambda(
									  [ResolveTool, Action]()
									  {
										  const UTWMeshAuthoringTool* Tool = ResolveTool();
										  return Tool && Tool->CanExecuteToolAction(Action);
									  })));
				}
			}));
	Menu.AddMenuEntry(LOCTEXT("MergeHulls", "Merge Selected Hulls"),
					  LOCTEXT("MergeHullsTip", "Replace the selected hulls with one convex hull that owns all their triangles."),
					  FSlateIcon(),
					  FUIAction(FExecuteAction::CreateLambda(
									[ResolveTool, SelectedIds]()
									{
										if (UTWMeshAuthoringTool* Tool = ResolveTool())
											Tool->MergeHulls(SelectedIds);
									}),
								FCanExecuteAction::CreateLambda(
									[ResolveTool, SelectedIds]()
									{
										const UTWMeshAuthoringTool* Tool = ResolveTool();
										return Tool && Tool->CanMergeHulls(SelectedIds);
									})));
	Menu.AddMenuEntry(LOCTEXT("SplitHull", "Split Connected Regions"),
					  LOCTEXT("SplitHullTip", "Split the active hull into one hull per connected triangle region."), FSlateIcon(),
					  FUIAction(FExecuteAction::CreateLambda(
									[ResolveTool]()
									{
										if (UTWMeshAuthoringTool* Tool = ResolveTool())
											Tool->ExecuteToolAction(ETWModeToolAction::Split);
									}),
								FCanExecuteAction::CreateLambda(
									[ResolveTool]()
									{
										const UTWMeshAuthoringTool* Tool = ResolveTool();
										return Tool && Tool->CanExecuteToolAction(ETWModeToolAction::Split);
									})));
	Menu.AddSubMenu(LOCTEXT("ConvertType", "Convert Type"),
					LOCTEXT("ConvertTypeTip", "Change the collision type of the selected unlocked hulls."),
					FNewMenuDelegate::CreateLambda(
						[ResolveTool, SelectedIds](FMenuBuilder& SubMenu)
						{
							for (const ETWHullType Type : TW::GetAllHullTypes())
								SubMenu.AddMenuEntry(TW::GetHullTypeDisplayName(Type), FText(), FSlateIcon(),
													 FUIAction(FExecuteAction::CreateLambda(
																   [ResolveTool, SelectedIds, Type]()
																   {
																	   if (UTWMeshAuthoringTool* Tool = ResolveTool())
																		   Tool->SetHullType(SelectedIds, Type);
																   }),
															   FCanExecuteAction::CreateLambda(
																   [ResolveTool]()
																   {
																	   const UTWMeshAuthoringTool* Tool = ResolveTool();
																	   return Tool && Tool->IsEditable();
																   })),
													 NAME_None, EUserInterfaceActionType::RadioButton);
						}));
	Menu.EndSection();
	return Menu.MakeWidget();
}

#undef LOCTEXT_NAMESPACE
