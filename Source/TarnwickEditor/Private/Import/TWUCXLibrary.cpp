/*
 * Connects the FBX reader and writer to a Static Mesh. Import reads the whole file first and then
 * stores each shape as a hull of its own in the mesh's authoring data, inside one undo step.
 * Export takes the render geometry and the body setup's simple collision from the mesh and hands
 * both to WriteCollisionFbx.
 */
#include "Import/TWUCXLibrary.h"

#include "Authoring/TWAuthoringData.h"
#include "CoreGlobals.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Engine/StaticMesh.h"
#include "Import/TWUCXExport.h"
#include "Import/TWUCXImport.h"
#include "PhysicsEngine/BodySetup.h"
#include "ScopedTransaction.h"
#include "TWLog.h"

bool UTWUCXLibrary::ImportCollision(UStaticMesh* Mesh, const FString& Filename, bool bReplaceHulls, FString& Error)
{
	check(IsInGameThread());
	if (!IsValid(Mesh))
	{
		Error = TEXT("A valid Static Mesh is required.");
		return false;
	}
	FTWCollisionResult Result = TW::UCX::ReadCollisionShapesFromFbx(Filename, Mesh->GetName());
	for (const FString& Warning : Result.Warnings)
	{
		UE_LOG(LogTarnwick, Warning, TEXT("%s: %s"), *Filename, *Warning);
	}
	if (!Result.Error.IsEmpty() || Result.bCancelled || Result.Shapes.IsEmpty())
	{
		Error = Result.Error;
		return false;
	}

	// Opened only after the read has succeeded, so a bad file leaves no entry in the undo history.
	FScopedTransaction Transaction(NSLOCTEXT("Tarnwick", "ImportCollision", "Import Simple Collision"));
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	if (!Data || Data->IsFromNewerSchema())
	{
		Error = TEXT("Authoring schema is not editable.");
		Transaction.Cancel();
		return false;
	}
	// Must come before the first change to Hulls, since undo restores the state recorded here.
	Data->Modify();
	if (bReplaceHulls)
	{
		Data->Hulls.Empty();
	}
	for (FTWShape& Shape : Result.Shapes)
	{
		FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
		Hull.Id = Shape.HullId;
		Hull.Name = Shape.Name;
		Hull.Type = Shape.Type;
		// The shape is moved away last because the lines above still read its id, name and type.
		Hull.ImportedShapes.Add(MoveTemp(Shape));
	}
	Mesh->MarkPackageDirty();
	return true;
}

bool UTWUCXLibrary::ExportNativeCollision(UStaticMesh* Mesh, const FString& Filename, FString& Error)
{
	FTWMesh RenderMesh;
	if (!FTWMeshAdapter::ExtractStaticMesh(Mesh, RenderMesh, Error, -1))
	{
		return false;
	}
	// The body setup may still be in use by an asynchronous mesh build, so it is read only after
	// this wait.
	Mesh->WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::BodySetup);
	const UBodySetup* BodySetup = Mesh->GetBodySetup();
	// A body setup without any exportable element has no simple collision either.
	const TArray<FTWShape> Shapes = BodySetup ? TW::UCX::ShapesFromAggregateGeom(BodySetup->AggGeom) : TArray<FTWShape>();
	if (Shapes.IsEmpty())
	{
		Error = TEXT("Static Mesh has no simple collision.");
		return false;
	}
	return TW::UCX::WriteCollisionFbx(RenderMesh, Shapes, Mesh->GetName(), Filename, Error);
}
