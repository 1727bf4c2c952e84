# The skeletal collision service: imported skin, bone rules, regions, stored authoring and the bone body write.
list(APPEND TW_EDITOR_REFLECTED
	Public/Skeletal/TWSkeletalTypes.h
	Public/Skeletal/TWBoneRule.h
	Public/Skeletal/TWSkeletonProfile.h
	Public/Skeletal/TWCharacterCollisionSettings.h
	Public/Skeletal/TWJointInfo.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Skeletal/TWSkeletalCollisionService.cpp
	Private/Skeletal/TWBoneClassification.cpp
	Private/Skeletal/TWCharacterRegions.cpp
	Private/Skeletal/TWPhysicsAuthoringStore.cpp
	Private/Skeletal/TWBoneBodyWrite.cpp
)
