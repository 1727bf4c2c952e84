# Skeletal and Geometry Collection generation: the skeletal collision service (imported skin, bone rules, regions,
# stored authoring, bone body write), the context generation jobs (request, worker, preparation, apply), the
# collection collision write, the two scripting libraries, the test fixtures with their gallery world and the
# validate-characters commandlet.
list(APPEND TW_EDITOR_REFLECTED
	Public/Skeletal/TWSkeletalCollisionLibrary.h
	Public/GeometryCollection/TWCollectionCollision.h
	Public/Batch/TWValidateCharactersCommandlet.h
	Public/Batch/TWCreateFixturesCommandlet.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Skeletal/TWSkeletalCollisionService.cpp
	Private/Skeletal/TWBoneClassification.cpp
	Private/Skeletal/TWCharacterRegions.cpp
	Private/Skeletal/TWPhysicsAuthoringStore.cpp
	Private/Skeletal/TWBoneBodyWrite.cpp
	Private/Skeletal/TWSkeletalCollisionLibrary.cpp
	Private/Jobs/TWContextGenerationWorker.cpp
	Private/Jobs/TWContextGenerationPrepare.cpp
	Private/Jobs/TWContextGenerationApply.cpp
	Private/GeometryCollection/TWCollectionCollisionWrite.cpp
	Private/GeometryCollection/TWCollectionCollision.cpp
	Private/Batch/TWTestFixtures.cpp
	Private/Batch/TWGalleryWorld.cpp
	Private/Batch/TWValidateCharactersCommandlet.cpp
	Private/Batch/TWCreateFixturesCommandlet.cpp
)
