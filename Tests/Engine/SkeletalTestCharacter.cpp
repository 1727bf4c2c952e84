/*
 * Turns a table of bones into skeletal mesh import data. MakeImportData walks the table once,
 * adding each bone and then its box through AppendBox, which only appends to the shared arrays. A
 * row's position in the table is its bone index, used both by ParentIndex and by the vertex
 * influences, so rows cannot be reordered without renumbering.
 */
#include "SkeletalTestCharacter.h"

namespace SkeletalTestCharacter
{
// Locations are relative to the character's origin, not to the parent. Limb boxes sit midway
// between joints: upperarm_l runs from Y -23 to -53 with its centre at -38.
const FBoneRow Bones[NumBones] = {
	{"root", -1, {0, 0, 90}, {0, 0, 90}, {0, 0, 0}},
	{"pelvis", 0, {0, 0, 90}, {0, 0, 90}, {26, 32, 24}},
	{"spine", 1, {0, 0, 104}, {0, 0, 117}, {24, 34, 24}},
	{"head", 2, {0, 0, 132}, {0, 0, 146}, {20, 20, 24}},
	{"upperarm_l", 2, {0, -23, 125}, {0, -38, 125}, {12, 28, 12}},
	{"lowerarm_l", 4, {0, -53, 125}, {0, -68, 125}, {10, 28, 10}},
	{"upperarm_r", 2, {0, 23, 125}, {0, 38, 125}, {12, 28, 12}},
	{"lowerarm_r", 6, {0, 53, 125}, {0, 68, 125}, {10, 28, 10}},
	{"thigh_l", 1, {0, -10, 77}, {0, -10, 59}, {14, 14, 32}},
	{"calf_l", 8, {0, -10, 41}, {0, -10, 23}, {12, 12, 32}},
	{"thigh_r", 1, {0, 10, 77}, {0, 10, 59}, {14, 14, 32}},
	{"calf_r", 10, {0, 10, 41}, {0, 10, 23}, {12, 12, 32}},
};

void AppendBox(FSkeletalMeshImportData& Data, const FVector& Center, const FVector& Size, int32 BoneIndex, uint8 MaterialIndex)
{
	// Taken before adding, so indices stay right when boxes already exist: the second box starts
	// at point 8 and wedge 24.
	const int32 First = Data.Points.Num();
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0, 1 and 2 of Corner choose the X, Y and Z side, so corner 5 is (+, -, +). The
		// quads below rely on this numbering.
		const FVector Offset((Corner & 1) ? 0.5 : -0.5, (Corner & 2) ? 0.5 : -0.5, (Corner & 4) ? 0.5 : -0.5);
		Data.Points.Add(FVector3f(Center + Offset * Size));
		Data.Influences.Add({1.0f, First + Corner, BoneIndex});
	}
	// Outward-facing quads, each split into two triangles.
	const int32 Quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
	for (const auto& Quad : Quads)
	{
		const int32 FirstWedge = Data.Wedges.Num();
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			SkeletalMeshImportData::FVertex& Wedge = Data.Wedges.AddDefaulted_GetRef();
			Wedge.VertexIndex = static_cast<uint32>(First + Quad[Corner]);
			Wedge.UVs[0] = FVector2f(Corner == 1 || Corner == 2 ? 1.0f : 0.0f, Corner >= 2 ? 1.0f : 0.0f);
			Wedge.MatIndex = MaterialIndex;
		}
		// Both triangles keep the quad's winding, so they face the same way.
		const int32 Split[2][3] = {{0, 1, 2}, {0, 2, 3}};
		for (const auto& Triangle : Split)
		{
			SkeletalMeshImportData::FTriangle& Face = Data.Faces.AddDefaulted_GetRef();
			Face.MatIndex = MaterialIndex;
			for (int32 Corner = 0; Corner < 3; ++Corner)
				Face.WedgeIndex[Corner] = static_cast<uint32>(FirstWedge + Triangle[Corner]);
		}
	}
}

FSkeletalMeshImportData MakeImportData()
{
	FSkeletalMeshImportData Data;
	Data.Materials.Add({TEXT("Skin")});
	for (int32 Index = 0; Index < NumBones; ++Index)
	{
		const FBoneRow& Row = Bones[Index];
		SkeletalMeshImportData::FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
		Bone.Name = Row.Name;
		Bone.ParentIndex = Row.ParentIndex;
		// For lowerarm_l this is (0, -53, 125) - (0, -23, 125) = (0, -30, 0). The root's parent is
		// -1 and must not index the table.
		const FVector Local = Row.ParentIndex < 0 ? Row.JointLocation : Row.JointLocation - Bones[Row.ParentIndex].JointLocation;
		Bone.BonePos.Transform = FTransform3f(FQuat4f::Identity, FVector3f(Local));
		if (Index > 0)
			AppendBox(Data, Row.BoxCenter, Row.BoxSize, Index, 0);
	}
	return Data;
}
} // namespace SkeletalTestCharacter
