// The enumerations of character generation: what a bone is, how its joint moves, which bones get bodies and which way
// a hinge opens.
//
// ETWBodySet::MajorJoints gives bodies to a ragdoll's bones (pelvis, spine, neck, head, clavicles, arms, hands, legs
// and feet); fingers, toes, face joints and any other bone (scarf, skirt, pouch, weapon) count for the nearest of those
// above them, and a skeleton whose arms and legs are not recognized by name is treated as AllBones.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWSkeletalTypes.generated.h"

/** What a bone is in a character, read from its name. It decides whether the bone gets a body and how its joint is limited. */
UENUM(BlueprintType)
enum class ETWJointRole : uint8
{
	Other = 0 UMETA(ToolTip = "Not recognized: gets a body like any bone, and a plain 45 degree limit on every axis."),
	Pelvis = 1 UMETA(DisplayName = "Pelvis"),
	Spine = 2 UMETA(DisplayName = "Spine"),
	Neck = 3 UMETA(DisplayName = "Neck"),
	Head = 4 UMETA(DisplayName = "Head"),
	Clavicle = 5 UMETA(DisplayName = "Clavicle"),
	Shoulder = 6 UMETA(DisplayName = "Shoulder", ToolTip = "Upper arm: ball joint."),
	Elbow = 7 UMETA(DisplayName = "Elbow", ToolTip = "Forearm: hinge that only bends forward."),
	Wrist = 8 UMETA(DisplayName = "Wrist", ToolTip = "Hand."),
	Hip = 9 UMETA(DisplayName = "Hip", ToolTip = "Thigh: ball joint."),
	Knee = 10 UMETA(DisplayName = "Knee", ToolTip = "Calf or shin: hinge that only bends backward."),
	Ankle = 11 UMETA(DisplayName = "Ankle", ToolTip = "Foot."),
	Toe = 12 UMETA(DisplayName = "Toe"),
	Finger = 13 UMETA(DisplayName = "Finger"),
	Face = 14 UMETA(DisplayName = "Face"),
};

/** How a joint with its own limits moves. */
UENUM(BlueprintType)
enum class ETWJointKind : uint8
{
	Cone = 0 UMETA(ToolTip = "Swings within Swing 1 and Swing 2 and twists within Twist. A limit of 0 locks that axis."),
	Hinge = 1 UMETA(ToolTip = "Turns about one axis only, from the reference pose to Hinge Range, toward Bend Direction."),
	Fixed = 2 UMETA(ToolTip = "Does not move against the body above it."),
	Slider =
		3 UMETA(ToolTip = "A cone that can also slide along the bone by Slide Distance: a tentacle, a tail segment, a piston."),
};

/** Which bones Generate Character gives a body. */
UENUM(BlueprintType)
enum class ETWBodySet : uint8
{
	MajorJoints = 0,
	AllBones = 1 UMETA(ToolTip = "Every weighted bone that passes the minimum size and triangle count."),
};

/** Which way a hinge opens from the reference pose. The directions are the character's own, read from its left and right limbs.
 */
UENUM(BlueprintType)
enum class ETWBendDirection : uint8
{
	Auto = 0 UMETA(ToolTip = "Backward for a knee, forward for everything else."),
	Forward = 1,
	Backward = 2,
	Up = 3,
	Down = 4,
	Outward = 5 UMETA(ToolTip = "Away from the middle of the character, as a spider's leg lifts."),
	Inward = 6,
};
