// Feeds arbitrary bytes to the FBX reader as a binary or ASCII FBX file or an OBJ file (the first byte chooses the name
// the reader sees). Every read must either fail with a status text and leave the scene as it was, or give a tree whose
// meshes refer only to control points they have.
#include "../AssimpLeakSuppression.h"
#include "FbxAssimpReader.h"
#include "FbxFileCheck.h"

#include "fbxsdk.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void Check(bool bCondition)
{
	if (!bCondition)
	{
		std::abort();
	}
}

void Visit(const FbxNode& Node)
{
	const FbxAMatrix Global = Node.EvaluateGlobalTransform();
	if (const FbxMesh* Mesh = Node.GetMesh())
	{
		for (int Index = 0; Index < Mesh->GetControlPointsCount(); ++Index)
		{
			(void)Global.MultT(Mesh->GetControlPointAt(Index));
		}
		for (int Polygon = 0; Polygon < Mesh->GetPolygonCount(); ++Polygon)
		{
			Check(Mesh->GetPolygonSize(Polygon) >= 3);
			for (int Corner = 0; Corner < Mesh->GetPolygonSize(Polygon); ++Corner)
			{
				const int Index = Mesh->GetPolygonVertex(Polygon, Corner);
				Check(Index >= 0 && Index < Mesh->GetControlPointsCount());
			}
		}
	}
	for (int Index = 0; Index < Node.GetChildCount(); ++Index)
	{
		Check(Node.GetChild(Index)->GetParent() == &Node);
		Visit(*Node.GetChild(Index));
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
	{
		return 0;
	}
	const char* Name = Data[0] % 2 == 0 ? "Fuzz.fbx" : "Fuzz.obj";
	const EFbxFileKind Kind = FbxFileCheck::DetectKind(Name, Data + 1, Size - 1);
	FbxManager* Manager = FbxManager::Create();
	FbxScene* Scene = FbxScene::Create(Manager, "Fuzz");
	FbxStatus Status;
	if (FbxAssimpReader::ReadScene(*Scene, Data + 1, Size - 1, Kind, Status))
	{
		Check(!Status.Error());
		Visit(*Scene->GetRootNode());
		FbxSystemUnit::cm.ConvertScene(Scene);
		FbxAxisSystem(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded).ConvertScene(Scene);
		Visit(*Scene->GetRootNode());
	}
	else
	{
		Check(Status.Error() && *Status.GetErrorString() != '\0');
		Check(Scene->GetRootNode()->GetChildCount() == 0);
	}
	Manager->Destroy();
	return 0;
}
