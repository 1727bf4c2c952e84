/*
 * Writes small scenes with FbxExporter and checks the resulting file from two sides, once with
 * assimp directly and once with FbxImporter. BuildScene fills a session, Export saves it and
 * returns an error text, and the tests then compare the tree, transforms, points, unit and axes
 * with what was put in. The last test covers exports that must fail and the state they leave on
 * disk. Sessions own their scenes, so node and mesh pointers are good only while their session
 * lives.
 */
#include "FbxSceneTestUtils.h"
#include "TWTestTempFolder.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{
// In numbers this is up +Z (2), front +Y (1) and coord +X (0), the values the assimp test looks
// for in the file's metadata.
const FbxAxisSystem EngineAxes(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded);

// Root children: Render (with an unused fifth control point), "UCX_Räder_00" and a null node Group holding "Leaf" that
// sits 5 cm along X and carries a geometric offset.
void BuildScene(FFbxTestSession& Session)
{
	Session.Scene->GetGlobalSettings().SetSystemUnit(FbxSystemUnit::cm);
	Session.Scene->GetGlobalSettings().SetAxisSystem(EngineAxes);
	FbxNode* Root = Session.Scene->GetRootNode();
	// A copy, so that the extra point does not get into the shared TetraPoints.
	std::vector<std::array<double, 3>> RenderPoints = TetraPoints;
	RenderPoints.push_back({1, 1, 1});
	AddTestMesh(*Session.Scene, *Root, "Render", RenderPoints, TetraTriangles);
	// The name holds a two-byte UTF-8 character. The literal is split after it because a hex
	// escape takes as many hex digits as follow, and would swallow the "de" of "der".
	AddTestMesh(*Session.Scene, *Root,
				"UCX_R\xC3\xA4"
				"der_00",
				TetraPoints, TetraTriangles);
	FbxNode* Group = FbxNode::Create(Session.Scene, "Group");
	Root->AddChild(Group);
	FbxNode* Leaf = AddTestMesh(*Session.Scene, *Group, "Leaf", TetraPoints, TetraTriangles);
	FbxAMatrix Offset;
	Offset.SetT(FbxVector4(5, 0, 0));
	Leaf->SetLocalTransform(Offset);
	// A geometric offset moves the mesh but not the node, so the node's global translation stays
	// (5, 0, 0) while this 7 is stored apart from it.
	Leaf->SetGeometricTranslation(FbxNode::eSourcePivot, FbxVector4(0, 0, 7));
}

// Returns an empty string on success and the status text on failure, so a failed comparison prints
// the reason. The text is copied before Destroy because the status belongs to the exporter.
std::string Export(FFbxTestSession& Session, const std::string& File)
{
	FbxExporter* Exporter = FbxExporter::Create(Session.Manager, "Exporter");
	const bool bOk = Exporter->Initialize(File.c_str(), -1, Session.Manager->GetIOSettings()) && Exporter->Export(Session.Scene);
	const std::string Error = bOk ? std::string() : Exporter->GetStatus().GetErrorString();
	Exporter->Destroy();
	return Error;
}

// Searches depth first and gives the first node of that name, or null. Node itself must not be
// null, and the result belongs to the scene it was found in.
const aiNode* FindNode(const aiNode* Node, const std::string& Name)
{
	if (Name == Node->mName.C_Str())
	{
		return Node;
	}
	for (unsigned Index = 0; Index < Node->mNumChildren; ++Index)
	{
		if (const aiNode* Found = FindNode(Node->mChildren[Index], Name))
		{
			return Found;
		}
	}
	return nullptr;
}

// T must be the type assimp stored, since Get fails on a mismatch. A missing key is reported and
// gives a zero value, so the test goes on.
template <typename T> T Meta(const aiScene& Scene, const char* Key)
{
	T Value{};
	EXPECT_TRUE(Scene.mMetaData && Scene.mMetaData->Get(Key, Value)) << Key;
	return Value;
}
} // namespace

