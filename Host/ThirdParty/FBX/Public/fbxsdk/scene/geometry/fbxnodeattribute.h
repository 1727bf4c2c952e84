// FbxNodeAttribute: what a node holds. Only meshes are attributes here; a node without attribute is a null node.
#pragma once

#include "fbxsdk/core/fbxobject.h"

class FbxNodeAttribute : public FbxObject
{
public:
	enum EType
	{
		eUnknown,
		eNull,
		eMesh,
	};

	virtual EType GetAttributeType() const = 0;

protected:
	using FbxObject::FbxObject;
};
