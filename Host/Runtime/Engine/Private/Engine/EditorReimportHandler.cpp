/*
 * Provides one shared reimport manager, constructed on the first Instance call.
 */
#include "EditorReimportHandler.h"

FReimportManager* FReimportManager::Instance()
{
	static FReimportManager Manager;
	return &Manager;
}
