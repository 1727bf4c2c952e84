/*
 * Writes generated collision shapes into the bodies of a Physics Asset and joins newly created
 * bodies with constraints. WriteBoneBodies first checks and converts every update, then replaces
 * the generated elements of each body, and only then builds joints, because a joint needs its
 * parent body to be present. Authoring data kept beside the asset links each element to the hull
 * that made it, which is how the next write tells generated elements from other ones. That data is
 * stored after all edits to it are done.
 */
#include "Core/Bake/TWShapeConversion.h"
#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "AnimationRuntime.h"
#include "Authoring/TWContextGenerationResult.h"
#include "Math/RotationMatrix.h"
#include "PhysicsAssetUtils.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "ReferenceSkeleton.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"

namespace
{
// Gives every element of List a name unused by the elements before it ("Auto_spine", "Auto_spine_1", ...).
template <typename ElementType> void MakeNamesUnique(TArray<ElementType>& List, int32 FirstNew)
{
	// Elements before FirstNew keep their names, since other data may refer to them; only later
	// ones are renamed. With "Auto_spine" and "Auto_spine_1" taken, a new "Auto_spine" fails twice
	// and becomes "Auto_spine_2".
	for (int32 Index = FirstNew; Index < List.Num(); ++Index)
	{
		const FName Base = List[Index].GetName();
		FName Name = Base;
		for (int32 Suffix = 1;; ++Suffix)
		{
			bool bTaken = false;
			for (int32 Other = 0; Other < Index && !bTaken; ++Other)
			{
				bTaken = List[Other].GetName() == Name;
			}
			if (!bTaken)
			{
				break;
			}
			Name = FName(*FString::Printf(TEXT("%s_%d"), *Base.ToString(), Suffix));
		}
		List[Index].SetName(Name);
	}
}

// The new elements of one body, appended after the kept ones, with the link of each to the hull that produced it.
void AppendElements(FKAggregateGeom& Target, const FKAggregateGeom& New, FName BoneName, const TArray<FTWShape>& Shapes,
					TArray<FTWBoneElementLink>& OutLinks)
{
	// The counts must be read before the appends: they mark where the new elements of each kind
	// begin, both for renaming and for linking.
	const int32 Boxes = Target.BoxElems.Num(), Spheres = Target.SphereElems.Num(), Sphyls = Target.SphylElems.Num(),
				Convexes = Target.ConvexElems.Num();
	Target.BoxElems.Append(New.BoxElems);
	Target.SphereElems.Append(New.SphereElems);
	Target.SphylElems.Append(New.SphylElems);
	Target.ConvexElems.Append(New.ConvexElems);
	MakeNamesUnique(Target.BoxElems, Boxes);
	MakeNamesUnique(Target.SphereElems, Spheres);
	MakeNamesUnique(Target.SphylElems, Sphyls);
	MakeNamesUnique(Target.ConvexElems, Convexes);
	// Each kind's new elements come in the order of the shapes of that kind.
	const auto Link = [&](auto& List, int32 First, TArrayView<const ETWHullType> Types)
	{
		// Walks the shapes and the new elements in step. For shapes box, sphere, box and two boxes
		// already present, the first shape links to element 2 and the third to element 3. Names
		// are read here, so this has to follow MakeNamesUnique or the links would hold names that
		// were changed afterwards.
		int32 Next = First;
		for (const FTWShape& Shape : Shapes)
		{
			if (Types.Contains(Shape.Type) && Next < List.Num())
			{
				OutLinks.Add({BoneName, Shape.HullId, List[Next++].GetName(), Shape.Type});
			}
		}
	};
	const ETWHullType BoxTypes[] = {ETWHullType::Box};
	const ETWHullType SphereTypes[] = {ETWHullType::Sphere};
	const ETWHullType CapsuleTypes[] = {ETWHullType::Capsule};
	// Cylinders and decomposed hulls are looked up among the convex elements, so the three types
	// share one running index.
	const ETWHullType ConvexTypes[] = {ETWHullType::Convex, ETWHullType::Cylinder, ETWHullType::AutoDecompose};
	Link(Target.BoxElems, Boxes, BoxTypes);
	Link(Target.SphereElems, Spheres, SphereTypes);
	Link(Target.SphylElems, Sphyls, CapsuleTypes);
	Link(Target.ConvexElems, Convexes, ConvexTypes);
}

// Returns a component-space direction with +X as forward. The side comes from the sign of the
// joint's Y: at Y = -20 outward is (0, -1, 0) and inward (0, 1, 0), while a joint exactly on the
// centre plane counts as the positive side.
FVector GetBendVector(ETWBendDirection Direction, ETWJointRole Role, const FVector& JointLocation)
{
	// Auto is resolved before the switch, so knees bend backward and the other roles forward.
	if (Direction == ETWBendDirection::Auto)
	{
		Direction = Role == ETWJointRole::Knee ? ETWBendDirection::Backward : ETWBendDirection::Forward;
	}
	const double Side = JointLocation.Y < 0.0 ? -1.0 : 1.0;
	switch (Direction)
	{
		case ETWBendDirection::Backward:
			return FVector(-1, 0, 0);
		case ETWBendDirection::Up:
			return FVector(0, 0, 1);
		case ETWBendDirection::Down:
			return FVector(0, 0, -1);
		case ETWBendDirection::Outward:
			return FVector(0, Side, 0);
		case ETWBendDirection::Inward:
			return FVector(0, -Side, 0);
		default:
			return FVector(1, 0, 0);
	}
}

// A zero angle becomes a locked axis instead of a limited one with no room.
EAngularConstraintMotion MotionOf(float Degrees)
{
	return Degrees <= 0.0f ? ACM_Locked : ACM_Limited;
}

// Limits and frames of a new joint. The twist axis runs from the joint toward the child body; a hinge turns about
// the axis across the bone and the bend direction (swing 1), and its parent frame is turned so that the symmetric
// limit spans HingeBack behind the reference pose to HingeRange ahead of it.
void SetUpJoint(FConstraintInstance& Joint, const FTWJointLimit& Limit, ETWJointRole Role, const FTransform& Child,
				const FTransform& Parent, const FVector& ChildBodyCentre)
{
	const FVector JointLocation = Child.GetTranslation();
	// GetSafeNormal yields zero when the body centre lies on the joint, as it does for a body
	// without shapes; the bone's own X axis then stands in.
	FVector Twist = (ChildBodyCentre - JointLocation).GetSafeNormal();
	if (Twist.IsNearlyZero())
	{
		Twist = Child.GetRotation().GetAxisX();
	}
	FVector Bend = GetBendVector(Limit.BendDirection, Role, JointLocation);
	// Takes out the part of the bend direction that runs along the twist axis, leaving a
	// perpendicular one. If the two are parallel nothing is left, and any perpendicular axis has
	// to serve, or the cross product below would be zero.
	Bend = (Bend - Twist * FVector::DotProduct(Bend, Twist)).GetSafeNormal();
	if (Bend.IsNearlyZero())
	{
		Bend = FRotationMatrix::MakeFromX(Twist).GetScaledAxis(EAxis::Y);
	}
	// In this order a positive turn about the axis moves the twist axis toward the bend direction.
	// For a leg pointing down, (0, 0, -1), that bends backward, (-1, 0, 0), the axis is (0, 1, 0).
	const FVector HingeAxis = FVector::CrossProduct(Twist, Bend).GetSafeNormal();
	const FQuat FrameRotation(FRotationMatrix::MakeFromXZ(Twist, HingeAxis));
	const FTransform Frame(FrameRotation, JointLocation);
	FTransform ParentFrame = Frame;

	switch (Limit.Kind)
	{
		case ETWJointKind::Hinge:
		{
			// The constraint limit is symmetric, so the wanted range is split into a half width
			// and a shift of its middle. HingeRange 140 and HingeBack 10 give Half 75 and Offset
			// 65, which spans 65 - 75 = -10 to 65 + 75 = 140 degrees.
			const float Half = 0.5f * (Limit.HingeRange + Limit.HingeBack);
			const float Offset = 0.5f * (Limit.HingeRange - Limit.HingeBack);
			ParentFrame.SetRotation(FQuat(HingeAxis, FMath::DegreesToRadians(Offset)) * FrameRotation);
			Joint.SetAngularSwing1Limit(ACM_Limited, Half);
			Joint.SetAngularSwing2Limit(ACM_Locked, 0.0f);
			Joint.SetAngularTwistLimit(ACM_Locked, 0.0f);
			break;
		}
		case ETWJointKind::Fixed:
			Joint.SetAngularSwing1Limit(ACM_Locked, 0.0f);
			Joint.SetAngularSwing2Limit(ACM_Locked, 0.0f);
			Joint.SetAngularTwistLimit(ACM_Locked, 0.0f);
			break;
		case ETWJointKind::Cone:
		// A slider takes its angular limits like a cone; its travel is set after the linear axes
		// are locked.
		case ETWJointKind::Slider:
			Joint.SetAngularSwing1Limit(MotionOf(Limit.Swing1), Limit.Swing1);
			Joint.SetAngularSwing2Limit(MotionOf(Limit.Swing2), Limit.Swing2);
			Joint.SetAngularTwistLimit(MotionOf(Limit.Twist), Limit.Twist);
			break;
	}
	Joint.SetLinearXMotion(LCM_Locked);
	Joint.SetLinearYMotion(LCM_Locked);
	Joint.SetLinearZMotion(LCM_Locked);
	// The frame's X is the twist axis, so the joint slides along the line toward the child body. A
	// slider with distance 0 keeps all three linear axes locked.
	if (Limit.Kind == ETWJointKind::Slider && Limit.SlideDistance > 0.0f)
	{
		Joint.SetLinearXMotion(LCM_Limited);
		Joint.SetLinearLimitSize(Limit.SlideDistance);
	}
	// Joined bodies do not collide with each other, as the Physics Asset editor sets up new joints.
	Joint.SetDisableCollision(true);
	// Scale is left out, because a relative transform against a scaled bone would divide the joint
	// offset by that scale.
	const FTransform ChildNoScale(Child.GetRotation(), Child.GetTranslation());
	const FTransform ParentNoScale(Parent.GetRotation(), Parent.GetTranslation());
	// Frame1 belongs to the child and Frame2 to the parent, matching ConstraintBone1 and
	// ConstraintBone2 in WriteBoneBodies. Only Frame2 carries the hinge shift.
	Joint.SetRefFrame(EConstraintFrame::Frame1, Frame.GetRelativeTransform(ChildNoScale));
	Joint.SetRefFrame(EConstraintFrame::Frame2, ParentFrame.GetRelativeTransform(ParentNoScale));
}

FTWJointLimit LimitFromRule(const FTWBoneRule& Rule)
{
	FTWJointLimit Limit;
	Limit.Kind = Rule.Kind;
	Limit.Swing1 = FMath::Clamp(Rule.Swing1, 0.0f, 180.0f);
	Limit.Swing2 = FMath::Clamp(Rule.Swing2, 0.0f, 180.0f);
	Limit.Twist = FMath::Clamp(Rule.Twist, 0.0f, 180.0f);
	// At least 1 degree keeps the hinge from closing completely. With both hinge values at 179 the
	// half width in SetUpJoint is 179, still under 180.
	Limit.HingeRange = FMath::Clamp(Rule.HingeRange, 1.0f, 179.0f);
	Limit.HingeBack = FMath::Clamp(Rule.HingeBack, 0.0f, 179.0f);
	Limit.SlideDistance = FMath::Max(Rule.SlideDistance, 0.0f);
	Limit.BendDirection = Rule.BendDirection;
	return Limit;
}

// Averages the shape centres in component space, each shape counting the same whatever its size.
// Without shapes it returns the bone's origin, which makes SetUpJoint fall back to the bone's X
// axis.
FVector GetBodyCentre(const FTransform& Bone, const TArray<FTWShape>& Shapes)
{
	if (Shapes.IsEmpty())
	{
		return Bone.GetTranslation();
	}
	FVector Sum = FVector::ZeroVector;
	for (const FTWShape& Shape : Shapes)
	{
		FVector Centre = Shape.Transform.GetTranslation();
		// A shape with vertices may lie far from its own origin, so the mean of its vertices
		// replaces the transform's translation.
		if (!Shape.Vertices.IsEmpty())
		{
			FVector Local = FVector::ZeroVector;
			for (const FVector& V : Shape.Vertices)
			{
				Local += V;
			}
			Centre = Shape.Transform.TransformPosition(Local / Shape.Vertices.Num());
		}
		Sum += Bone.TransformPosition(Centre);
	}
	return Sum / Shapes.Num();
}
} // namespace

