# Tests of the skeletal collision service, the context generation jobs, the collision writes, the scripting libraries,
# the test fixtures and the validate-characters commandlet.
list(APPEND TW_EDITOR_TEST_SOURCES
	Skeletal/TWBoneClassificationTest.cpp
	Skeletal/TWSkeletalCollisionServiceTest.cpp
	Skeletal/TWCharacterGenerationTest.cpp
	Jobs/TWContextGenerationJobTest.cpp
	GeometryCollection/TWCollectionCollisionTest.cpp
)
