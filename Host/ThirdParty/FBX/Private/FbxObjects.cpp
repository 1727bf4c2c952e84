/*
 * Keeps the objects of a scene alive and linked. The manager owns them through mObjects, while
 * scenes, nodes and attributes refer to each other by plain pointers, so Destroy on an object goes
 * through its manager. Nodes form a tree in which mParent and mChildren must agree, and global
 * transforms are computed by walking up it. A mesh stores its polygons as one flat index list plus
 * the start of each polygon, filled by BeginPolygon, AddPolygon and EndPolygon in that order.
 */
#include "fbxsdk.h"

#include <algorithm>
#include <new>

void FbxStatus::Clear()
{
	mCode = eSuccess;
	mText.clear();
}

void FbxStatus::SetCode(EStatusCode pCode, const char* pErrorMsg)
{
	mCode = pCode;
	mText = pErrorMsg ? pErrorMsg : "";
}

void FbxObject::Destroy()
{
	// This deletes the object itself, so nothing may touch its members after the call.
	mManager->DestroyOwned(this);
}

FbxManager* FbxManager::Create()
{
	// Returns null when there is no memory for the manager, where plain new would throw.
	return new (std::nothrow) FbxManager();
}

void FbxManager::Destroy()
{
	delete this;
}

FbxManager::~FbxManager()
{
	// Newest first, so that objects go before the objects they were created in.
	while (!mObjects.empty())
	{
		// A vector's own destruction order is not fixed by the standard, so elements are removed
		// one by one from the back.
		mObjects.pop_back();
	}
}

void FbxManager::DestroyOwned(FbxObject* pObject)
{
	const auto Found = std::find_if(mObjects.begin(), mObjects.end(),
									[pObject](const std::unique_ptr<FbxObject>& Owned) { return Owned.get() == pObject; });
	// A pointer this manager does not own is ignored.
	if (Found == mObjects.end())
	{
		return;
	}
	// Cleared before the erase so that the manager does not keep a pointer to deleted settings.
	if (mIOSettings == pObject)
	{
		mIOSettings = nullptr;
	}
	mObjects.erase(Found);
}

FbxIOSettings* FbxIOSettings::Create(FbxManager* pManager, const char* pName)
{
	return pManager ? pManager->CreateOwned<FbxIOSettings>(pName) : nullptr;
}

FbxScene* FbxScene::Create(FbxManager* pManager, const char* pName)
{
	return pManager ? pManager->CreateOwned<FbxScene>(pName) : nullptr;
}

FbxScene::FbxScene(FbxManager& pManager, const char* pName)
	: FbxObject(pManager, pName), mRootNode(pManager.CreateOwned<FbxNode>("RootNode"))
{
}

FbxMesh* FbxMesh::Create(FbxObject* pContainer, const char* pName)
{
	// The container only leads to the manager; the new mesh is not attached to a node until
	// SetNodeAttribute is called.
	FbxManager* Manager = ManagerOf(pContainer);
	return Manager ? Manager->CreateOwned<FbxMesh>(pName) : nullptr;
}

void FbxMesh::InitControlPoints(int pCount)
{
	// Replaces earlier points, and a negative count gives an empty list. InitControlPoints must
	// run before SetControlPointAt, which ignores an index outside the list.
	mControlPoints.assign(static_cast<size_t>(std::max(pCount, 0)), FbxVector4(0.0, 0.0, 0.0, 1.0));
}

FbxVector4 FbxMesh::GetControlPointAt(int pIndex) const
{
	return pIndex >= 0 && pIndex < GetControlPointsCount() ? mControlPoints[static_cast<size_t>(pIndex)]
														   : FbxVector4(0.0, 0.0, 0.0, 1.0);
}

void FbxMesh::SetControlPointAt(const FbxVector4& pControlPoint, int pIndex)
{
	if (pIndex >= 0 && pIndex < GetControlPointsCount())
	{
		mControlPoints[static_cast<size_t>(pIndex)] = pControlPoint;
	}
}

void FbxMesh::BeginPolygon(int, int, int, bool)
{
	// A polygon still open is finished first, so a forgotten EndPolygon does not merge two
	// polygons.
	EndPolygon();
	mOpenPolygonStart = static_cast<int>(mPolygonVertices.size());
}

void FbxMesh::AddPolygon(int pIndex, int)
{
	// mOpenPolygonStart is -1 while no polygon is open; indices added then are dropped.
	if (mOpenPolygonStart >= 0)
	{
		mPolygonVertices.push_back(pIndex);
	}
}