bool FTWSkeletalCollisionService::WriteBoneBodies(USkeletalMesh* Mesh, UPhysicsAsset* Asset,
												  const TArray<FTWBoneBodyUpdate>& Bodies, bool bCreateConstraints,
												  bool bAssignToMesh, FString& OutError, TArrayView<const FTWBoneRule> Rules,
												  bool bReplaceAll, int32& OutReplacedOtherCount, bool bLimitJointsByType,
												  TArrayView<const FGuid> RetiredHullIds, float AngularDamping)
{
	check(IsInGameThread());
	OutError.Reset();
	OutReplacedOtherCount = 0;
	if (!IsValid(Mesh) || !IsValid(Asset))
	{
		OutError = TEXT("A valid Skeletal Mesh and Physics Asset are required.");
		return false;
	}
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	// Converting everything up front means a missing bone or a shape that cannot be converted ends
	// the call before any body changes. NewGeoms stays parallel to Bodies, so both are read with
	// the same index below.
	TArray<FKAggregateGeom> NewGeoms;
	for (const FTWBoneBodyUpdate& Body : Bodies)
	{
		if (Skeleton.FindBoneIndex(Body.BoneName) == INDEX_NONE)
		{
			OutError =
				FString::Printf(TEXT("Bone '%s' is not in the Skeletal Mesh's reference skeleton."), *Body.BoneName.ToString());
			return false;
		}
		if (!TW::ConvertShapesToAggregateGeom(Body.Shapes, NewGeoms.AddDefaulted_GetRef(), OutError))
		{
			return false;
		}
	}

	UTWPhysicsAssetAuthoringData* Authoring = LoadPhysicsAuthoring(Asset);
	if (!Authoring)
	{
		Authoring = NewObject<UTWPhysicsAssetAuthoringData>(Asset, PhysicsAuthoringObjectName, RF_Transactional | RF_Transient);
	}
	// Data with a schema above 3 is refused before the asset is modified, because the write below
	// would stamp it as version 3.
	if (Authoring->SchemaVersion > 3)
	{
		OutError = TEXT("Physics authoring data belongs to another mesh or a newer schema.");
		return false;
	}

	// Inside an editor transaction the write is one undo step: the asset, every body it edits and the stored
	// authoring text are recorded before they change.
	Asset->Modify();
	Asset->GetOutermost()->GetMetaData()->Modify();
	TArray<FTransform> Pose;
	// Component-space reference pose, indexed like the reference skeleton; the joint frames are
	// built from it.
	FAnimationRuntime::FillUpComponentSpaceTransforms(Mesh->GetRefSkeleton(), Mesh->GetRefSkeleton().GetRefBonePose(), Pose);
	TArray<int32> CreatedBodies;
	for (int32 Index = 0; Index < Bodies.Num(); ++Index)
	{
		const FTWBoneBodyUpdate& Update = Bodies[Index];
		// Has to be asked before CreateNewBody, which returns the present body when the bone
		// already has one.
		const bool bExisted = Asset->FindBodyIndex(Update.BoneName) != INDEX_NONE;
		const int32 BodyIndex = FPhysicsAssetUtils::CreateNewBody(Asset, Update.BoneName, FPhysAssetCreateParams());
		USkeletalBodySetup* Setup = Asset->SkeletalBodySetups[BodyIndex];
		Setup->Modify();
		FKAggregateGeom& Geom = Setup->AggGeom;

		// The order matters: the links identify the generated elements, so these are removed while
		// the bone's links still exist. What remains was not generated, and only that is counted
		// and cleared under bReplaceAll. AppendElements then adds fresh links.
		RemoveGeneratedBoneElements(Geom, Update.BoneName, Authoring->BoneLinks);
		if (bReplaceAll)
		{
			OutReplacedOtherCount += Geom.GetElementCount();
			Geom = FKAggregateGeom();
		}
		Authoring->BoneLinks.RemoveAll([&Update](const FTWBoneElementLink& L) { return L.BoneName == Update.BoneName; });
		AppendElements(Geom, NewGeoms[Index], Update.BoneName, Update.Shapes, Authoring->BoneLinks);
		// A new GUID keeps cooked collision data of the old geometry from being reused for this
		// body.
		Setup->BodySetupGuid = FGuid::NewGuid();
		// Damping and mass scale are set on new bodies only, so values tuned on an existing body
		// survive a regeneration.
		if (!bExisted)
		{
			CreatedBodies.Add(BodyIndex);
			const FTWBoneRule* Rule = FindBoneRule(Update.BoneName, Rules);
			// The rule's damping wins when it is not negative, otherwise the caller's applies.
			// Rule -1 with caller 5 gives 5; if both are negative the body keeps its engine
			// default.
			const float Damping = Rule && Rule->AngularDamping >= 0.0f ? Rule->AngularDamping : AngularDamping;
			if (Damping >= 0.0f)
			{
				Setup->DefaultInstance.AngularDamping = Damping;
			}
			if (Rule)
			{
				Setup->DefaultInstance.MassScale = FMath::Max(Rule->MassScale, 0.01f);
			}
		}
		// Hulls are matched by Id: a known one is overwritten in place, a new one appended, and
		// those not named in the update stay.
		for (const FTWHullDef& Hull : Update.Hulls)
		{
			if (FTWHullDef* Existing = Authoring->Hulls.FindByPredicate([&Hull](const FTWHullDef& H) { return H.Id == Hull.Id; }))
			{
				*Existing = Hull;
			}
			else
			{
				Authoring->Hulls.Add(Hull);
			}
		}
		// Without a fingerprint in the update, the one stored earlier for this bone remains.
		if (Update.SourceFingerprint.IsSet())
		{
			Authoring->SourceFingerprints.Add(Update.BoneName, Update.SourceFingerprint.GetValue());
		}
	}

	// Joints of the created bodies, to the nearest body up the bone chain; existing joints stay as they are.
	if (bCreateConstraints)
	{
		// A second pass lets a child find a parent body created in the same call, in whatever
		// order Bodies lists them.
		for (const int32 BodyIndex : CreatedBodies)
		{
			const FName ChildBone = Asset->SkeletalBodySetups[BodyIndex]->BoneName;
			const int32 ChildIndex = Skeleton.FindBoneIndex(ChildBone);
			int32 ParentIndex = Skeleton.GetParentIndex(ChildIndex);
			// Skips bones without a body. If the hand and upper arm have bodies but the forearm
			// does not, the hand is joined to the upper arm. With no body further up, the bone
			// gets no joint.
			while (ParentIndex != INDEX_NONE && Asset->FindBodyIndex(Skeleton.GetBoneName(ParentIndex)) == INDEX_NONE)
			{
				ParentIndex = Skeleton.GetParentIndex(ParentIndex);
			}
			if (ParentIndex == INDEX_NONE)
			{
				continue;
			}
			const FName ParentBone = Skeleton.GetBoneName(ParentIndex);
			// Tests the bone pair and also the joint name, so a joint named after this bone is
			// respected even when it leads to a different parent.
			if (Asset->FindConstraintIndex(ChildBone, ParentBone) != INDEX_NONE ||
				Asset->FindConstraintIndex(ChildBone) != INDEX_NONE)
			{
				continue;
			}
			const int32 ConstraintIndex = FPhysicsAssetUtils::CreateNewConstraint(Asset, ChildBone);
			if (ConstraintIndex == INDEX_NONE)
			{
				OutError = TEXT("Creation of Physics Constraints is restricted in this project.");
				return false;
			}
			Asset->ConstraintSetup[ConstraintIndex]->Modify();
			FConstraintInstance& Joint = Asset->ConstraintSetup[ConstraintIndex]->DefaultInstance;
			Joint.JointName = ChildBone;
			Joint.ConstraintBone1 = ChildBone;
			Joint.ConstraintBone2 = ParentBone;
			const FTWBoneRule* Rule = FindBoneRule(ChildBone, Rules);
			// The role is needed even when limits by type are off, because SetUpJoint uses it to
			// resolve the Auto bend direction.
			const ETWJointRole Role = Rule ? Rule->Role : ClassifyBone(ChildBone);
			FTWJointLimit Limit;
			if (bLimitJointsByType)
			{
				Limit = Rule && Rule->bCustomLimits ? LimitFromRule(*Rule) : GetJointLimit(Role);
			}
			// An entry is always found, since each created body came from an element of Bodies.
			const int32 Update =
				Bodies.IndexOfByPredicate([ChildBone](const FTWBoneBodyUpdate& B) { return B.BoneName == ChildBone; });
			SetUpJoint(Joint, Limit, Role, Pose[ChildIndex], Pose[ParentIndex],
					   GetBodyCentre(Pose[ChildIndex], Bodies[Update].Shapes));
		}
	}

	// Retired hulls stay in the list and are only marked stale. Running after the merge above,
	// this also marks a hull that was just written if its Id is retired.
	for (FTWHullDef& Hull : Authoring->Hulls)
	{
		if (RetiredHullIds.Contains(Hull.Id))
		{
			Hull.bStale = true;
		}
	}
	// Mesh and version are set before StorePhysicsAuthoring so that they are part of what it
	// stores.
	Authoring->SourceMesh = Mesh;
	Authoring->SchemaVersion = 3;
	Asset->UpdateBodySetupIndexMap();
	if (!Asset->GetPreviewMesh())
	{
		Asset->SetPreviewMesh(Mesh);
	}
	StorePhysicsAuthoring(Asset, *Authoring);
	Asset->MarkPackageDirty();
	// The mesh is touched only when the assignment really changes, which avoids dirtying its
	// package for nothing.
	if (bAssignToMesh && Mesh->GetPhysicsAsset() != Asset)
	{
		Mesh->Modify();
		Mesh->SetPhysicsAsset(Asset);
		Mesh->MarkPackageDirty();
	}
	return true;
}
