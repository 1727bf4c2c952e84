/*
 * Turns plain import data (bones, points, wedges, triangles and raw skin weights) into a reference
 * skeleton and a LOD model with one section per material in use. Data is validated first, and the
 * steps after that index arrays without further checks, so a new kind of reference needs a check
 * there too. Skin weights are then merged and quantised per point, and the sections are cut from
 * the triangle list. A mesh description takes the same route after being flattened into import
 * data. The mesh-level build installs the result and its material slots into a mesh and then has
 * the mesh build itself.
 */
#include "Import/SkeletalMeshImportBuilder.h"

#include "Engine/SkeletalMesh.h"
#include "Logging/LogMacros.h"
#include "MeshDescription.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "SkeletalMeshAttributes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogSkeletalMeshImport, Log, All);

namespace
{
using namespace SkeletalMeshImportData;

constexpr int32 MaxBones = 65535;	// FBoneIndexType
// Slots 0 to 255 fit the 8-bit index; a 257th material would wrap round to slot 0.
constexpr int32 MaxMaterials = 256; // FTriangle::MatIndex
static_assert(UE::AnimationCore::MaxInlineBoneWeightCount == MAX_TOTAL_INFLUENCES);

// True when all ten components of the rotation, translation and scale are finite; a single NaN or
// infinity fails the whole transform.
bool IsFinite(const FTransform3f& Transform)
{
	const FQuat4f& R = Transform.GetRotation();
	const FVector3f& T = Transform.GetTranslation();
	const FVector3f& S = Transform.GetScale3D();
	for (const float Value : {R.X, R.Y, R.Z, R.W, T.X, T.Y, T.Z, S.X, S.Y, S.Z})
		if (!std::isfinite(Value))
			return false;
	return true;
}

// The checks build on each other: parents are proved in range before the cycle walk indexes with
// them. The cycle test comes before the ordering test because a cycle also breaks parent-first
// order and would otherwise be reported as a bone listed too early.
bool ValidateBones(const TArray<FBone>& Bones, FString& OutError)
{
	if (Bones.Num() == 0)
	{
		OutError = TEXT("Skeletal mesh has no bones.");
		return false;
	}
	if (Bones.Num() > MaxBones)
	{
		OutError = FString::Printf(TEXT("Skeletal mesh has %d bones; at most %d are supported."), Bones.Num(), MaxBones);
		return false;
	}
	// Keyed by FName, whose comparison ignores case, so 'Hip' and 'hip' count as the same bone.
	// The stored index lets the message name both bones.
	TMap<FName, int32> Names;
	for (int32 Index = 0; Index < Bones.Num(); ++Index)
	{
		const FBone& Bone = Bones[Index];
		if (Bone.Name.IsEmpty())
		{
			OutError = FString::Printf(TEXT("Bone %d has no name."), Index);
			return false;
		}
		if (const int32* Existing = Names.Find(FName(*Bone.Name)))
		{
			OutError = FString::Printf(TEXT("Bones %d and %d are both named '%s'."), *Existing, Index, *Bone.Name);
			return false;
		}
		Names.Add(FName(*Bone.Name), Index);
		if (!IsFinite(Bone.BonePos.Transform))
		{
			OutError = FString::Printf(TEXT("Bone '%s' has a non-finite reference pose."), *Bone.Name);
			return false;
		}
	}
	if (Bones[0].ParentIndex != INDEX_NONE)
	{
		OutError = FString::Printf(TEXT("The first bone '%s' must be the root (it has a parent)."), *Bones[0].Name);
		return false;
	}
	// Bone 0 is known to be the root here, so a further bone with INDEX_NONE as parent is a second
	// root and fails the lower bound.
	for (int32 Index = 1; Index < Bones.Num(); ++Index)
	{
		const int32 Parent = Bones[Index].ParentIndex;
		if (Parent < 0 || Parent >= Bones.Num())
		{
			OutError =
				FString::Printf(TEXT("Bone '%s' has no parent chain to the root bone '%s'."), *Bones[Index].Name, *Bones[0].Name);
			return false;
		}
	}
	// With every parent in range, a chain that does not reach the root within Num steps runs in a cycle.
	for (int32 Index = 1; Index < Bones.Num(); ++Index)
	{
		int32 Current = Index;
		// Bone 0 ends the walk. With three bones where 1 and 2 are each other's parent, the walk
		// from 1 goes 2, 1, 2, 1 and stops at the step limit on a non-zero bone.
		for (int32 Step = 0; Step <= Bones.Num() && Current > 0; ++Step)
			Current = Bones[Current].ParentIndex;
		if (Current != 0)
		{
			OutError = FString::Printf(TEXT("Bone '%s' is part of a parent cycle."), *Bones[Index].Name);
			return false;
		}
	}
	// BuildModel relies on this order: it adds bones to the skeleton front to back and marks
	// ancestors back to front in a single pass. Bone 3 with parent 5 fails, and so would a bone
	// that is its own parent.
	for (int32 Index = 1; Index < Bones.Num(); ++Index)
		if (Bones[Index].ParentIndex >= Index)
		{
			OutError = FString::Printf(TEXT("Bone '%s' is listed before its parent '%s'; bones must come parent first."),
									   *Bones[Index].Name, *Bones[Bones[Index].ParentIndex].Name);
			return false;
		}
	return true;
}

// Follows the references from triangle to wedge to point, and from influence to point and bone, so
// that BuildModel can index with them directly. Bone indices are compared with the bone list of
// the same data.
bool ValidateGeometry(const FSkeletalMeshImportData& Data, FString& OutError)
{
	if (Data.Faces.Num() == 0)
	{
		OutError = TEXT("Skeletal mesh has no triangles.");
		return false;
	}
	// BuildModel copies this many channels out of and into fixed-size UV arrays, so a larger count
	// would run past both.
	if (Data.NumTexCoords > MAX_TEXCOORDS)
	{
		OutError = FString::Printf(TEXT("Skeletal mesh has %u UV channels; at most %d are supported."), Data.NumTexCoords,
								   MAX_TEXCOORDS);
		return false;
	}
	for (int32 Index = 0; Index < Data.Points.Num(); ++Index)
	{
		const FVector3f& P = Data.Points[Index];
		if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z))
		{
			OutError = FString::Printf(TEXT("Skeletal mesh point %d is not finite."), Index);
			return false;
		}
	}
	// The index is unsigned, so the upper bound is enough: an INDEX_NONE cast to uint32 reads as
	// 4294967295 and fails as well.
	for (int32 Index = 0; Index < Data.Wedges.Num(); ++Index)
		if (Data.Wedges[Index].VertexIndex >= static_cast<uint32>(Data.Points.Num()))
		{
			OutError = FString::Printf(TEXT("Skeletal mesh wedge %d references a missing point."), Index);
			return false;
		}
	// Data without a material list still has slot 0, in step with Build, which creates one default
	// slot in that case.
	const int32 NumMaterials = FMath::Max(Data.Materials.Num(), 1);
	for (int32 Index = 0; Index < Data.Faces.Num(); ++Index)
	{
		const FTriangle& Face = Data.Faces[Index];
		for (const uint32 Wedge : Face.WedgeIndex)
			if (Wedge >= static_cast<uint32>(Data.Wedges.Num()))
			{
				OutError = FString::Printf(TEXT("Skeletal mesh triangle %d references a missing wedge."), Index);
				return false;
			}
		if (Face.MatIndex >= NumMaterials)
		{
			OutError =
				FString::Printf(TEXT("Skeletal mesh triangle %d uses material %d of %d."), Index, Face.MatIndex, NumMaterials);
			return false;
		}
	}
	for (const FRawBoneInfluence& Influence : Data.Influences)
	{
		if (Influence.VertexIndex < 0 || Influence.VertexIndex >= Data.Points.Num() || Influence.BoneIndex < 0 ||
			Influence.BoneIndex >= Data.RefBonesBinary.Num())
		{
			OutError = FString::Printf(TEXT("Skin weight of point %d on bone %d references a missing point or bone."),
									   Influence.VertexIndex, Influence.BoneIndex);
			return false;
		}
		// NaN compares false with everything, so it needs the finite test. Zero passes and is
		// skipped later, and weights above 1 pass because they are normalised per point. The index
		// test above has to come first, since this message looks up the bone's name.
		if (!std::isfinite(Influence.Weight) || Influence.Weight < 0.0f)
		{
			OutError = FString::Printf(TEXT("Skin weight of point %d on bone '%s' is negative or not finite."),
									   Influence.VertexIndex, *Data.RefBonesBinary[Influence.BoneIndex].Name);
			return false;
		}
	}
	return true;
}

