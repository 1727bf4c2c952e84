/*
 * Turns a file's bytes into nodes and meshes of an FbxScene by way of assimp. The bytes of an FBX
 * file first pass the structure check of their kind, assimp then parses them, and a builder walks
 * assimp's tree with two running matrices that collect helper transforms until a real node takes
 * them. Everything is built under a detached staging node, so the scene root gains its children
 * only after the last step that can fail. A failure travels up as a false return, and its reason
 * ends in OutStatus.
 */
#include "FbxAssimpReader.h"

#include "AssimpLogCapture.h"

#include "fbxsdk.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// A double-precision assimp stops the build here: AddMeshes copies sizeof(float) bytes of each
// coordinate into its key, which would be only half of a double.
static_assert(sizeof(ai_real) == sizeof(float), "vertex positions are compared as 32-bit patterns");

// Assimp names its FBX pivot helper nodes "<node>_$AssimpFbx$_<Component>".
constexpr char HelperMarker[] = "_$AssimpFbx$_";

FbxAMatrix ToMatrix(const aiMatrix4x4& M)
{
	const float* Rows[4] = {&M.a1, &M.b1, &M.c1, &M.d1};
	FbxAMatrix Result;
	// Only the upper three rows are copied; the last row keeps what the FbxAMatrix constructor put
	// there. Stepping along a row pointer relies on aiMatrix4x4 storing the four values of a row
	// next to each other.
	for (int Row = 0; Row < 3; ++Row)
	{
		for (int Column = 0; Column < 4; ++Column)
		{
			Result.Set(Row, Column, static_cast<double>(Rows[Row][Column]));
		}
	}
	return Result;
}

// Builds SDK nodes from assimp's tree. One builder serves one read: NodeCount adds up over the
// whole walk, and Error holds the reason once a call has returned false.
class FSceneBuilder
{
public:
	FSceneBuilder(FbxScene& InScene, const aiScene& InSource) : Scene(InScene), Source(InSource) {}

	// Nodes under Parent for every child of the source node, whose transform the children inherit.
	bool AddChildren(const aiNode& Node, FbxNode& Parent, const FbxAMatrix& Inherited, int Depth)
	{
		if (Node.mNumChildren > 0 && !Node.mChildren)
		{
			return Fail("a node's children are missing");
		}
		for (unsigned Index = 0; Index < Node.mNumChildren; ++Index)
		{
			if (!Node.mChildren[Index] || !AddNode(*Node.mChildren[Index], Parent, Inherited, FbxAMatrix(), Depth + 1))
			{
				// AddNode sets Error whenever it returns false, so an empty Error here means that
				// the child pointer was null.
				return Error.empty() ? Fail("a node is missing") : false;
			}
		}
		return true;
	}

