// FbxMesh: control points (x, y, z, 1.0) and polygons, each a list of control-point indices.
#pragma once

#include "fbxsdk/core/math/fbxvector4.h"
#include "fbxsdk/scene/geometry/fbxnodeattribute.h"

#include <vector>

class FbxMesh : public FbxNodeAttribute
{
public:
	// pContainer: the scene (or any object) whose manager owns the mesh. Null for a null container.
	static FbxMesh* Create(FbxObject* pContainer, const char* pName);

	FbxMesh(FbxManager& pManager, const char* pName) : FbxNodeAttribute(pManager, pName) {}

	EType GetAttributeType() const override { return eMesh; }

	// Resizes the control points to pCount (negative counts as 0); new points are (0, 0, 0, 1).
	void InitControlPoints(int pCount);
	int GetControlPointsCount() const { return static_cast<int>(mControlPoints.size()); }
	// The control-point array of GetControlPointsCount elements; null when there are none.
	FbxVector4* GetControlPoints() { return mControlPoints.empty() ? nullptr : mControlPoints.data(); }
	// The point at pIndex; (0, 0, 0, 1) for an index out of range.
	FbxVector4 GetControlPointAt(int pIndex) const;
	void SetControlPointAt(const FbxVector4& pControlPoint, int pIndex);

	// Starts a polygon. Material, texture and group are not kept (-1 is the only value the writer supports).
	void BeginPolygon(int pMaterial = -1, int pTexture = -1, int pGroup = -1, bool pLegacy = true);
	// Adds a control-point index to the open polygon; nothing when no polygon is open.
	void AddPolygon(int pIndex, int pTextureUVIndex = -1);
	// Closes the open polygon; one with fewer than three indices is dropped.
	void EndPolygon();

	int GetPolygonCount() const { return static_cast<int>(mPolygonStarts.size()); }
	// -1 for a polygon index out of range.
	int GetPolygonSize(int pPolygonIndex) const;
	// -1 for an index out of range.
	int GetPolygonVertex(int pPolygonIndex, int pPositionInPolygon) const;

private:
	std::vector<FbxVector4> mControlPoints;
	std::vector<int> mPolygonVertices;
	std::vector<int> mPolygonStarts;
	int mOpenPolygonStart = -1;
};