// Final influences of one point. The first Count slots are in use, heaviest first, and their
// weights add up to 65535. Bones are skeleton indices here; BuildModel translates them to section
// bone map slots.
struct FPointWeights
{
	int32 Count = 0;
	int32 Bones[MAX_TOTAL_INFLUENCES] = {};
	uint16 Weights[MAX_TOTAL_INFLUENCES] = {};
};

// Merged, capped and quantised influences of every point; OutUnweighted lists the points without any weight, which are
// bound to the root.
TArray<FPointWeights> NormaliseInfluences(const FSkeletalMeshImportData& Data, TArray<int32>& OutUnweighted)
{
	// Summing into a map merges repeated entries: two weights of 0.25 on bone 3 become one of 0.5.
	// Its ascending bone order also decides ties in the sort below.
	std::vector<std::map<int32, double>> PerPoint(static_cast<size_t>(Data.Points.Num()));
	for (const FRawBoneInfluence& Influence : Data.Influences)
		if (Influence.Weight > 0.0f)
			PerPoint[static_cast<size_t>(Influence.VertexIndex)][Influence.BoneIndex] += Influence.Weight;
	TArray<FPointWeights> Result;
	Result.SetNum(Data.Points.Num());
	for (int32 Point = 0; Point < Data.Points.Num(); ++Point)
	{
		std::vector<std::pair<int32, double>> Sorted(PerPoint[static_cast<size_t>(Point)].begin(),
													 PerPoint[static_cast<size_t>(Point)].end());
		// Being stable, the sort leaves equal weights in ascending bone order, so which influences
		// survive the cap does not depend on the order of the input.
		std::stable_sort(Sorted.begin(), Sorted.end(), [](const auto& A, const auto& B) { return A.second > B.second; });
		if (Sorted.size() > MAX_TOTAL_INFLUENCES)
			Sorted.resize(MAX_TOTAL_INFLUENCES);
		// The total is taken after the cap, so the kept influences are scaled up to cover what was
		// cut. If they add up to 0.9, a weight of 0.45 becomes half.
		double Total = 0.0;
		for (const auto& Entry : Sorted)
			Total += Entry.second;
		FPointWeights& Out = Result[Point];
		// Written as a negated comparison so that a NaN total is caught too. A point with no
		// positive weight has a total of 0 and lands here.
		if (!(Total > 0.0) || !std::isfinite(Total))
		{
			OutUnweighted.Add(Point);
			// Full weight on bone 0, which ValidateBones has proved to be the root, keeps Count at
			// 1 or more for every point.
			Out.Count = 1;
			Out.Bones[0] = 0;
			Out.Weights[0] = 65535;
			continue;
		}
		// Rounded shares, then the rounding remainder goes to the heaviest influence so the sum is exactly 65535;
		// influences that round to nothing are dropped.
		int32 Sum = 0;
		for (const auto& Entry : Sorted)
		{
			// The entries are in descending order, so those that round to 0 are at the end and the
			// used slots stay contiguous.
			const int32 Quantised = static_cast<int32>(std::lround(Entry.second / Total * 65535.0));
			if (Quantised == 0)
				continue;
			Out.Bones[Out.Count] = Entry.first;
			Out.Weights[Out.Count] = static_cast<uint16>(FMath::Min(Quantised, 65535));
			Sum += Out.Weights[Out.Count];
			++Out.Count;
		}
		// The correction can be negative: two equal weights both round from 32767.5 to 32768, the
		// sum is 65536, and slot 0 drops to 32767. Slot 0 is always filled, because the heaviest
		// of so few influences cannot round to nothing.
		Out.Weights[0] = static_cast<uint16>(Out.Weights[0] + (65535 - Sum));
	}
	return Result;
}
// The description as import data: its vertices are the points, its vertex instances the wedges, its triangles the
// faces and its polygon groups the materials, each in ascending id order; the bones are Skeleton's. Attributes the
// description lacks read as their defaults (no normal or tangent, white, no weights). A zero tangent means none:
// TangentX and TangentY stay zero.
bool MakeImportData(const FMeshDescription& Description, const FReferenceSkeleton& Skeleton, FSkeletalMeshImportData& Out,
					FString& OutError)
{
	const TVertexAttributesConstRef<FVector3f> Positions =
		Description.VertexAttributes().GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
	if (!Positions.IsValid())
	{
		OutError = TEXT("Skeletal mesh description has no vertex positions.");
		return false;
	}
	// This has to be refused here rather than left to ValidateGeometry, because the group index is
	// narrowed to 8 bits below and a wrapped index would look valid there.
	if (Description.GetNumPolygonGroups() > MaxMaterials)
	{
		OutError = FString::Printf(TEXT("Skeletal mesh description has %d polygon groups; at most %d are supported."),
								   Description.GetNumPolygonGroups(), MaxMaterials);
		return false;
	}
	const TAttributesSet<FVertexInstanceID>& Instances = Description.VertexInstanceAttributes();
	const auto Normals = Instances.GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Normal);
	const auto Tangents = Instances.GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Tangent);
	const auto BinormalSigns = Instances.GetAttributesRef<float>(MeshAttribute::VertexInstance::BinormalSign);
	const auto Colors = Instances.GetAttributesRef<FVector4f>(MeshAttribute::VertexInstance::Color);
	const auto UVs = Instances.GetAttributesRef<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate);
	const auto SlotNames =
		Description.PolygonGroupAttributes().GetAttributesRef<FName>(MeshAttribute::PolygonGroup::ImportedMaterialSlotName);
	const FSkinWeightsVertexAttributesConstRef Weights(
		Description.VertexAttributes().GetAttributesRef<int32>(MeshAttribute::Vertex::SkinWeights));

	// Maps vertex ids to point indices. Ids may have gaps, so the table is sized by the id range
	// and not by the element count: ids 0, 2 and 5 become points 0, 1 and 2, and the unused
	// entries stay INDEX_NONE.
	TArray<int32> PointOf;
	PointOf.Init(INDEX_NONE, Description.Vertices().GetArraySize());
	for (const FVertexID Vertex : Description.Vertices().GetElementIDs())
	{
		const int32 Point = Out.Points.Add(Positions[Vertex]);
		PointOf[Vertex.GetValue()] = Point;
		if (!Weights.IsValid())
			continue;
		// Weights are passed on as they are; merging, capping and normalising are left to
		// NormaliseInfluences.
		const FVertexBoneWeights VertexWeights = Weights.Get(Vertex);
		for (int32 Index = 0; Index < VertexWeights.Num(); ++Index)
			Out.Influences.Add({VertexWeights[Index].GetWeight(), Point, VertexWeights[Index].GetBoneIndex()});
	}
	// More channels than a wedge holds are reported by the geometry check; the wedges keep the first ones.
	Out.NumTexCoords = UVs.IsValid() ? static_cast<uint32>(UVs.GetNumChannels()) : 0u;
	const int32 NumChannels = FMath::Min<int32>(static_cast<int32>(Out.NumTexCoords), MAX_TEXCOORDS);
	// The same id-to-index table for vertex instances. It must be complete before the triangle
	// loop reads it.
	TArray<int32> WedgeOf;
	WedgeOf.Init(INDEX_NONE, Description.VertexInstances().GetArraySize());
	for (const FVertexInstanceID Instance : Description.VertexInstances().GetElementIDs())
	{
		WedgeOf[Instance.GetValue()] = Out.Wedges.Num();
		FVertex& Wedge = Out.Wedges.AddDefaulted_GetRef();
		Wedge.VertexIndex = static_cast<uint32>(PointOf[Description.GetVertexInstanceVertex(Instance).GetValue()]);
		for (int32 Channel = 0; Channel < NumChannels; ++Channel)
			Wedge.UVs[Channel] = UVs.Get(Instance, Channel);
		if (Colors.IsValid())
		{
			// The attribute is treated as linear colour, and the true argument applies the sRGB
			// curve on the way to 8 bits.
			const FVector4f& Color = Colors[Instance];
			Wedge.Color = FLinearColor(Color.X, Color.Y, Color.Z, Color.W).ToFColor(true);
		}
	}
	TArray<int32> MaterialOf;
	MaterialOf.Init(INDEX_NONE, Description.PolygonGroups().GetArraySize());
	for (const FPolygonGroupID Group : Description.PolygonGroups().GetElementIDs())
	{
		// Groups without triangles get an entry too, so the material count and the face indices
		// stay in step. An unnamed slot is passed on as an empty string.
		MaterialOf[Group.GetValue()] = Out.Materials.Num();
		Out.Materials.Add({SlotNames.IsValid() && !SlotNames[Group].IsNone() ? SlotNames[Group].ToString() : FString()});
	}
	for (const FTriangleID Triangle : Description.Triangles().GetElementIDs())
	{
		FTriangle& Face = Out.Faces.AddDefaulted_GetRef();
		// The cast loses nothing, since the limit of 256 groups keeps the index between 0 and 255.
		Face.MatIndex = static_cast<uint8>(MaterialOf[Description.GetTrianglePolygonGroup(Triangle).GetValue()]);
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const FVertexInstanceID Instance = Description.GetTriangleVertexInstance(Triangle, Corner);
			Face.WedgeIndex[Corner] = static_cast<uint32>(WedgeOf[Instance.GetValue()]);
			const FVector3f Normal = Normals.IsValid() ? Normals[Instance] : FVector3f::ZeroVector;
			const FVector3f Tangent = Tangents.IsValid() ? Tangents[Instance] : FVector3f::ZeroVector;
			Face.TangentZ[Corner] = Normal;
			if (!Tangent.IsZero())
			{
				// The sign tells mirrored UVs apart: normal (0,0,1) and tangent (1,0,0) give
				// TangentY (0,1,0), or (0,-1,0) with a sign of -1. Without the attribute the sign
				// is taken as 1.
				Face.TangentX[Corner] = Tangent;
				Face.TangentY[Corner] =
					FVector3f::CrossProduct(Normal, Tangent) * (BinormalSigns.IsValid() ? BinormalSigns[Instance] : 1.0f);
			}
		}
	}
	Out.bHasNormals = Normals.IsValid();
	// Bones keep the skeleton's order, because the skin weights copied above refer to them by
	// index.
	for (int32 Index = 0; Index < Skeleton.GetNum(); ++Index)
	{
		FBone& Bone = Out.RefBonesBinary.AddDefaulted_GetRef();
		Bone.Name = Skeleton.GetBoneName(Index).ToString();
		Bone.ParentIndex = Skeleton.GetParentIndex(Index);
		Bone.BonePos.Transform = FTransform3f(Skeleton.GetRefBonePose()[Index]);
	}
	return true;
}
} // namespace

