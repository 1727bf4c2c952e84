// FbxNode: one node of a scene's tree: a name, children, an optional attribute, a local transform and the geometric
// transform that applies to the node's own attribute only (not to its children).
#pragma once

#include "fbxsdk/core/base/fbxtime.h"
#include "fbxsdk/core/fbxobject.h"
#include "fbxsdk/core/math/fbxaffinematrix.h"
#include "fbxsdk/core/math/fbxvector4.h"

#include <vector>

class FbxMesh;
class FbxNodeAttribute;

class FbxNode : public FbxObject
{
public:
	// Nodes here have one pivot context; both sets give the same transforms.
	enum EPivotSet
	{
		eSourcePivot,
		eDestinationPivot,
	};

	// pContainer: the scene (or any object) whose manager owns the node. Null for a null container.
	static FbxNode* Create(FbxObject* pContainer, const char* pName);

	FbxNode(FbxManager& pManager, const char* pName) : FbxObject(pManager, pName) {}

	// Makes pNode the last child of this node, taking it from its former parent. False for a null node, this node or
	// one of its ancestors.
	bool AddChild(FbxNode* pNode);
	// Direct children, or every descendant with pRecursive.
	int GetChildCount(bool pRecursive = false) const;
	// Null for an index out of range.
	FbxNode* GetChild(int pIndex) const;
	FbxNode* GetParent() const { return mParent; }

	// Returns the previous attribute.
	FbxNodeAttribute* SetNodeAttribute(FbxNodeAttribute* pNodeAttribute);
	FbxNodeAttribute* GetNodeAttribute() const { return mAttribute; }
	// The attribute when it is a mesh, else null.
	FbxMesh* GetMesh() const;

	FbxVector4 GetGeometricTranslation(EPivotSet) const { return mGeometricTranslation; }
	FbxVector4 GetGeometricRotation(EPivotSet) const { return mGeometricRotation; }
	FbxVector4 GetGeometricScaling(EPivotSet) const { return mGeometricScaling; }
	void SetGeometricTranslation(EPivotSet, const FbxVector4& pVector) { mGeometricTranslation = pVector; }
	void SetGeometricRotation(EPivotSet, const FbxVector4& pVector) { mGeometricRotation = pVector; }
	void SetGeometricScaling(EPivotSet, const FbxVector4& pVector) { mGeometricScaling = pVector; }

	// The node's transform relative to its parent. The scene is static: every time gives the same transform, and
	// there are no targets or constraints to apply.
	FbxAMatrix EvaluateLocalTransform(FbxTime pTime = FBXSDK_TIME_INFINITE, EPivotSet pPivotSet = eSourcePivot,
									  bool pApplyTarget = false, bool pForceEval = false) const;
	// The node's transform to the scene: the local transforms of its ancestors and its own, the root's first.
	FbxAMatrix EvaluateGlobalTransform(FbxTime pTime = FBXSDK_TIME_INFINITE, EPivotSet pPivotSet = eSourcePivot,
									   bool pApplyTarget = false, bool pForceEval = false) const;
	// Replaces the local transform (readers and scene conversions set it).
	void SetLocalTransform(const FbxAMatrix& pTransform) { mLocalTransform = pTransform; }

private:
	FbxNode* mParent = nullptr;
	std::vector<FbxNode*> mChildren;
	FbxNodeAttribute* mAttribute = nullptr;
	FbxAMatrix mLocalTransform;
	FbxVector4 mGeometricTranslation = FbxVector4(0.0, 0.0, 0.0, 1.0);
	FbxVector4 mGeometricRotation = FbxVector4(0.0, 0.0, 0.0, 1.0);
	FbxVector4 mGeometricScaling = FbxVector4(1.0, 1.0, 1.0, 1.0);
};