void FbxMesh::EndPolygon()
{
	if (mOpenPolygonStart < 0)
	{
		return;
	}
	// Polygons with fewer than three corners are discarded and their indices cut off again, so
	// that the next polygon starts right after the last kept one. A quad and a triangle give 7
	// indices and starts {0, 4}.
	if (static_cast<int>(mPolygonVertices.size()) - mOpenPolygonStart >= 3)
	{
		mPolygonStarts.push_back(mOpenPolygonStart);
	}
	else
	{
		mPolygonVertices.resize(static_cast<size_t>(mOpenPolygonStart));
	}
	mOpenPolygonStart = -1;
}

int FbxMesh::GetPolygonSize(int pPolygonIndex) const
{
	if (pPolygonIndex < 0 || pPolygonIndex >= GetPolygonCount())
	{
		return -1;
	}
	const size_t Index = static_cast<size_t>(pPolygonIndex);
	// A polygon ends where the next one starts. The last one ends at the open polygon, if there is
	// one, since its indices are already in the list. With starts {0, 4} and 7 indices the sizes
	// are 4 and 7 - 4 = 3.
	const int End = Index + 1 < mPolygonStarts.size()
						? mPolygonStarts[Index + 1]
						: (mOpenPolygonStart >= 0 ? mOpenPolygonStart : static_cast<int>(mPolygonVertices.size()));
	return End - mPolygonStarts[Index];
}

int FbxMesh::GetPolygonVertex(int pPolygonIndex, int pPositionInPolygon) const
{
	const int Size = GetPolygonSize(pPolygonIndex);
	if (Size < 0 || pPositionInPolygon < 0 || pPositionInPolygon >= Size)
	{
		return -1;
	}
	return mPolygonVertices[static_cast<size_t>(mPolygonStarts[static_cast<size_t>(pPolygonIndex)] + pPositionInPolygon)];
}

FbxNode* FbxNode::Create(FbxObject* pContainer, const char* pName)
{
	FbxManager* Manager = ManagerOf(pContainer);
	return Manager ? Manager->CreateOwned<FbxNode>(pName) : nullptr;
}

bool FbxNode::AddChild(FbxNode* pNode)
{
	// Starts at this node itself, so a node can become neither its own child nor a child of its
	// descendant; such a cycle would make the walks over the tree endless.
	for (const FbxNode* Ancestor = this; Ancestor; Ancestor = Ancestor->mParent)
	{
		if (Ancestor == pNode)
		{
			return false;
		}
	}
	if (!pNode)
	{
		return false;
	}
	if (pNode->mParent)
	{
		std::vector<FbxNode*>& Siblings = pNode->mParent->mChildren;
		// Relies on a node with a parent being in that parent's list. Adding a child again to the
		// same parent moves it to the end.
		Siblings.erase(std::find(Siblings.begin(), Siblings.end(), pNode));
	}
	pNode->mParent = this;
	mChildren.push_back(pNode);
	return true;
}

int FbxNode::GetChildCount(bool pRecursive) const
{
	int Count = static_cast<int>(mChildren.size());
	if (pRecursive)
	{
		for (const FbxNode* Child : mChildren)
		{
			Count += Child->GetChildCount(true);
		}
	}
	return Count;
}

FbxNode* FbxNode::GetChild(int pIndex) const
{
	return pIndex >= 0 && pIndex < static_cast<int>(mChildren.size()) ? mChildren[static_cast<size_t>(pIndex)] : nullptr;
}

FbxNodeAttribute* FbxNode::SetNodeAttribute(FbxNodeAttribute* pNodeAttribute)
{
	FbxNodeAttribute* Previous = mAttribute;
	mAttribute = pNodeAttribute;
	// The previous attribute is handed back, not destroyed; it still belongs to its manager.
	return Previous;
}

FbxMesh* FbxNode::GetMesh() const
{
	return mAttribute && mAttribute->GetAttributeType() == FbxNodeAttribute::eMesh ? static_cast<FbxMesh*>(mAttribute) : nullptr;
}

FbxAMatrix FbxNode::EvaluateLocalTransform(FbxTime, EPivotSet, bool, bool) const
{
	// The time and pivot arguments are ignored: the stored matrix is the answer for any time.
	return mLocalTransform;
}

FbxAMatrix FbxNode::EvaluateGlobalTransform(FbxTime, EPivotSet, bool, bool) const
{
	FbxAMatrix Global = mLocalTransform;
	for (const FbxNode* Ancestor = mParent; Ancestor; Ancestor = Ancestor->mParent)
	{
		// Each ancestor goes on the left so that it acts after the levels below it. A child at x =
		// 1 under a parent with scale 2 and x translation 10 ends up at 2 * 1 + 10 = 12.
		Global = Ancestor->mLocalTransform * Global;
	}
	return Global;
}