// The result is built in locals and moved out at the end, so a failure leaves OutSkeleton and
// OutModel as they were.
bool FSkeletalMeshImportBuilder::BuildModel(const FSkeletalMeshImportData& Data, FReferenceSkeleton& OutSkeleton,
											FSkeletalMeshLODModel& OutModel, FString& OutError)
{
	OutError.Empty();
	if (!ValidateBones(Data.RefBonesBinary, OutError) || !ValidateGeometry(Data, OutError))
		return false;

	FReferenceSkeleton Skeleton;
	{
		// The modifier finishes the skeleton when it is destroyed, so this scope has to close
		// before Skeleton is read below.
		FReferenceSkeletonModifier Modifier(Skeleton, nullptr);
		for (const FBone& Bone : Data.RefBonesBinary)
			Modifier.Add(FMeshBoneInfo(FName(*Bone.Name), Bone.Name, Bone.ParentIndex), FTransform(Bone.BonePos.Transform));
	}

	TArray<int32> Unweighted;
	const TArray<FPointWeights> Weights = NormaliseInfluences(Data, Unweighted);
	if (!Unweighted.IsEmpty())
	{
		constexpr int32 Shown = 10;
		TArray<FString> Points;
		for (int32 Index = 0; Index < FMath::Min(Unweighted.Num(), Shown); ++Index)
			Points.Add(FString::Printf(TEXT("%d"), Unweighted[Index]));
		UE_LOG(LogSkeletalMeshImport, Warning, TEXT("%d skinned %s no weight and %s bound to the root bone '%s': %s %s%s."),
			   Unweighted.Num(), Unweighted.Num() == 1 ? TEXT("point has") : TEXT("points have"),
			   Unweighted.Num() == 1 ? TEXT("is") : TEXT("are"), *Data.RefBonesBinary[0].Name,
			   Unweighted.Num() == 1 ? TEXT("point") : TEXT("points"), *FString::Join(Points, TEXT(", ")),
			   Unweighted.Num() > Shown ? TEXT(" and more") : TEXT(""));
	}
	FSkeletalMeshLODModel Model;
	Model.NumTexCoords = Data.NumTexCoords;
	int32 MaxMaterial = 0;
	for (const FTriangle& Face : Data.Faces)
		MaxMaterial = FMath::Max<int32>(MaxMaterial, Face.MatIndex);
	TArray<bool> bActive;
	bActive.Init(false, Skeleton.GetNum());
	// Sections come out in ascending material order, and triangles keep their input order within a
	// section. Each pass scans all the faces.
	for (int32 Material = 0; Material <= MaxMaterial; ++Material)
	{
		FSkelMeshSection Section;
		Section.MaterialIndex = static_cast<uint16>(Material);
		Section.BaseIndex = static_cast<uint32>(Model.IndexBuffer.Num());
		Section.BaseVertexIndex = Model.NumVertices;
		// Counts the sections made so far, which differs from the material when one is skipped:
		// with materials 0 and 2 in use, material 2 becomes section 1.
		Section.OriginalDataSectionIndex = Model.Sections.Num();
		// Both maps start empty for each section, so a wedge used by two materials gets a vertex
		// in each section.
		std::map<uint32, uint32> VertexOfWedge;
		std::map<int32, int32> BoneMapIndex;
		TArray<uint32> Corners;
		for (const FTriangle& Face : Data.Faces)
		{
			if (Face.MatIndex != Material)
				continue;
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const uint32 Wedge = Face.WedgeIndex[Corner];
				// The candidate index is the vertex count before the append and is kept only for a
				// new wedge. Triangles (0,1,2) and (2,1,3) give four vertices and corners 0, 1, 2,
				// 2, 1, 3.
				auto [It, bInserted] = VertexOfWedge.try_emplace(Wedge, static_cast<uint32>(Section.SoftVertices.Num()));
				if (bInserted)
				{
					const FVertex& Source = Data.Wedges[static_cast<int32>(Wedge)];
					FSoftSkinVertex& Vertex = Section.SoftVertices.AddDefaulted_GetRef();
					Vertex.Position = Data.Points[static_cast<int32>(Source.VertexIndex)];
					// The first corner to reach a wedge supplies its tangent frame, and later
					// corners reuse that vertex. Corners that need different frames must therefore
					// have separate wedges.
					Vertex.TangentX = Face.TangentX[Corner];
					Vertex.TangentY = Face.TangentY[Corner];
					Vertex.TangentZ = FVector4f(Face.TangentZ[Corner].X, Face.TangentZ[Corner].Y, Face.TangentZ[Corner].Z, 1.0f);
					for (uint32 Channel = 0; Channel < Data.NumTexCoords; ++Channel)
						Vertex.UVs[Channel] = Source.UVs[Channel];
					Vertex.Color = Source.Color;
					// The bones are just collected here, with 0 as a placeholder; their slots are
					// known once the whole section has been seen.
					const FPointWeights& Point = Weights[static_cast<int32>(Source.VertexIndex)];
					for (int32 Slot = 0; Slot < Point.Count; ++Slot)
						BoneMapIndex.try_emplace(Point.Bones[Slot], 0);
					Section.MaxBoneInfluences = FMath::Max(Section.MaxBoneInfluences, Point.Count);
					// One entry per model vertex, appended in vertex order across sections, so the
					// map is indexed by BaseVertexIndex plus the section's own vertex index.
					Model.MeshToImportVertexMap.Add(static_cast<int32>(Source.VertexIndex));
					Model.MaxImportVertex = FMath::Max(Model.MaxImportVertex, static_cast<int32>(Source.VertexIndex));
				}
				Corners.Add(It->second);
			}
		}
		if (Section.SoftVertices.Num() == 0)
			continue;
		// The bone map lists the section's bones ascending; influence slots index it.
		for (auto& [Bone, MapIndex] : BoneMapIndex)
		{
			// Bones 3, 7 and 12 give the map [3, 7, 12], and a vertex weighted to bone 7 stores
			// slot 1.
			MapIndex = Section.BoneMap.Num();
			Section.BoneMap.Add(static_cast<FBoneIndexType>(Bone));
			bActive[Bone] = true;
		}
		// A second pass over the vertices, since the slots were not final while they were being
		// created. The lookup finds each bone because the first pass registered the same
		// influences.
		for (const auto& [Wedge, VertexIndex] : VertexOfWedge)
		{
			const FPointWeights& Point = Weights[static_cast<int32>(Data.Wedges[static_cast<int32>(Wedge)].VertexIndex)];
			FSoftSkinVertex& Vertex = Section.SoftVertices[static_cast<int32>(VertexIndex)];
			for (int32 Slot = 0; Slot < Point.Count; ++Slot)
			{
				Vertex.InfluenceBones[Slot] = static_cast<FBoneIndexType>(BoneMapIndex[Point.Bones[Slot]]);
				Vertex.InfluenceWeights[Slot] = Point.Weights[Slot];
			}
		}
		// Corners hold section-relative indices, while the index buffer addresses the vertices of
		// the whole model.
		for (const uint32 Corner : Corners)
			Model.IndexBuffer.Add(Section.BaseVertexIndex + Corner);
		Section.NumTriangles = static_cast<uint32>(Corners.Num() / 3);
		Section.NumVertices = Section.SoftVertices.Num();
		Model.NumVertices += static_cast<uint32>(Section.NumVertices);
		Model.Sections.Add(MoveTemp(Section));
	}
	// Active bones carry weight in some section. Required bones add their ancestors, whose
	// transforms are needed to pose them: if bone 2 alone is active in the chain 0, 1, 2, all
	// three are required.
	TArray<bool> bRequired = bActive;
	// Parents precede children, so one pass from the leaves up marks every ancestor.
	for (int32 Bone = Skeleton.GetNum() - 1; Bone > 0; --Bone)
		if (bRequired[Bone])
			bRequired[Skeleton.GetParentIndex(Bone)] = true;
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		if (bActive[Bone])
			Model.ActiveBoneIndices.Add(static_cast<FBoneIndexType>(Bone));
		if (bRequired[Bone])
			Model.RequiredBones.Add(static_cast<FBoneIndexType>(Bone));
	}
	OutSkeleton = MoveTemp(Skeleton);
	OutModel = MoveTemp(Model);
	return true;
}

