/*
 * Runs a reimport between a pre and a post broadcast and reports the outcome. Static meshes are
 * the one kind of asset it accepts; they go to the source reader together with the file the caller
 * names.
 */
#include "EditorReimportHandler.h"

#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Logging/LogMacros.h"
#include "Templates/Casts.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorReimport, Log, All);

FReimportManager* FReimportManager::Instance()
{
	static FReimportManager Manager;
	return &Manager;
}

bool FReimportManager::Reimport(UObject* Obj, bool bAskForNewFileIfMissing, bool bShowNotification, FString PreferredReimportFile)
{
	(void)bAskForNewFileIfMissing;
	(void)bShowNotification;
	check(Obj);
	PreReimport.Broadcast(Obj);
	FString Error;
	bool bSuccess = false;
	if (UStaticMesh* Mesh = Cast<UStaticMesh>(Obj))
	{
		if (PreferredReimportFile.IsEmpty())
			Error = TEXT("No source file was given.");
		else
			bSuccess = FStaticMeshSourceReader::ReimportStaticMesh(Mesh, PreferredReimportFile, Error);
	}
	else
	{
		Error = TEXT("No reimport handler supports this kind of asset.");
	}
	if (!bSuccess)
		UE_LOG(LogEditorReimport, Warning, TEXT("Reimport of %s failed: %s"), *Obj->GetPathName(), *Error);
	// Sent on failure too, so a listener that reacted to PreReimport is told the result either
	// way.
	PostReimport.Broadcast(Obj, bSuccess);
	return bSuccess;
}