	// One source node: a helper folds its transform into Local (pivot and node transforms) or Geometric (geometric
	// transforms; their inverses, which assimp puts above the children, are dropped because the SDK's geometric
	// transform never reaches the children); any other node becomes an FbxNode. A chain of helpers with one child each
	// is followed in a loop, so that only nodes and branches cost a level of recursion.
	bool AddNode(const aiNode& Node, FbxNode& Parent, const FbxAMatrix& Local, const FbxAMatrix& Geometric, int Depth)
	{
		if (Depth > FbxAssimpReader::MaxDepth)
		{
			return Fail("the node hierarchy is too large");
		}
		FbxAMatrix ChainLocal = Local;
		FbxAMatrix ChainGeometric = Geometric;
		for (const aiNode* Current = &Node;;)
		{
			// Counted inside the loop because following a chain of helpers does not raise Depth;
			// this count is what bounds the length of a chain.
			if (++NodeCount > FbxAssimpReader::MaxNodes)
			{
				return Fail("the node hierarchy is too large");
			}
			const std::string Name(Current->mName.C_Str());
			const size_t Marker = Name.find(HelperMarker);
			if (Marker == std::string::npos)
			{
				// The collected helpers stand to the left of the node's own matrix, as parents do:
				// helpers T and then R above a node N give T * R * N.
				FbxNode& Created = *MakeNode(Name, Parent, ChainLocal * ToMatrix(Current->mTransformation), ChainGeometric);
				// The new node now carries the whole chain, so its children start again from the
				// identity; handing ChainLocal on would apply it twice.
				return AddMeshes(*Current, Created) && AddChildren(*Current, Created, FbxAMatrix(), Depth);
			}
			// In "Arm_$AssimpFbx$_GeometricTranslationInverse" the marker is found at 3 and is 13
			// characters long, so Component starts at 16 and reads "GeometricTranslationInverse".
			// The - 1 leaves out the literal's terminator.
			const std::string Component = Name.substr(Marker + sizeof(HelperMarker) - 1);
			const bool bGeometric = Component.rfind("Geometric", 0) == 0;
			const bool bInverse = Component.size() >= 7 && Component.compare(Component.size() - 7, 7, "Inverse") == 0;
			// The "Inverse" ending matters for geometric helpers only: "RotationPivotInverse"
			// belongs to the local transform and is multiplied in, whereas
			// "GeometricTranslationInverse" goes into neither matrix.
			if (!bGeometric)
			{
				ChainLocal = ChainLocal * ToMatrix(Current->mTransformation);
			}
			else if (!bInverse)
			{
				ChainGeometric = ChainGeometric * ToMatrix(Current->mTransformation);
			}
			// A helper that holds meshes gets a node of its own, named by the part before the
			// marker. The chain continues below it unchanged, so nodes found further down become
			// siblings of that node, not its children.
			if (Current->mNumMeshes > 0 &&
				!AddMeshes(*Current, *MakeNode(Name.substr(0, Marker), Parent, ChainLocal, ChainGeometric)))
			{
				return false;
			}
			if (Current->mNumChildren > 0 && !Current->mChildren)
			{
				return Fail("a node's children are missing");
			}
			// An only child that is null fails this test and is reported by the loop below.
			if (Current->mNumChildren == 1 && Current->mChildren[0])
			{
				Current = Current->mChildren[0];
				continue;
			}
			// Each branch starts from the chain collected so far and attaches to the same Parent,
			// since a helper leaves no node to attach to. Without children the chain simply ends
			// here.
			for (unsigned Index = 0; Index < Current->mNumChildren; ++Index)
			{
				if (!Current->mChildren[Index])
				{
					return Fail("a node is missing");
				}
				if (!AddNode(*Current->mChildren[Index], Parent, ChainLocal, ChainGeometric, Depth + 1))
				{
					return false;
				}
			}
			return true;
		}
	}

	// A node of the source node's name holding its meshes, without its children.
	bool AddMeshNode(const aiNode& Node, FbxNode& Parent)
	{
		return AddMeshes(Node, *MakeNode(Node.mName.C_Str(), Parent, FbxAMatrix(), FbxAMatrix()));
	}

	const std::string& GetError() const { return Error; }

private:
	// The scene owns the created node and callers only borrow the pointer. Geometric is split into
	// translation, rotation and scaling because the SDK keeps these three apart.
	FbxNode* MakeNode(const std::string& Name, FbxNode& Parent, const FbxAMatrix& Local, const FbxAMatrix& Geometric)
	{
		FbxNode* Node = FbxNode::Create(&Scene, Name.c_str());
		Node->SetLocalTransform(Local);
		Node->SetGeometricTranslation(FbxNode::eSourcePivot, Geometric.GetT());
		Node->SetGeometricRotation(FbxNode::eSourcePivot, Geometric.GetR());
		Node->SetGeometricScaling(FbxNode::eSourcePivot, Geometric.GetS());
		Parent.AddChild(Node);
		return Node;
	}