// The bones make a round trip through the import data so that both overloads share one validation.
// The skeleton built from them is discarded, and the caller's Skeleton is left unchanged.
bool FSkeletalMeshImportBuilder::BuildModel(const FMeshDescription& Description, const FReferenceSkeleton& Skeleton,
											FSkeletalMeshLODModel& OutModel, FString& OutError)
{
	FSkeletalMeshImportData Data;
	FReferenceSkeleton Built;
	OutError.Empty();
	return MakeImportData(Description, Skeleton, Data, OutError) && BuildModel(Data, Built, OutModel, OutError);
}

// Replaces the mesh's reference skeleton, LOD models and materials. The mesh is not touched until
// the data has passed BuildModel, so a refused import leaves it as it was.
bool FSkeletalMeshImportBuilder::Build(USkeletalMesh* Mesh, const FSkeletalMeshImportData& Data, FString& OutError)
{
	check(Mesh);
	FReferenceSkeleton Skeleton;
	FSkeletalMeshLODModel Model;
	if (!BuildModel(Data, Skeleton, Model, OutError))
		return false;
	Mesh->GetRefSkeleton() = MoveTemp(Skeleton);
	FSkeletalMeshModel& Imported = *Mesh->GetImportedModel();
	// Earlier LOD models go, since their bone indices refer to the replaced skeleton.
	Imported.LODModels.Reset();
	Imported.LODModels.Add(MoveTemp(Model));
	TArray<FSkeletalMaterial> Materials;
	// Slots follow the order of Data.Materials, because each section's MaterialIndex points into
	// this list. A slot without a name gets one from its index, such as Material_2.
	for (int32 Index = 0; Index < FMath::Max(Data.Materials.Num(), 1); ++Index)
	{
		const FString Name = Data.Materials.IsValidIndex(Index) && !Data.Materials[Index].MaterialImportName.IsEmpty()
								 ? Data.Materials[Index].MaterialImportName
								 : FString::Printf(TEXT("Material_%d"), Index);
		Materials.Add(FSkeletalMaterial(FName(*Name), FName(*Name)));
	}
	Mesh->SetMaterials(Materials);
	// A mesh that already has LOD info keeps it when it is built again.
	if (Mesh->GetLODNum() == 0)
		Mesh->AddLODInfo();
	// Comes last because the skeleton, model, materials and LOD info set above have to be in place
	// for it.
	Mesh->Build();
	return true;
}
