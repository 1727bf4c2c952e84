#include "Import/StaticMeshSourceReader.h"

#include "AssimpImportLog.h"
#include "GltfSkinWeightCheck.h"
#include "SourceFileCheck.h"

#include "Engine/StaticMesh.h"
#include "Misc/PackageName.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstring>
#include <limits>
#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogStaticMeshImport, Log, All);

namespace
{
enum class ESourceConvention : uint8
{
	CentimetresZUp,
	MetresYUp,
	FbxMetadata,
};

ESourceConvention ConventionOf(const FString& Filename)
{
	const std::string Name(*Filename);
	const size_t Dot = Name.find_last_of('.');
	std::string Ext = Dot == std::string::npos ? std::string() : Name.substr(Dot + 1);
	for (char& C : Ext)
		C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
	if (Ext == "gltf" || Ext == "glb")
		return ESourceConvention::MetresYUp;
	if (Ext == "fbx")
		return ESourceConvention::FbxMetadata;
	return ESourceConvention::CentimetresZUp;
}

// Scale and whether the file's up axis is Y (then (x, y, z) becomes (x, -z, y): a quarter turn about X). Every
// source format is right-handed: its faces run counter-clockwise seen from outside, so (V1 - V0) x (V2 - V0) points
// outward. The turn keeps that order, and the engine's front side is that of (V2 - V0) x (V1 - V0), so the reader
// stores each face's corners in reverse (FileCornerOf).
void ReadConvention(const aiScene& Scene, ESourceConvention Convention, double& OutScale, bool& bOutYUp)
{
	OutScale = 1.0;
	bOutYUp = false;
	if (Convention == ESourceConvention::MetresYUp)
	{
		OutScale = 100.0;
		bOutYUp = true;
	}
	else if (Convention == ESourceConvention::FbxMetadata && Scene.mMetaData)
	{
		double UnitScale = 1.0;
		int32_t UpAxis = 2;
		if (Scene.mMetaData->Get("UnitScaleFactor", UnitScale) && std::isfinite(UnitScale) && UnitScale > 0.0)
			OutScale = UnitScale;
		else
		{
			float UnitScaleF = 1.0f;
			if (Scene.mMetaData->Get("UnitScaleFactor", UnitScaleF) && std::isfinite(UnitScaleF) && UnitScaleF > 0.0f)
				OutScale = UnitScaleF;
		}
		if (Scene.mMetaData->Get("UpAxis", UpAxis))
			bOutYUp = UpAxis == 1;
	}
}

// The file's corner that a face of NumCorners corners stores at Corner: the first corner stays first and the others
// run the other way round, which turns the right-handed face into the engine's winding.
unsigned int FileCornerOf(unsigned int Corner, unsigned int NumCorners)
{
	return Corner == 0 ? 0 : NumCorners - Corner;
}

FVector3f Convert(const aiVector3D& V, double Scale, bool bYUp)
{
	const FVector P = bYUp ? FVector(V.x, -V.z, V.y) : FVector(V.x, V.y, V.z);
	return FVector3f(P * Scale);
}

// A welded position: the exact float coordinates, with -0 taken as +0 (the two compare equal).
struct FImportWeldKey
{
	float X, Y, Z;
	bool operator==(const FImportWeldKey& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
};

uint32 GetTypeHash(const FImportWeldKey& Key)
{
	uint32 Bits[3];
	std::memcpy(Bits, &Key, sizeof(Bits));
	uint64 Hash = 1469598103934665603ull;
	for (const uint32 Word : Bits)
		Hash = (Hash ^ Word) * 1099511628211ull;
	return uint32(Hash ^ (Hash >> 29));
}

// The welded corners of a face turned to start at its (first) lowest vertex.
void TurnToLowestCorner(TArray<int32>& Corners)
{
	std::rotate(Corners.GetData(), std::min_element(Corners.GetData(), Corners.GetData() + Corners.Num()),
				Corners.GetData() + Corners.Num());
}

// Whether a face made earlier has the same welded corners in the same turn as Key (turned to its lowest corner).
// Such a face has Key's first side as an edge, so only the polygons of that edge's triangles are compared.
bool RepeatsEarlierFace(const FMeshDescription& Mesh, const TArray<int32>& Key, TArray<int32>& Scratch)
{
	const FEdgeID Edge = Mesh.GetVertexPairEdge(FVertexID(Key[0]), FVertexID(Key[1]));
	if (Edge == FEdgeID::Invalid)
		return false;
	for (const FTriangleID Triangle : Mesh.GetEdgeConnectedTriangleIDs(Edge))
	{
		const TArrayView<const FVertexInstanceID> Instances = Mesh.GetPolygonVertexInstances(Mesh.GetTrianglePolygon(Triangle));
		if (Instances.Num() != Key.Num())
			continue;
		Scratch.Reset();
		for (const FVertexInstanceID Instance : Instances)
			Scratch.Add(Mesh.GetVertexInstanceVertex(Instance).GetValue());
		TurnToLowestCorner(Scratch);
		if (Scratch == Key)
			return true;
	}
	return false;
}

FName SlotNameOf(const aiScene& Scene, unsigned int MaterialIndex)
{
	if (MaterialIndex < Scene.mNumMaterials)
	{
		aiString Name;
		if (Scene.mMaterials[MaterialIndex]->Get(AI_MATKEY_NAME, Name) == AI_SUCCESS && Name.length > 0)
			return FName(Name.C_Str());
	}
	return FName(*FString::Printf(TEXT("Material_%u"), MaterialIndex));
}
} // namespace

bool FStaticMeshSourceReader::ReadFile(const FString& Filename, FMeshDescription& OutMesh, TArray<FName>& OutSlotNames,
									   FString& OutError)
{
	OutError.Empty();
	if (!SourceFileCheck::Check(Filename, OutError))
	{
		return false;
	}
	// Assimp reads a glTF file's skins even for a static mesh, and crashes on some damaged ones.
	if (GltfSkinWeightCheck::IsGltfFile(Filename) && !GltfSkinWeightCheck::CheckSkinWeights(Filename, OutError))
	{
		return false;
	}
	Assimp::Importer Importer;
	const FAssimpImportLog ImportLog;
	// Node transforms are baked in; degenerate and point/line primitives are dropped, polygons stay polygons.
	const aiScene* Scene = Importer.ReadFile(*Filename, aiProcess_PreTransformVertices | aiProcess_SortByPType |
															aiProcess_FindDegenerates | aiProcess_ValidateDataStructure);
	if (!Scene || (Scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !Scene->mRootNode)
	{
		OutError = SourceFileCheck::DescribeReadFailure(Filename, Importer.GetErrorString());
		return false;
	}
	if (!ImportLog.CheckNothingDropped(Filename, OutError))
	{
		return false;
	}
	double Scale = 1.0;
	bool bYUp = false;
	ReadConvention(*Scene, ConventionOf(Filename), Scale, bYUp);

	FMeshDescription Mesh;
	FStaticMeshAttributes Attributes(Mesh);
	Attributes.Register();
	TArray<FName> SlotNames;
	std::map<unsigned int, FPolygonGroupID> GroupOfMaterial;
	// The description grows to its size once: vertices and corners as the file has them at most, one polygon per
	// face and a fan of corners - 2 triangles each.
	int64 SourceVertices = 0, SourceCorners = 0, SourceFaces = 0, SourceTriangles = 0;
	for (unsigned int MeshIndex = 0; MeshIndex < Scene->mNumMeshes; ++MeshIndex)
	{
		const aiMesh& Source = *Scene->mMeshes[MeshIndex];
		SourceVertices += Source.mNumVertices;
		for (unsigned int F = 0; F < Source.mNumFaces; ++F)
		{
			const unsigned int Corners = Source.mFaces[F].mNumIndices;
			SourceCorners += Corners >= 3 ? Corners : 0;
			SourceFaces += Corners >= 3 ? 1 : 0;
			SourceTriangles += Corners >= 3 ? Corners - 2 : 0;
		}
	}
	if (std::max({SourceVertices, SourceCorners, SourceTriangles}) > int64(std::numeric_limits<int32>::max()))
	{
		OutError = FString::Printf(TEXT("Source file '%s' has more elements than a mesh can hold."), *Filename);
		return false;
	}
	Mesh.ReserveNewVertices(int32(SourceVertices));
	Mesh.ReserveNewVertexInstances(int32(SourceCorners));
	Mesh.ReserveNewPolygons(int32(SourceFaces));
	Mesh.ReserveNewTriangles(int32(SourceTriangles));
	Mesh.ReserveNewEdges(int32(SourceCorners));
	// Welded vertices are kept in the engine's flat hash map, so that a mesh of a million faces costs no allocation
	// per face. A face that repeats an earlier one corner for corner (the same surface twice, facing the same way) is
	// left out, as degenerate faces are.
	TMap<FImportWeldKey, FVertexID> WeldedVertices;
	WeldedVertices.Reserve(int32(SourceVertices));
	TArray<int32> Key, Scratch;
	int64 Duplicates = 0;
	TArray<FVertexInstanceID> Corners;
	for (unsigned int MeshIndex = 0; MeshIndex < Scene->mNumMeshes; ++MeshIndex)
	{
		const aiMesh& Source = *Scene->mMeshes[MeshIndex];
		if (!(Source.mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON)))
			continue;
		TArray<FVertexID> VertexOf;
		for (unsigned int V = 0; V < Source.mNumVertices; ++V)
		{
			const FVector3f P = Convert(Source.mVertices[V], Scale, bYUp);
			if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z))
			{
				OutError = FString::Printf(TEXT("Source file '%s' contains non-finite vertex coordinates."), *Filename);
				return false;
			}
			const FImportWeldKey Weld{P.X + 0.0f, P.Y + 0.0f, P.Z + 0.0f};
			FVertexID* Welded = WeldedVertices.Find(Weld);
			if (!Welded)
			{
				Welded = &WeldedVertices.Add(Weld, Mesh.CreateVertex());
				Attributes.GetVertexPositions()[*Welded] = P;
			}
			VertexOf.Add(*Welded);
		}
		FPolygonGroupID& Group = GroupOfMaterial.try_emplace(Source.mMaterialIndex, FPolygonGroupID::Invalid).first->second;
		for (unsigned int F = 0; F < Source.mNumFaces; ++F)
		{
			const aiFace& Face = Source.mFaces[F];
			if (Face.mNumIndices < 3)
				continue;
			if (Group == FPolygonGroupID::Invalid)
			{
				Group = Mesh.CreatePolygonGroup();
				const FName SlotName = SlotNameOf(*Scene, Source.mMaterialIndex);
				Attributes.GetPolygonGroupMaterialSlotNames()[Group] = SlotName;
				SlotNames.Add(SlotName);
			}
			Key.Reset();
			for (unsigned int C = 0; C < Face.mNumIndices; ++C)
			{
				const unsigned int Index = Face.mIndices[FileCornerOf(C, Face.mNumIndices)];
				if (Index >= Source.mNumVertices)
				{
					OutError = FString::Printf(TEXT("Source file '%s' has a face with a vertex index out of range."), *Filename);
					return false;
				}
				Key.Add(VertexOf[static_cast<int32>(Index)].GetValue());
			}
			TurnToLowestCorner(Key);
			if (RepeatsEarlierFace(Mesh, Key, Scratch))
			{
				++Duplicates;
				continue;
			}
			Corners.Reset();
			for (unsigned int C = 0; C < Face.mNumIndices; ++C)
			{
				const unsigned int Index = Face.mIndices[FileCornerOf(C, Face.mNumIndices)];
				const FVertexInstanceID Instance = Mesh.CreateVertexInstance(VertexOf[static_cast<int32>(Index)]);
				if (Source.mNormals)
				{
					const FVector3f N = Convert(Source.mNormals[Index], 1.0, bYUp);
					if (std::isfinite(N.X) && std::isfinite(N.Y) && std::isfinite(N.Z))
						Attributes.GetVertexInstanceNormals()[Instance] = N;
				}
				if (Source.mTextureCoords[0])
				{
					const aiVector3D& UV = Source.mTextureCoords[0][Index];
					Attributes.GetVertexInstanceUVs().Set(Instance, 0, FVector2f(UV.x, 1.0f - UV.y));
				}
				Corners.Add(Instance);
			}
			Mesh.CreatePolygon(Group, Corners);
		}
	}
	if (Duplicates > 0)
	{
		UE_LOG(LogStaticMeshImport, Warning,
			   TEXT("Source file '%s': %lld faces repeat an earlier face corner for corner and were left out."), *Filename,
			   static_cast<long long>(Duplicates));
	}
	if (Mesh.GetNumTriangles() == 0)
	{
		OutError = FString::Printf(TEXT("Source file '%s' contains no triangles."), *Filename);
		return false;
	}
	OutMesh = MoveTemp(Mesh);
	OutSlotNames = MoveTemp(SlotNames);
	return true;
}

