/*
 * Cuts the imported skin of one skeletal mesh LOD into a separate mesh per bone, each in that
 * bone's own frame. Bone names are split into tokens, the tokens decide which minor bones pass
 * their weight to a bone above, and the resulting owner table steers the extraction. Extraction
 * first checks the skeleton, then gathers the vertices with their weight per owner, then gives
 * each triangle to one owner, and last cuts the combined mesh apart. Each stage relies on the
 * checks of the one before it, and a failure ends the run with a message.
 */
#include "Skeletal/TWSkeletalCollisionService.h"

#include "Core/Mesh/TWMeshUVIslands.h"
#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "ReferenceSkeleton.h"
#include "Rendering/SkeletalMeshLODModel.h"
#include "Rendering/SkeletalMeshModel.h"

namespace
{
bool IsAsciiUpper(char C)
{
	return C >= 'A' && C <= 'Z';
}

// A letter in the wide-character sense: ASCII letters and every byte of a multi-byte UTF-8 character.
bool IsLetter(char C)
{
	return IsAsciiUpper(C) || (C >= 'a' && C <= 'z') || static_cast<unsigned char>(C) >= 0x80;
}

// Accepts a transform when its components are finite, the squared length of the rotation is within
// 0.01 of 1 and no scale axis is close to zero. Mirrored bones pass because scale is judged by
// magnitude. ExtractImportedMesh needs this to carry vertices into bone space.
bool IsInvertible(const FTransform& Transform)
{
	const FQuat R = Transform.GetRotation();
	const FVector T = Transform.GetTranslation();
	const FVector S = Transform.GetScale3D();
	for (const double Value : {R.X, R.Y, R.Z, R.W, T.X, T.Y, T.Z, S.X, S.Y, S.Z})
	{
		if (!FMath::IsFinite(Value))
		{
			return false;
		}
	}
	if (FMath::Abs(1.0 - (R.X * R.X + R.Y * R.Y + R.Z * R.Z + R.W * R.W)) > 0.01)
	{
		return false;
	}
	return FMath::Min(FMath::Abs(S.X), FMath::Min(FMath::Abs(S.Y), FMath::Abs(S.Z))) > 1e-8;
}

// Compares whole tokens, so armor is not taken for arm.
bool IsLimbWord(const FString& Token)
{
	static const TCHAR* const LimbWords[] = {TEXT("arm"),  TEXT("uparm"), TEXT("upperarm"), TEXT("forearm"),  TEXT("lowerarm"),
											 TEXT("leg"),  TEXT("upleg"), TEXT("upperleg"), TEXT("lowerleg"), TEXT("thigh"),
											 TEXT("calf"), TEXT("shin"),  TEXT("knee"),		TEXT("elbow"),	  TEXT("wrist")};
	for (const TCHAR* Word : LimbWords)
	{
		if (Token.Equals(Word, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}
} // namespace

// Saved assets carry their text under this key; with another key LoadPhysicsAuthoring would find
// nothing for them.
const FName FTWSkeletalCollisionService::PhysicsAuthoringKey(TEXT("Tarnwick.PhysicsAuthoring"));
const FName FTWSkeletalCollisionService::PhysicsAuthoringObjectName(TEXT("TW_LegacyPhysicsAuthoring"));

// Digits and punctuation end a token and are dropped. UpperArm_L gives upper, arm and l, while
// IKHand stays one token, ikhand, because a capital after a capital does not split.
TArray<FString> FTWSkeletalCollisionService::TokenizeBoneName(const FString& BoneName)
{
	TArray<FString> Tokens;
	FString Current;
	char Previous = 0;
	const auto Flush = [&Tokens, &Current]()
	{
		if (!Current.IsEmpty())
		{
			Tokens.Add(MoveTemp(Current));
		}
		// Brings Current back to a known empty state after its content was moved out.
		Current.Reset();
	};
	for (const char C : BoneName)
	{
		if (!IsLetter(C))
		{
			Flush();
			Previous = 0;
			continue;
		}
		if (IsAsciiUpper(C) && Previous != 0 && !IsAsciiUpper(Previous))
		{
			Flush();
		}
		Current.AppendChar(IsAsciiUpper(C) ? static_cast<char>(C - 'A' + 'a') : C);
		Previous = C;
	}
	Flush();
	return Tokens;
}

// Visits parents before children, so Owners[Parent] is already final and a chain of folding bones
// ends at the nearest bone above that keeps its weight.
TArray<int32> FTWSkeletalCollisionService::GetWeightOwners(const FReferenceSkeleton& Skeleton, bool bSeparateTwistBones)
{
	const int32 NumBones = Skeleton.GetNum();
	TArray<int32> Owners;
	Owners.SetNum(NumBones);
	TArray<bool> bCorrective;
	bCorrective.Init(false, NumBones);
	for (int32 Bone = 0; Bone < NumBones; ++Bone)
	{
		Owners[Bone] = Bone;
		const int32 Parent = Skeleton.GetParentIndex(Bone);
		// A root keeps its own weight whatever its name. So does a bone listed before its parent,
		// since that parent's owner is not known yet.
		if (bSeparateTwistBones || Parent < 0 || Parent >= Bone)
		{
			continue;
		}
		const TArray<FString> Tokens = TokenizeBoneName(Skeleton.GetBoneName(Bone).ToString());
		bCorrective[Bone] =
			bCorrective[Parent] || Tokens.ContainsByPredicate([](const FString& T) { return T.StartsWith(TEXT("corrective")); });
		bool bFolds = bCorrective[Bone];
		if (!bFolds)
		{
			// Matching the end of a token also catches joined names such as armtwist, but not
			// twister.
			bFolds = Tokens.ContainsByPredicate([](const FString& T) { return T.EndsWith(TEXT("twist")); });
		}
		if (!bFolds &&
			Tokens.ContainsByPredicate([](const FString& T) { return T.Equals(TEXT("roll"), ESearchCase::IgnoreCase); }))
		{
			// The word roll alone is not enough: LeftForeArmRoll contains arm and folds,
			// camera_roll does not.
			bFolds = Tokens.ContainsByPredicate(IsLimbWord);
		}
		if (bFolds)
		{
			Owners[Bone] = Owners[Parent];
		}
	}
	return Owners;
}

bool FTWSkeletalCollisionService::ExtractImportedMesh(const USkeletalMesh* Mesh, FTWImportedSkeletalMesh& OutRegions,
													  FString& OutError, int32 LOD, bool bSeparateTwistBones)
{
	check(IsInGameThread());
	OutError.Reset();
	const FSkeletalMeshModel* Model = IsValid(Mesh) ? Mesh->GetImportedModel() : nullptr;
	if (!Model || LOD < 0 || LOD >= Model->LODModels.Num())
	{
		OutError = TEXT("Skeletal Mesh has no imported data for the requested LOD.");
		return false;
	}
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	const int32 NumBones = Skeleton.GetNum();
	if (NumBones == 0)
	{
		OutError = TEXT("Skeletal Mesh has no reference skeleton.");
		return false;
	}

	TArray<FTransform> ComponentPose;
	ComponentPose.SetNum(NumBones);
	for (int32 Bone = 0; Bone < NumBones; ++Bone)
	{
		const int32 Parent = Skeleton.GetParentIndex(Bone);
		// The parent's pose is read below, so it must have been computed already; -1 marks a root.
		if (Parent >= Bone || Parent < -1)
		{
			OutError = TEXT("Reference skeleton has invalid parent order.");
			return false;
		}
		const FTransform& Local = Skeleton.GetRefBonePose()[Bone];
		// The left factor applies first: bone to parent, then parent to component space.
		ComponentPose[Bone] = Parent < 0 ? Local : Local * ComponentPose[Parent];
		if (!IsInvertible(ComponentPose[Bone]))
		{
			OutError = TEXT("Reference skeleton contains a non-invertible bone transform.");
			return false;
		}
	}
	const TArray<int32> Owners = GetWeightOwners(Skeleton, bSeparateTwistBones);

	// Vertex pass: the whole LOD as one mesh, with each vertex's summed weight per owner bone.
	const FSkeletalMeshLODModel& LODModel = Model->LODModels[LOD];
	const bool bHasUVs = LODModel.NumTexCoords > 0;
	FTWMesh Whole;
	TArray<FVector2f> UVs;
	TArray<TMap<int32, uint32>> OwnerWeights;
	// Maps the LOD-wide numbers used by the index buffer to positions in Whole. It is filled for
	// all sections before any triangle is read.
	TMap<int32, int32> VertexOfLODVertex;
	for (const FSkelMeshSection& Section : LODModel.Sections)
	{
		if (Section.SoftVertices.Num() != Section.NumVertices)
		{
			OutError = TEXT("Imported skin vertices are unavailable or inconsistent; reimport the mesh.");
			return false;
		}
		for (int32 J = 0; J < Section.SoftVertices.Num(); ++J)
		{
			const FSoftSkinVertex& Soft = Section.SoftVertices[J];
			const int32 LODVertex = static_cast<int32>(Section.BaseVertexIndex) + J;
			if (VertexOfLODVertex.Contains(LODVertex))
			{
				OutError = TEXT("Imported skeletal sections have overlapping vertex ranges.");
				return false;
			}
			VertexOfLODVertex.Add(LODVertex, Whole.Vertices.Num());
			Whole.Vertices.Add(FVector3d(Soft.Position));
			Whole.SourceVertexIds.Add(LODVertex);
			if (bHasUVs)
			{
				UVs.Add(Soft.UVs[0]);
			}
			TMap<int32, uint32>& Weights = OwnerWeights.AddDefaulted_GetRef();
			for (int32 Slot = 0; Slot < MAX_TOTAL_INFLUENCES; ++Slot)
			{
				if (Soft.InfluenceWeights[Slot] == 0)
				{
					continue;
				}
				const int32 MapIndex = Soft.InfluenceBones[Slot];
				// A map index out of range becomes NumBones, so the next check rejects it together
				// with bad bone numbers.
				const int32 Bone = MapIndex < Section.BoneMap.Num() ? Section.BoneMap[MapIndex] : NumBones;
				if (Bone >= NumBones)
				{
					OutError = TEXT("Imported skin weights reference an invalid bone.");
					return false;
				}
				// Folded bones add up here: weights of 100 on lowerarm and 155 on its twist child
				// count as 255 for lowerarm.
				Weights.FindOrAdd(Owners[Bone]) += Soft.InfluenceWeights[Slot];
			}
		}
	}

	// Triangle pass: each triangle goes to the owner with the largest summed corner weight (ties to the lower bone).
	TArray<TArray<int32>> TrianglesOfBone;
	TrianglesOfBone.SetNum(NumBones);
	for (const FSkelMeshSection& Section : LODModel.Sections)
	{
		// The 64-bit sum cannot wrap before the comparison. The start must be a multiple of 3
		// because source triangle ids come from BaseIndex / 3 + T, for example 300 / 3 + 2 = 102.
		const uint64 End = uint64(Section.BaseIndex) + 3ull * Section.NumTriangles;
		if (End > uint64(LODModel.IndexBuffer.Num()) || Section.BaseIndex % 3 != 0)
		{
			OutError = TEXT("Imported skeletal section has an invalid triangle range.");
			return false;
		}
		for (uint32 T = 0; T < Section.NumTriangles; ++T)
		{
			int32 Corners[3];
			TMap<int32, uint64> Sum;
			for (int32 C = 0; C < 3; ++C)
			{
				const uint32 LODVertex = LODModel.IndexBuffer[static_cast<int32>(Section.BaseIndex + 3 * T + C)];
				// An index above the int32 range would turn negative in the cast, so it counts as
				// missing.
				const int32* Vertex = LODVertex <= uint32(TNumericLimits<int32>::Max())
										  ? VertexOfLODVertex.Find(static_cast<int32>(LODVertex))
										  : nullptr;
				if (!Vertex)
				{
					OutError = TEXT("Imported skeletal triangle references an unavailable vertex.");
					return false;
				}
				Corners[C] = *Vertex;
				for (const TPair<int32, uint32>& Weight : OwnerWeights[*Vertex])
				{
					Sum.FindOrAdd(Weight.Key) += Weight.Value;
				}
			}
			// The result does not depend on map order: with 300 each for bones 7 and 4, bone 4
			// wins. A triangle without any weight stays with bone 0.
			int32 Dominant = 0;
			uint64 Best = 0;
			for (const TPair<int32, uint64>& Entry : Sum)
			{
				if (Entry.Value > Best || (Entry.Value == Best && Best > 0 && Entry.Key < Dominant))
				{
					Dominant = Entry.Key;
					Best = Entry.Value;
				}
			}
			TrianglesOfBone[Dominant].Add(Whole.Triangles.Num());
			Whole.Triangles.Add(FIntVector3(Corners[0], Corners[1], Corners[2]));
			Whole.SourceTriangleIds.Add(static_cast<int32>(Section.BaseIndex / 3 + T));
			Whole.MaterialSlots.Add(Section.MaterialIndex);
			Whole.Polygroups.Add(Dominant);
		}
	}
	if (bHasUVs && !TW::ComputeUVIslands(Whole, UVs))
	{
		OutError = TEXT("Imported skeletal UV data is inconsistent.");
		return false;
	}
	if (!Whole.Validate(OutError))
	{
		return false;
	}

	FTWImportedSkeletalMesh Regions;
	for (int32 Bone = 0; Bone < NumBones; ++Bone)
	{
		// Bones that win no triangle get no region, so a position in Regions is not a bone index;
		// BoneIndex holds that.
		if (TrianglesOfBone[Bone].IsEmpty())
		{
			continue;
		}
		FTWCharacterRegion& Region = Regions.AddDefaulted_GetRef();
		Region.BoneName = Skeleton.GetBoneName(Bone);
		Region.BoneIndex = Bone;
		Region.Transform = ComponentPose[Bone];
		if (!Whole.ExtractTriangles(TrianglesOfBone[Bone], Region.Mesh, OutError))
		{
			return false;
		}
		// Vertices were gathered in component space; Region.Transform leads from the bone's frame
		// back to it.
		for (FVector3d& Point : Region.Mesh.Vertices)
		{
			Point = Region.Transform.InverseTransformPosition(Point);
		}
	}
	OutRegions = MoveTemp(Regions);
	return true;
}
