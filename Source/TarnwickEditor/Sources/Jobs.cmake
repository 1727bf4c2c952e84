# The context generation jobs (request, worker, preparation, apply) and the scripting libraries that run them.
list(APPEND TW_EDITOR_REFLECTED
	Public/Jobs/TWSkeletalCollisionLibrary.h
	Public/Jobs/TWCollectionCollision.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Jobs/TWContextGeneration.cpp
	Private/Jobs/TWSkeletalCollisionLibrary.cpp
	Private/Jobs/TWContextGenerationWorker.cpp
	Private/Jobs/TWContextGenerationPrepare.cpp
	Private/Jobs/TWContextGenerationApply.cpp
	Private/Jobs/TWCollectionCollision.cpp
)