namespace
{
void ApplySource(UStaticMesh& Mesh, FMeshDescription&& Description, const TArray<FName>& SlotNames)
{
	Mesh.CreateMeshDescription(0, MoveTemp(Description));
	TArray<FStaticMaterial> Materials;
	for (const FName& SlotName : SlotNames)
		Materials.Add(FStaticMaterial(SlotName, SlotName));
	Mesh.SetStaticMaterials(Materials);
	Mesh.CommitMeshDescription(0);
	Mesh.Build();
}
} // namespace

UStaticMesh* FStaticMeshSourceReader::ImportStaticMesh(const FString& SourceFile, const FString& DestPackageName,
													   FString& OutError)
{
	FText Reason;
	if (!FPackageName::IsValidLongPackageName(DestPackageName, false, &Reason))
	{
		OutError = FString::Printf(TEXT("'%s' is not a valid package name (expected /Game/Path/Name): %s"), *DestPackageName,
								   *Reason.ToString());
		return nullptr;
	}
	FString Filename;
	if (!FPackageName::TryConvertLongPackageNameToFilename(DestPackageName, Filename))
	{
		OutError = FString::Printf(TEXT("'%s' is not under a mounted content root."), *DestPackageName);
		return nullptr;
	}
	FMeshDescription Description;
	TArray<FName> SlotNames;
	if (!ReadFile(SourceFile, Description, SlotNames, OutError))
		return nullptr;
	UPackage* Package = CreatePackage(*DestPackageName);
	const FString AssetName = FPackageName::GetLongPackageAssetName(DestPackageName);
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, FName(*AssetName), RF_Public | RF_Standalone | RF_Transactional);
	ApplySource(*Mesh, MoveTemp(Description), SlotNames);
	Mesh->CreateBodySetup();
	Package->SetDirtyFlag(true);
	return Mesh;
}

bool FStaticMeshSourceReader::ReimportStaticMesh(UStaticMesh* Mesh, const FString& SourceFile, FString& OutError)
{
	check(Mesh);
	FMeshDescription Description;
	TArray<FName> SlotNames;
	const bool bRead = ReadFile(SourceFile, Description, SlotNames, OutError);
	if (bRead)
	{
		Mesh->Modify();
		ApplySource(*Mesh, MoveTemp(Description), SlotNames);
		Mesh->MarkPackageDirty();
	}
	return bRead;
}
