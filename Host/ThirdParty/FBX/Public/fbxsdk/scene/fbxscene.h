// FbxScene: a node tree under one root node, with the scene's global settings.
#pragma once

#include "fbxsdk/core/fbxmanager.h"
#include "fbxsdk/core/fbxobject.h"
#include "fbxsdk/scene/fbxglobalsettings.h"

class FbxNode;

class FbxScene : public FbxObject
{
public:
	// Null for a null manager.
	static FbxScene* Create(FbxManager* pManager, const char* pName);

	FbxScene(FbxManager& pManager, const char* pName);

	// Never null; the root node is named "RootNode" and is not written as a node of its own.
	FbxNode* GetRootNode() const { return mRootNode; }
	FbxGlobalSettings& GetGlobalSettings() { return mGlobalSettings; }
	const FbxGlobalSettings& GetGlobalSettings() const { return mGlobalSettings; }

private:
	FbxNode* mRootNode;
	FbxGlobalSettings mGlobalSettings;
};