	// Every mesh of the source node into one FbxMesh: control points are the distinct positions (compared bit for bit)
	// in order of first use, polygons keep their corners.
	bool AddMeshes(const aiNode& Node, FbxNode& Target)
	{
		// Target stays without an attribute, which FbxBinaryWriter writes as a "Null" model.
		if (Node.mNumMeshes == 0)
		{
			return true;
		}
		if (!Node.mMeshes)
		{
			return Fail("a node's mesh list is missing");
		}
		FbxMesh* Mesh = nullptr;
		std::vector<FbxVector4> Points;
		std::vector<std::vector<int>> Polygons;
		// Shared by all of the node's mesh slots, so parts that touch use the same control points.
		// Two triangles of a quad given as six vertices with four distinct positions yield four
		// points and the polygons 0,1,2 and 0,2,3.
		std::map<std::array<uint32_t, 3>, int> PointIndex;
		for (unsigned Slot = 0; Slot < Node.mNumMeshes; ++Slot)
		{
			const unsigned MeshIndex = Node.mMeshes[Slot];
			if (MeshIndex >= Source.mNumMeshes || !Source.mMeshes || !Source.mMeshes[MeshIndex])
			{
				return Fail("a node refers to a mesh that does not exist");
			}
			const aiMesh& SourceMesh = *Source.mMeshes[MeshIndex];
			if (!Mesh)
			{
				// The merged mesh takes the name of the first slot's mesh, or the node's name if
				// that is empty.
				Mesh = FbxMesh::Create(&Scene, SourceMesh.mName.length > 0 ? SourceMesh.mName.C_Str() : Target.GetName());
			}
			if ((SourceMesh.mNumVertices > 0 && !SourceMesh.mVertices) || (SourceMesh.mNumFaces > 0 && !SourceMesh.mFaces))
			{
				return Fail("a mesh's vertices or faces are missing");
			}
			// Control point indices are ints. The sum counts vertices before equal ones are
			// merged, so it is an upper bound for every index assigned below.
			if (Points.size() + SourceMesh.mNumVertices > static_cast<size_t>(INT32_MAX))
			{
				return Fail("a mesh has too many vertices");
			}
			std::vector<int> Remap(SourceMesh.mNumVertices);
			for (unsigned Vertex = 0; Vertex < SourceMesh.mNumVertices; ++Vertex)
			{
				const aiVector3D& P = SourceMesh.mVertices[Vertex];
				// Comparing bits gives the map a strict order even for NaN, which a comparison of
				// floats would not. It also keeps 0.0 and -0.0 as two points.
				std::array<uint32_t, 3> Key;
				std::memcpy(&Key[0], &P.x, sizeof(float));
				std::memcpy(&Key[1], &P.y, sizeof(float));
				std::memcpy(&Key[2], &P.z, sizeof(float));
				// Points.size() is the index the position would get if it is new; for a known
				// position emplace changes nothing and returns the earlier entry.
				const auto Inserted = PointIndex.emplace(Key, static_cast<int>(Points.size()));
				if (Inserted.second)
				{
					Points.emplace_back(P.x, P.y, P.z, 1.0);
				}
				Remap[Vertex] = Inserted.first->second;
			}
			for (unsigned Face = 0; Face < SourceMesh.mNumFaces; ++Face)
			{
				const aiFace& SourceFace = SourceMesh.mFaces[Face];
				if (SourceFace.mNumIndices > 0 && !SourceFace.mIndices)
				{
					return Fail("a face's indices are missing");
				}
				std::vector<int> Polygon;
				for (unsigned Corner = 0; Corner < SourceFace.mNumIndices; ++Corner)
				{
					// Must come before the lookup in Remap, which has exactly mNumVertices
					// entries.
					if (SourceFace.mIndices[Corner] >= SourceMesh.mNumVertices)
					{
						return Fail("a face refers to a vertex that does not exist");
					}
					Polygon.push_back(Remap[SourceFace.mIndices[Corner]]);
				}
				// Points and lines are dropped, but the positions they use remain as control
				// points.
				if (Polygon.size() >= 3)
				{
					Polygons.push_back(std::move(Polygon));
				}
			}
		}
		// The number of points is final only after all slots are merged, so the mesh is filled
		// here. Mesh is not null: the node has at least one slot, and each slot either creates it
		// or returns.
		Mesh->InitControlPoints(static_cast<int>(Points.size()));
		for (size_t Index = 0; Index < Points.size(); ++Index)
		{
			Mesh->SetControlPointAt(Points[Index], static_cast<int>(Index));
		}
		for (const std::vector<int>& Polygon : Polygons)
		{
			Mesh->BeginPolygon();
			for (const int Index : Polygon)
			{
				Mesh->AddPolygon(Index);
			}
			Mesh->EndPolygon();
		}
		Target.SetNodeAttribute(Mesh);
		return true;
	}

	bool Fail(const char* Reason)
	{
		Error = Reason;
		return false;
	}

	FbxScene& Scene;
	const aiScene& Source;
	std::string Error;
	unsigned NodeCount = 0;
};

// False for a missing key and also for an entry stored under another type; OutValue then keeps its
// default.
template <typename T> bool ReadMeta(const aiScene& Source, const char* Key, T& OutValue)
{
	return Source.mMetaData && Source.mMetaData->Get(Key, OutValue);
}

