/*
 * Opens and closes the FBX SDK session and holds the naming, axis and mesh rules used on both
 * sides of a collision exchange. A caller creates the context, checks its Scene, and passes it to
 * AddMeshNode for each mesh; the nodes live in that scene and go when the context does.
 */
#include "Import/TWFbxContext.h"

#include "Containers/StringConv.h"
#include "Core/Geometry/TWMesh.h"

#include "fbxsdk.h"

FTWFbxContext::FTWFbxContext() : Manager(FbxManager::Create())
{
	if (!Manager)
	{
		return;
	}
	Manager->SetIOSettings(FbxIOSettings::Create(Manager, IOSROOT));
	Scene = FbxScene::Create(Manager, TCHAR_TO_UTF8(TEXT("Tarnwick")));
}

FTWFbxContext::~FTWFbxContext()
{
	if (Manager)
	{
		Manager->Destroy();
	}
}

FbxAxisSystem TW::UCX::GetCollisionAxisSystem()
{
	return FbxAxisSystem(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded);
}

bool TW::UCX::FindCollisionPrefix(const FString& Name, ETWHullType& OutType)
{
	struct FPrefix
	{
		const TCHAR* Text;
		ETWHullType Type;
	};
	// The underscore is part of the match, so a mesh named "UCXTable" is not taken for collision.
	static const FPrefix Prefixes[] = {{TEXT("UCX_"), ETWHullType::Convex},
									   {TEXT("UBX_"), ETWHullType::Box},
									   {TEXT("USP_"), ETWHullType::Sphere},
									   {TEXT("UCP_"), ETWHullType::Capsule}};
	for (const FPrefix& Prefix : Prefixes)
	{
		if (Name.StartsWith(Prefix.Text, ESearchCase::IgnoreCase))
		{
			OutType = Prefix.Type;
			return true;
		}
	}
	// OutType is left as the caller set it when no prefix matches.
	return false;
}

FString TW::UCX::MakeCollisionNodeName(ETWHullType Type, const FString& MeshName, int32 Index)
{
	const TCHAR* Prefix = Type == ETWHullType::Box		 ? TEXT("UBX")
						  : Type == ETWHullType::Sphere	 ? TEXT("USP")
						  : Type == ETWHullType::Capsule ? TEXT("UCP")
														 : TEXT("UCX");
	// The index is padded to two digits but not cut: 3 gives "UCX_Chair_03" and 120 gives
	// "UCX_Chair_120".
	return FString::Printf(TEXT("%s_%s_%02d"), Prefix, *MeshName, Index);
}

void TW::UCX::AddMeshNode(FTWFbxContext& Context, const FString& Name, const FTWMesh& Mesh)
{
	// Held in a local so that the converted text outlives both Create calls that read its pointer.
	const FTCHARToUTF8 Utf8Name(*Name);
	FbxNode* Node = FbxNode::Create(Context.Scene, Utf8Name.Get());
	FbxMesh* FbxGeometry = FbxMesh::Create(Context.Scene, Utf8Name.Get());
	FbxGeometry->InitControlPoints(Mesh.Vertices.Num());
	// The array has its size only after InitControlPoints, so the pointer must be fetched after
	// that call.
	FbxVector4* ControlPoints = FbxGeometry->GetControlPoints();
	for (int32 Index = 0; Index < Mesh.Vertices.Num(); ++Index)
	{
		const FVector3d& Vertex = Mesh.Vertices[Index];
		ControlPoints[Index] = FbxVector4(Vertex.X, Vertex.Y, Vertex.Z, 1.0);
	}
	// FBX faces are right-handed (counter-clockwise seen from their front); the engine's run the other way round.
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		// A triangle (0, 1, 2) is written as 0, 2, 1: swapping the last two corners reverses the
		// winding and keeps the first corner.
		FbxGeometry->BeginPolygon(-1, -1, -1, true);
		FbxGeometry->AddPolygon(Triangle.X, -1);
		FbxGeometry->AddPolygon(Triangle.Z, -1);
		FbxGeometry->AddPolygon(Triangle.Y, -1);
		FbxGeometry->EndPolygon();
	}
	Node->SetNodeAttribute(FbxGeometry);
	Context.Scene->GetRootNode()->AddChild(Node);
}
