/*
 * Reads the skinned triangle meshes of a source file through assimp and turns them into import
 * data in engine units and axes, and can then create a mesh and skeleton asset from it. Reading
 * goes through one gate that refuses damaged files before and after assimp sees them. The skeleton
 * is worked out first, from the bones' bind poses and the node hierarchy, because the influences
 * gathered afterwards refer to bones by their index in it. Static meshes in the file are skipped.
 */
#include "Import/SkeletalMeshSourceReader.h"

#include "AssimpImportLog.h"
#include "GltfSkinWeightCheck.h"
#include "SourceFileCheck.h"

#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace SkeletalMeshImportData;

// Triangulation and sorting by primitive type leave triangles in meshes of their own. No flag
// changes axes, winding or UVs; ReadFile does that itself.
constexpr unsigned int ReadFlags = aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure;

// Returns null with a reason in OutError on failure. The scene belongs to Importer, so the caller
// must keep Importer alive for as long as it uses the result.
const aiScene* ReadScene(Assimp::Importer& Importer, const FString& Filename, FString& OutError)
{
	if (!SourceFileCheck::Check(Filename, OutError))
	{
		return nullptr;
	}
	// Assimp drops bad glTF weights and joints without a word, and crashes on some damaged skins: they are refused
	// before it reads the file.
	if (GltfSkinWeightCheck::IsGltfFile(Filename) && !GltfSkinWeightCheck::CheckSkinWeights(Filename, OutError))
		return nullptr;
	// Created before the read because it is asked afterwards whether anything was dropped on the
	// way.
	const FAssimpImportLog ImportLog;
	const aiScene* Scene = Importer.ReadFile(*Filename, ReadFlags);
	// Assimp can return a scene and still flag it as incomplete, so a non-null pointer is not
	// enough.
	if (!Scene || (Scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !Scene->mRootNode)
	{
		OutError = SourceFileCheck::DescribeReadFailure(Filename, Importer.GetErrorString());
		return nullptr;
	}
	if (!ImportLog.CheckNothingDropped(Filename, OutError))
	{
		return nullptr;
	}
	return Scene;
}

bool IsSkinned(const aiMesh& Mesh)
{
	return Mesh.mNumBones > 0 && (Mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE);
}

// The file-to-engine change of units and axes as a matrix (assimp's column-vector convention): a uniform scale
// and, for Y-up files, the quarter turn about X that takes (x, y, z) to (x, -z, y).
aiMatrix4x4 ConversionOf(const aiScene& Scene, const FString& Filename)
{
	std::string Ext(*FPaths::GetExtension(Filename));
	for (char& C : Ext)
		C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
	// glTF is defined in metres with Y up, hence 100 to reach centimetres. FBX states its own unit
	// and up axis in the metadata, and other formats are taken as they are.
	double Scale = 1.0;
	bool bYUp = false;
	if (Ext == "gltf" || Ext == "glb")
	{
		Scale = 100.0;
		bYUp = true;
	}
	else if (Ext == "fbx" && Scene.mMetaData)
	{
		double UnitScale = 1.0;
		float UnitScaleF = 1.0f;
		int32_t UpAxis = 2;
		// The typed lookup fails when the stored type differs, so the factor is tried as double
		// and then as float. Zero, negative or non-finite factors are ignored, as they would make
		// the matrix unusable or mirror the mesh.
		if (Scene.mMetaData->Get("UnitScaleFactor", UnitScale) && std::isfinite(UnitScale) && UnitScale > 0.0)
			Scale = UnitScale;
		else if (Scene.mMetaData->Get("UnitScaleFactor", UnitScaleF) && std::isfinite(UnitScaleF) && UnitScaleF > 0.0f)
			Scale = UnitScaleF;
		if (Scene.mMetaData->Get("UpAxis", UpAxis))
			bYUp = UpAxis == 1;
	}
	const ai_real S = static_cast<ai_real>(Scale);
	// With a scale of 100, the Y-up point (1, 2, 3) becomes (100, -300, 200).
	if (bYUp)
		return aiMatrix4x4(S, 0, 0, 0, 0, 0, -S, 0, 0, S, 0, 0, 0, 0, 0, 1);
	return aiMatrix4x4(S, 0, 0, 0, 0, S, 0, 0, 0, 0, S, 0, 0, 0, 0, 1);
}

// Multiplies each parent in from the left on the way up, giving root * ... * node. A null node
// yields the identity, which the callers use for a mesh that no node places.
aiMatrix4x4 GlobalTransformOf(const aiNode* Node)
{
	aiMatrix4x4 Result;
	for (; Node; Node = Node->mParent)
		Result = Node->mTransformation * Result;
	return Result;
}

// The first node that instances each mesh.
void FindMeshNodes(const aiNode* Node, std::map<unsigned int, const aiNode*>& OutNodeOfMesh)
{
	for (unsigned int Index = 0; Index < Node->mNumMeshes; ++Index)
		OutNodeOfMesh.try_emplace(Node->mMeshes[Index], Node);
	for (unsigned int Child = 0; Child < Node->mNumChildren; ++Child)
		FindMeshNodes(Node->mChildren[Child], OutNodeOfMesh);
}

// Ordered root first, so that two paths can be compared from the front to find their common
// ancestors.
std::vector<const aiNode*> PathFromRoot(const aiNode* Node)
{
	std::vector<const aiNode*> Path;
	for (; Node; Node = Node->mParent)
		Path.insert(Path.begin(), Node);
	return Path;
}

// Walks depth first and appends a node before its children, which gives the parent-first order the
// builder demands. A node outside the set adds no bone and hands its parent's index on to its
// children.
void CollectBones(const aiNode* Node, const std::set<const aiNode*>& InSkeleton, int32 ParentIndex,
				  std::vector<std::pair<const aiNode*, int32>>& OutBones)
{
	int32 Index = ParentIndex;
	if (InSkeleton.count(Node))
	{
		Index = static_cast<int32>(OutBones.size());
		OutBones.emplace_back(Node, ParentIndex);
	}
	for (unsigned int Child = 0; Child < Node->mNumChildren; ++Child)
		CollectBones(Node->mChildren[Child], InSkeleton, Index, OutBones);
}

// Engine-space transform from an engine-space matrix in assimp's convention.
FTransform ToTransform(const aiMatrix4x4& M)
{
	// Transposed because assimp keeps the translation in the last column and FMatrix in the last
	// row: M[0][3] goes to Matrix.M[3][0].
	FMatrix Matrix;
	for (int32 Row = 0; Row < 4; ++Row)
		for (int32 Column = 0; Column < 4; ++Column)
			Matrix.M[Row][Column] = M[Column][Row];
	return FTransform(Matrix);
}

FString MaterialNameOf(const aiScene& Scene, unsigned int MaterialIndex)
{
	aiString Name;
	if (MaterialIndex < Scene.mNumMaterials && Scene.mMaterials[MaterialIndex]->Get(AI_MATKEY_NAME, Name) == AI_SUCCESS &&
		Name.length > 0)
		return FString(Name.C_Str());
	return FString::Printf(TEXT("Material_%u"), MaterialIndex);
}

FVector3f ToVector(const aiVector3D& V)
{
	return FVector3f(static_cast<float>(V.x), static_cast<float>(V.y), static_cast<float>(V.z));
}
} // namespace