TEST(FbxExporter, AssimpReadsTheWrittenNodesPointsUnitAndAxes)
{
	const FTWTestTempFolder Folder("TarnwickFbx");
	FFbxTestSession Session;
	BuildScene(Session);
	const std::string File = Folder.File("Scene.fbx");
	ASSERT_EQ(Export(Session, File), "");

	Assimp::Importer Importer;
	// Zero flags ask for no post-processing, so the vertices are not joined or otherwise reworked.
	// The importer owns the scene and must outlive its use.
	const aiScene* Scene = Importer.ReadFile(File, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	EXPECT_EQ(Meta<int32_t>(*Scene, "UpAxis"), 2);
	EXPECT_EQ(Meta<int32_t>(*Scene, "UpAxisSign"), 1);
	EXPECT_EQ(Meta<int32_t>(*Scene, "FrontAxis"), 1);
	EXPECT_EQ(Meta<int32_t>(*Scene, "FrontAxisSign"), 1);
	EXPECT_EQ(Meta<int32_t>(*Scene, "CoordAxis"), 0);
	EXPECT_EQ(Meta<int32_t>(*Scene, "CoordAxisSign"), 1);
	EXPECT_EQ(Meta<float>(*Scene, "UnitScaleFactor"), 1.0f) << "assimp reports the unit as a float";

	for (const char* Name : {"Render",
							 "UCX_R\xC3\xA4"
							 "der_00",
							 "Group", "Leaf"})
	{
		EXPECT_NE(FindNode(Scene->mRootNode, Name), nullptr) << Name;
	}
	const aiNode* Render = FindNode(Scene->mRootNode, "Render");
	ASSERT_NE(Render, nullptr);
	ASSERT_EQ(Render->mNumMeshes, 1u);
	const aiMesh* Mesh = Scene->mMeshes[Render->mMeshes[0]];
	EXPECT_EQ(Mesh->mNumFaces, 4u);
	// Four triangles give twelve corner vertices, which the set reduces to four distinct
	// positions. The unused point (1, 1, 1) belongs to no face and so must not appear.
	std::set<std::array<float, 3>> Seen;
	for (unsigned Index = 0; Index < Mesh->mNumVertices; ++Index)
	{
		Seen.insert({Mesh->mVertices[Index].x, Mesh->mVertices[Index].y, Mesh->mVertices[Index].z});
	}
	const std::set<std::array<float, 3>> Expected = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {0, 0, 30}};
	EXPECT_EQ(Seen, Expected) << "positions in centimetres, unchanged";
	// Assimp represents the geometric offset as a helper node with this name, which shows that the
	// offset was written.
	EXPECT_NE(FindNode(Scene->mRootNode, "Leaf_$AssimpFbx$_GeometricTranslation"), nullptr);
}