// The unit and axes an FBX file declares (assimp reports them as scene metadata); those of the engine for OBJ.
void ReadSettings(const aiScene& Source, EFbxFileKind Kind, FbxGlobalSettings& OutSettings)
{
	if (Kind == EFbxFileKind::Obj)
	{
		OutSettings.SetSystemUnit(FbxSystemUnit::cm);
		OutSettings.SetAxisSystem(FbxAxisSystem(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded));
		return;
	}
	double Scale = 1.0;
	float ScaleF = 1.0f;
	// The lookup is strict about types, so the factor is tried as a double and then as a float.
	if (!ReadMeta(Source, "UnitScaleFactor", Scale))
	{
		Scale = ReadMeta(Source, "UnitScaleFactor", ScaleF) ? static_cast<double>(ScaleF) : 1.0;
	}
	// Zero, negative, infinite and NaN factors fall back to 1.
	OutSettings.SetSystemUnit(FbxSystemUnit(std::isfinite(Scale) && Scale > 0.0 ? Scale : 1.0));

	// Defaults for each key on its own: a file that declares only "UpAxis" still gets the other
	// five values from here.
	int32_t Values[6] = {1, 1, 2, 1, 0, 1};
	const char* Keys[6] = {"UpAxis", "UpAxisSign", "FrontAxis", "FrontAxisSign", "CoordAxis", "CoordAxisSign"};
	for (int Index = 0; Index < 6; ++Index)
	{
		ReadMeta(Source, Keys[Index], Values[Index]);
	}
	FbxAxisSystem Axes;
	// If the six values are refused, the scene keeps the axis system it already has.
	if (Axes.SetFromAxes(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5]))
	{
		OutSettings.SetAxisSystem(Axes);
	}
}
} // namespace

bool FbxAssimpReader::ReadScene(FbxScene& Scene, const uint8_t* Data, size_t Size, EFbxFileKind Kind, FbxStatus& OutStatus)
{
	std::string Reason;
	// The FBX kinds are checked before assimp sees the bytes; this also bounds nesting and parent
	// chains that its parser would follow recursively.
	const bool bStructureOk = Kind == EFbxFileKind::BinaryFbx  ? FbxFileCheck::CheckBinary(Data, Size, Reason)
							  : Kind == EFbxFileKind::AsciiFbx ? FbxFileCheck::CheckAscii(Data, Size, Reason)
															   : true;
	if (!bStructureOk)
	{
		OutStatus.SetCode(FbxStatus::eInvalidFile, ("File is corrupted: " + Reason + ".").c_str());
		return false;
	}
	// An empty text has balanced braces and passes CheckAscii, so it is caught here.
	if (Size == 0)
	{
		OutStatus.SetCode(FbxStatus::eInvalidFile, "File is corrupted: the file is empty.");
		return false;
	}

	Assimp::Importer Importer;
	// Makes assimp keep pivots as helper nodes, which AddNode relies on to tell geometric
	// transforms from local ones.
	Importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, true);
	const char* Hint = Kind == EFbxFileKind::Obj ? "obj" : "fbx";
	const aiScene* Source = nullptr;
	std::string Dropped;
	{
		// The capture lives only for the duration of the read, and its findings are copied out
		// before it ends. Importer owns the scene it returns, so it has to outlive the builder and
		// ReadSettings.
		const FAssimpLogCapture Log;
		Source = Importer.ReadFileFromMemory(Data, Size, aiProcess_ValidateDataStructure, Hint);
		Dropped = Log.GetDroppedData();
	}
	if (!Source || (Source->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !Source->mRootNode)
	{
		const std::string Text = std::string("Unable to read the file: ") +
								 (*Importer.GetErrorString() ? Importer.GetErrorString() : "the file holds no scene") + ".";
		OutStatus.SetCode(FbxStatus::eInvalidFile, Text.c_str());
		return false;
	}
	// A reader that skipped an object it could not read leaves a scene without it: no node of the file is taken then.
	if (!Dropped.empty())
	{
		OutStatus.SetCode(FbxStatus::eInvalidFile, ("File is corrupted: " + Dropped + ".").c_str());
		return false;
	}

	// The file's nodes are built under a detached node and move to the root only once all of them are read.
	FbxNode* Staging = FbxNode::Create(&Scene, "Staging");
	FSceneBuilder Builder(Scene, *Source);
	const aiNode& Root = *Source->mRootNode;
	// Assimp's root gets no FbxNode; its transform is passed to its children instead.
	bool bBuilt = Builder.AddChildren(Root, *Staging, ToMatrix(Root.mTransformation), 0);
	if (bBuilt && Root.mNumMeshes > 0)
	{
		bBuilt = Builder.AddMeshNode(Root, *Staging);
	}
	if (!bBuilt)
	{
		OutStatus.SetCode(FbxStatus::eInvalidFile, ("File is corrupted: " + Builder.GetError() + ".").c_str());
		return false;
	}
	// Settings are taken over only after the build has succeeded, so a failed read leaves the old
	// unit and axes.
	ReadSettings(*Source, Kind, Scene.GetGlobalSettings());
	// AddChild takes the node away from Staging, which shrinks the count and ends the loop. Taking
	// child 0 each time keeps the file's order.
	while (Staging->GetChildCount() > 0)
	{
		Scene.GetRootNode()->AddChild(Staging->GetChild(0));
	}
	Staging->Destroy();
	OutStatus.Clear();
	return true;
}
