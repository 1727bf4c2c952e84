# Tests of the skeletal collision service, the context generation jobs, the collision writes, the scripting libraries,
# the test fixtures with their gallery world and the validate-characters commandlet.
list(APPEND TW_EDITOR_TEST_SOURCES
	Skeletal/TWBoneClassificationTest.cpp
	Skeletal/TWSkeletalCollisionServiceTest.cpp
	Skeletal/TWCharacterGenerationTest.cpp
	Jobs/TWContextGenerationJobTest.cpp
	Jobs/TWContextGenerationWorkerTest.cpp
	GeometryCollection/TWCollectionCollisionTest.cpp
	Batch/TWTestFixturesTest.cpp
	Batch/TWGalleryWorldTest.cpp
)
# The commandlet through the tarnwick program: it is found by its run name and reports a character it cannot load.
add_test(NAME tarnwick.ValidateCharactersCommandlet
	COMMAND tarnwick ${CMAKE_SOURCE_DIR} -run=TWValidateCharacters -Meshes=/Game/Missing/Character)
set_tests_properties(tarnwick.ValidateCharactersCommandlet PROPERTIES
	PASS_REGULAR_EXPRESSION "Skeletal Mesh '/Game/Missing/Character' was not found.")