TEST(FbxExporter, TheImporterReadsBackTheSameTreeTransformsAndPoints)
{
	const FTWTestTempFolder Folder("TarnwickFbx");
	FFbxTestSession Written;
	BuildScene(Written);
	const std::string File = Folder.File("Scene.fbx");
	ASSERT_EQ(Export(Written, File), "");

	// A second session with its own manager, so what is checked can come only from the file.
	FFbxTestSession Read;
	FbxImporter* Importer = FbxImporter::Create(Read.Manager, "Importer");
	ASSERT_TRUE(Importer->Initialize(File.c_str(), -1, Read.Manager->GetIOSettings())) << Importer->GetStatus().GetErrorString();
	ASSERT_TRUE(Importer->Import(Read.Scene)) << Importer->GetStatus().GetErrorString();
	Importer->Destroy();

	EXPECT_TRUE(Read.Scene->GetGlobalSettings().GetAxisSystem() == EngineAxes);
	EXPECT_EQ(Read.Scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), 1.0);
	FbxNode* Root = Read.Scene->GetRootNode();
	ASSERT_EQ(Root->GetChildCount(), 3);
	EXPECT_STREQ(Root->GetChild(0)->GetName(), "Render");
	EXPECT_STREQ(Root->GetChild(1)->GetName(), "UCX_R\xC3\xA4"
											   "der_00");
	EXPECT_STREQ(Root->GetChild(2)->GetName(), "Group");
	EXPECT_EQ(Root->GetChild(2)->GetMesh(), nullptr);
	ASSERT_EQ(Root->GetChild(2)->GetChildCount(), 1);
	const FbxNode* Leaf = Root->GetChild(2)->GetChild(0);
	EXPECT_STREQ(Leaf->GetName(), "Leaf");
	EXPECT_EQ(Leaf->GetChildCount(), 0) << "assimp's pivot helpers are folded into the node";
	EXPECT_EQ(Leaf->GetGeometricTranslation(FbxNode::eSourcePivot)[2], 7.0);
	EXPECT_EQ(Leaf->EvaluateGlobalTransform().GetT()[0], 5.0);

	// This mesh has no unused point, so its twelve face corners must weld to exactly four control
	// points.
	const FbxMesh* Mesh = Root->GetChild(1)->GetMesh();
	ASSERT_NE(Mesh, nullptr);
	ASSERT_EQ(Mesh->GetControlPointsCount(), 4) << "corners that assimp splits per face are welded again";
	ASSERT_EQ(Mesh->GetPolygonCount(), 4);
	for (int Polygon = 0; Polygon < 4; ++Polygon)
	{
		ASSERT_EQ(Mesh->GetPolygonSize(Polygon), 3);
		for (int Corner = 0; Corner < 3; ++Corner)
		{
			// Looks positions up through each corner's index, so welding may number the points
			// differently, but the corner order, and with it the winding, must hold. Polygon 0,
			// corner 1 refers to point 2 and expects (0, 20, 0).
			const FbxVector4 Point = Mesh->GetControlPointAt(Mesh->GetPolygonVertex(Polygon, Corner));
			const std::array<double, 3>& Expected =
				TetraPoints[static_cast<size_t>(TetraTriangles[static_cast<size_t>(Polygon)][static_cast<size_t>(Corner)])];
			EXPECT_EQ(Point[0], Expected[0]);
			EXPECT_EQ(Point[1], Expected[1]);
			EXPECT_EQ(Point[2], Expected[2]);
		}
	}
}

TEST(FbxExporter, AFailedExportKeepsTheFileThatWasThere)
{
	const FTWTestTempFolder Folder("TarnwickFbx");
	const std::string File = Folder.Write("Scene.fbx", "previous contents");
	FFbxTestSession Session;
	// AddTestMesh takes index 9 as it is although the points run from 0 to 3, so the fault first
	// shows in Export.
	FbxNode* Node = AddTestMesh(*Session.Scene, *Session.Scene->GetRootNode(), "Broken", TetraPoints, {{0, 1, 9}});
	ASSERT_NE(Node, nullptr);
	EXPECT_EQ(Export(Session, File), "Mesh 'Broken' has a polygon vertex index out of range.");
	std::ifstream In(File);
	std::string Contents((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	EXPECT_EQ(Contents, "previous contents");
	// Counts the folder's entries: Scene.fbx and nothing else.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path), std::filesystem::directory_iterator()), 1)
		<< "no temporary file is left behind";

	FFbxTestSession Valid;
	AddTestMesh(*Valid.Scene, *Valid.Scene->GetRootNode(), "Valid", TetraPoints, TetraTriangles);
	FbxExporter* Exporter = FbxExporter::Create(Valid.Manager, "Exporter");
	EXPECT_FALSE(Exporter->Initialize("", -1, nullptr));
	EXPECT_STREQ(Exporter->GetStatus().GetErrorString(), "No file name to export to");
	EXPECT_FALSE(Exporter->Initialize(File.c_str(), 3, nullptr));
	EXPECT_EQ(Exporter->GetStatus().GetCode(), FbxStatus::eInvalidParameter);
	// A missing folder does not fail Initialize, only Export, where the file is written. The same
	// exporter is used after two refused calls, so those must not block a later one.
	EXPECT_TRUE(Exporter->Initialize(Folder.File("Missing/Scene.fbx").c_str(), -1, nullptr));
	EXPECT_FALSE(Exporter->Export(Valid.Scene));
	EXPECT_STREQ(Exporter->GetStatus().GetErrorString(), ("Cannot write file: " + Folder.File("Missing/Scene.fbx")).c_str());
}