// Runs the full read with all its checks, so it costs as much as loading the file. A file that
// cannot be read counts as having no skinned mesh, and the reason is dropped.
bool FSkeletalMeshSourceReader::HasSkinnedMesh(const FString& Filename)
{
	Assimp::Importer Importer;
	FString Error;
	const aiScene* Scene = ReadScene(Importer, Filename, Error);
	if (!Scene)
		return false;
	for (unsigned int Index = 0; Index < Scene->mNumMeshes; ++Index)
		if (IsSkinned(*Scene->mMeshes[Index]))
			return true;
	return false;
}

// Works in a local Data that is moved to OutData at the end, so a failed read leaves OutData
// unchanged.
bool FSkeletalMeshSourceReader::ReadFile(const FString& Filename, FSkeletalMeshImportData& OutData, FString& OutError)
{
	OutError.Empty();
	Assimp::Importer Importer;
	const aiScene* Scene = ReadScene(Importer, Filename, OutError);
	if (!Scene)
		return false;
	const aiMatrix4x4 Conversion = ConversionOf(*Scene, Filename);
	aiMatrix4x4 InverseConversion = Conversion;
	InverseConversion.Inverse();
	std::map<unsigned int, const aiNode*> NodeOfMesh;
	FindMeshNodes(Scene->mRootNode, NodeOfMesh);

	// Skinning bones by name, each with the bind pose of its first mesh (file space).
	std::map<std::string, aiMatrix4x4> BindPoseOfBone;
	std::vector<const aiNode*> BoneNodes;
	for (unsigned int MeshIndex = 0; MeshIndex < Scene->mNumMeshes; ++MeshIndex)
	{
		const aiMesh& Mesh = *Scene->mMeshes[MeshIndex];
		if (!IsSkinned(Mesh))
			continue;
		const aiNode* MeshNode = NodeOfMesh.count(MeshIndex) ? NodeOfMesh[MeshIndex] : nullptr;
		const aiMatrix4x4 MeshGlobal = GlobalTransformOf(MeshNode);
		for (unsigned int BoneIndex = 0; BoneIndex < Mesh.mNumBones; ++BoneIndex)
		{
			const aiBone& Bone = *Mesh.mBones[BoneIndex];
			const aiNode* Node = Scene->mRootNode->FindNode(Bone.mName);
			if (!Node)
			{
				OutError = FString::Printf(TEXT("Bone '%s' in '%s' has no node in the file's hierarchy."), Bone.mName.C_Str(),
										   *Filename);
				return false;
			}
			// The offset matrix takes mesh space to bone space, so its inverse is the bone's bind
			// pose within the mesh, and the mesh node's global transform carries that into file
			// space.
			aiMatrix4x4 BoneToMesh = Bone.mOffsetMatrix;
			BoneToMesh.Inverse();
			// The first mesh to use a bone sets its bind pose, and BoneNodes gets one entry per
			// bone name.
			if (BindPoseOfBone.try_emplace(Bone.mName.C_Str(), MeshGlobal * BoneToMesh).second)
				BoneNodes.push_back(Node);
		}
	}
	if (BoneNodes.empty())
	{
		OutError = FString::Printf(TEXT("Source file '%s' contains no skinned triangles."), *Filename);
		return false;
	}

	// The skeleton: the nearest common ancestor of the bones, and every node on the way down to each bone.
	std::vector<const aiNode*> Common = PathFromRoot(BoneNodes[0]);
	// Keeps the shared start of all paths: Root/Hips/Spine and Root/Hips/Leg leave Root/Hips, so
	// Hips becomes the skeleton root. All paths begin at the scene's root node, so Common never
	// becomes empty.
	for (const aiNode* Node : BoneNodes)
	{
		const std::vector<const aiNode*> Path = PathFromRoot(Node);
		size_t Shared = 0;
		while (Shared < Common.size() && Shared < Path.size() && Common[Shared] == Path[Shared])
			++Shared;
		Common.resize(Shared);
	}
	const aiNode* SkeletonRoot = Common.back();
	std::set<const aiNode*> InSkeleton;
	// Stops after including SkeletonRoot. If that is the scene root, its parent is null and the
	// walk ends there as well.
	for (const aiNode* Node : BoneNodes)
		for (const aiNode* Walk = Node; Walk && Walk != SkeletonRoot->mParent; Walk = Walk->mParent)
			InSkeleton.insert(Walk);
	std::vector<std::pair<const aiNode*, int32>> Bones;
	CollectBones(SkeletonRoot, InSkeleton, INDEX_NONE, Bones);

	FSkeletalMeshImportData Data;
	std::map<std::string, int32> BoneIndexOfName;
	std::vector<aiMatrix4x4> EngineGlobals;
	for (const auto& [Node, ParentIndex] : Bones)
	{
		const std::string Name = Node->mName.C_Str();
		const auto Bind = BindPoseOfBone.find(Name);
		// Nodes between bones have no bind pose and take their transform from the scene hierarchy.
		const aiMatrix4x4 FileGlobal = Bind != BindPoseOfBone.end() ? Bind->second : GlobalTransformOf(Node);
		// A change of basis, so the unit scale reaches the translation but does not end up in the
		// bone's own scale: a glTF bone at (0, 1, 0) moves to (0, 0, 100) and keeps scale 1.
		const aiMatrix4x4 EngineGlobal = Conversion * FileGlobal * InverseConversion;
		aiMatrix4x4 Local = EngineGlobal;
		if (ParentIndex != INDEX_NONE)
		{
			// Reference poses are relative to the parent. The parent's global is already stored,
			// because CollectBones lists parents first.
			aiMatrix4x4 ParentInverse = EngineGlobals[static_cast<size_t>(ParentIndex)];
			ParentInverse.Inverse();
			Local = ParentInverse * EngineGlobal;
		}
		BoneIndexOfName.try_emplace(Name, static_cast<int32>(Data.RefBonesBinary.Num()));
		EngineGlobals.push_back(EngineGlobal);
		FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
		Bone.Name = FString(Name.c_str());
		Bone.ParentIndex = ParentIndex;
		Bone.NumChildren = 0;
		Bone.BonePos.Transform = FTransform3f(ToTransform(Local));
		if (ParentIndex != INDEX_NONE)
			++Data.RefBonesBinary[ParentIndex].NumChildren;
	}

	std::map<unsigned int, uint8> SlotOfMaterial;
	// The widest skinned mesh sets the channel count for all of them; meshes with fewer channels
	// leave the rest at the default.
	uint32 NumTexCoords = 0;
	for (unsigned int MeshIndex = 0; MeshIndex < Scene->mNumMeshes; ++MeshIndex)
		if (IsSkinned(*Scene->mMeshes[MeshIndex]))
			NumTexCoords = FMath::Max<uint32>(NumTexCoords,
											  FMath::Min<uint32>(Scene->mMeshes[MeshIndex]->GetNumUVChannels(), MAX_TEXCOORDS));
	Data.NumTexCoords = NumTexCoords;
	Data.bHasNormals = true;
	for (unsigned int MeshIndex = 0; MeshIndex < Scene->mNumMeshes; ++MeshIndex)
	{
		const aiMesh& Mesh = *Scene->mMeshes[MeshIndex];
		if (!IsSkinned(Mesh))
			continue;
		const aiMatrix4x4 ToEngine =
			Conversion * GlobalTransformOf(NodeOfMesh.count(MeshIndex) ? NodeOfMesh[MeshIndex] : nullptr);
		// Normals need the inverse transpose to stay perpendicular under uneven scale: a stretch
		// of (2, 1, 1) has to scale them by (0.5, 1, 1).
		aiMatrix3x3 NormalMatrix(ToEngine);
		NormalMatrix.Inverse().Transpose();
		// The slot number is taken from the map's size before insertion, giving 0 to 255 for the
		// first 256 materials. The next would wrap to 0, but the size is then 257 and the import
		// is refused.
		auto [SlotIt, bNewSlot] = SlotOfMaterial.try_emplace(Mesh.mMaterialIndex, static_cast<uint8>(SlotOfMaterial.size()));
		if (bNewSlot)
		{
			if (SlotOfMaterial.size() > 256)
			{
				OutError = FString::Printf(TEXT("Source file '%s' uses more than 256 materials."), *Filename);
				return false;
			}
			Data.Materials.Add(FMaterial{MaterialNameOf(*Scene, Mesh.mMaterialIndex)});
		}
		// Each vertex adds one point and one wedge, so the two share an index. After a mesh of 100
		// vertices, vertex 5 of the next is point and wedge 105.
		const int32 FirstPoint = Data.Points.Num();
		for (unsigned int V = 0; V < Mesh.mNumVertices; ++V)
		{
			Data.Points.Add(ToVector(ToEngine * Mesh.mVertices[V]));
			FVertex& Wedge = Data.Wedges.AddDefaulted_GetRef();
			Wedge.VertexIndex = static_cast<uint32>(FirstPoint + static_cast<int32>(V));
			Wedge.MatIndex = SlotIt->second;
			// V is flipped, so 0.25 becomes 0.75.
			for (uint32 Channel = 0; Channel < NumTexCoords; ++Channel)
				if (Mesh.mTextureCoords[Channel])
					Wedge.UVs[Channel] = FVector2f(Mesh.mTextureCoords[Channel][V].x, 1.0f - Mesh.mTextureCoords[Channel][V].y);
		}
		for (unsigned int F = 0; F < Mesh.mNumFaces; ++F)
		{
			const aiFace& Face = Mesh.mFaces[F];
			if (Face.mNumIndices != 3)
				continue;
			FTriangle& Triangle = Data.Faces.AddDefaulted_GetRef();
			Triangle.MatIndex = SlotIt->second;
			// The file's faces are right-handed; the engine's front side is that of (V2 - V0) x (V1 - V0), so the
			// second and third corners change places (the conversion matrix is a rotation and keeps the order).
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				// Corners 0, 1, 2 read file indices 0, 2, 1, so the face (4, 5, 6) is stored as
				// (4, 6, 5).
				const unsigned int Index = Face.mIndices[Corner == 0 ? 0 : 3 - Corner];
				Triangle.WedgeIndex[Corner] = static_cast<uint32>(FirstPoint) + Index;
				if (Mesh.mNormals)
				{
					// Normalised again because the matrix carries the inverse of the unit scale:
					// at 100 a unit normal would shrink to 0.01.
					aiVector3D Normal = NormalMatrix * Mesh.mNormals[Index];
					Normal.Normalize();
					Triangle.TangentZ[Corner] = ToVector(Normal);
				}
			}
		}
		for (unsigned int BoneIndex = 0; BoneIndex < Mesh.mNumBones; ++BoneIndex)
		{
			const aiBone& Bone = *Mesh.mBones[BoneIndex];
			// The lookup cannot fail, since each bone of a skinned mesh had its node found above
			// and added to the skeleton.
			const int32 Target = BoneIndexOfName.at(Bone.mName.C_Str());
			for (unsigned int W = 0; W < Bone.mNumWeights; ++W)
			{
				const aiVertexWeight& Weight = Bone.mWeights[W];
				// Has to be checked before FirstPoint is added, because the sum could land on a
				// point of another mesh and pass the builder's range check.
				if (Weight.mVertexId >= Mesh.mNumVertices)
				{
					OutError = FString::Printf(TEXT("Bone '%s' in '%s' weights vertex %u of a mesh with %u vertices."),
											   Bone.mName.C_Str(), *Filename, Weight.mVertexId, Mesh.mNumVertices);
					return false;
				}
				Data.Influences.Add(FRawBoneInfluence{static_cast<float>(Weight.mWeight),
													  FirstPoint + static_cast<int32>(Weight.mVertexId), Target});
			}
		}
	}
	if (Data.Faces.Num() == 0)
	{
		OutError = FString::Printf(TEXT("Source file '%s' contains no skinned triangles."), *Filename);
		return false;
	}
	OutData = MoveTemp(Data);
	return true;
}

