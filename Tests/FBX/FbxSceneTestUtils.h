// Scene building for the FBX tests.
#pragma once

#include "fbxsdk.h"

#include <array>
#include <vector>

// A manager with IO settings and one scene, destroyed with everything in it.
struct FFbxTestSession
{
	FbxManager* Manager = FbxManager::Create();
	FbxScene* Scene = nullptr;

	FFbxTestSession()
	{
		Manager->SetIOSettings(FbxIOSettings::Create(Manager, IOSROOT));
		Scene = FbxScene::Create(Manager, "Test");
	}
	~FFbxTestSession() { Manager->Destroy(); }
	FFbxTestSession(const FFbxTestSession&) = delete;
	FFbxTestSession& operator=(const FFbxTestSession&) = delete;
};

// A node and mesh of one name under Parent, with the given points and triangles.
inline FbxNode* AddTestMesh(FbxScene& Scene, FbxNode& Parent, const char* Name, const std::vector<std::array<double, 3>>& Points,
							const std::vector<std::array<int, 3>>& Triangles)
{
	FbxNode* Node = FbxNode::Create(&Scene, Name);
	FbxMesh* Mesh = FbxMesh::Create(&Scene, Name);
	Mesh->InitControlPoints(static_cast<int>(Points.size()));
	for (size_t Index = 0; Index < Points.size(); ++Index)
	{
		Mesh->GetControlPoints()[Index] = FbxVector4(Points[Index][0], Points[Index][1], Points[Index][2], 1.0);
	}
	for (const std::array<int, 3>& Triangle : Triangles)
	{
		Mesh->BeginPolygon(-1, -1, -1, true);
		for (const int Index : Triangle)
		{
			Mesh->AddPolygon(Index, -1);
		}
		Mesh->EndPolygon();
	}
	Node->SetNodeAttribute(Mesh);
	Parent.AddChild(Node);
	return Node;
}

inline const std::vector<std::array<double, 3>> TetraPoints = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {0, 0, 30}};
inline const std::vector<std::array<int, 3>> TetraTriangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