// For /Game/Chars/Hero this creates the mesh Hero and, in a package of its own, the skeleton
// Hero_Skeleton. Both are left in memory and marked dirty; nothing is saved here.
USkeletalMesh* FSkeletalMeshSourceReader::ImportSkeletalMesh(const FString& SourceFile, const FString& DestPackageName,
															 FString& OutError)
{
	if (!FPackageName::IsValidLongPackageName(DestPackageName))
	{
		OutError = FString::Printf(TEXT("'%s' is not a valid package name (expected /Game/Path/Name)."), *DestPackageName);
		return nullptr;
	}
	FSkeletalMeshImportData Data;
	if (!ReadFile(SourceFile, Data, OutError))
		return nullptr;
	const FString AssetName = FPackageName::GetLongPackageAssetName(DestPackageName);
	// Built in the transient package and renamed on success, so a failed build does not create the
	// destination package.
	USkeletalMesh* Mesh =
		NewObject<USkeletalMesh>(GetTransientPackage(), NAME_None, RF_Public | RF_Standalone | RF_Transactional);
	if (!FSkeletalMeshImportBuilder::Build(Mesh, Data, OutError))
	{
		OutError = FString::Printf(TEXT("Source file '%s' has an unusable skeleton or skin: %s"), *SourceFile, *OutError);
		return nullptr;
	}
	UPackage* Package = CreatePackage(*DestPackageName);
	Mesh->Rename(*AssetName, Package);
	UPackage* SkeletonPackage = CreatePackage(*(DestPackageName + TEXT("_Skeleton")));
	USkeleton* Skeleton = NewObject<USkeleton>(SkeletonPackage, FName(*(AssetName + TEXT("_Skeleton"))),
											   RF_Public | RF_Standalone | RF_Transactional);
	// The bone tree is filled from the mesh's reference skeleton, so this has to follow Build.
	// Unlike check, verify still evaluates its expression when checks are compiled out.
	verify(Skeleton->MergeAllBonesToBoneTree(Mesh));
	Mesh->SetSkeleton(Skeleton);
	Package->SetDirtyFlag(true);
	SkeletonPackage->SetDirtyFlag(true);
	return Mesh;
}
