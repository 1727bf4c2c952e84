# Collision import from and export to FBX files through the host's FBX SDK.
list(APPEND TW_EDITOR_REFLECTED
	Public/Import/TWUCXLibrary.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Import/TWExportFileNames.cpp
	Private/Import/TWFbxContext.cpp
	Private/Import/TWUCXImport.cpp
	Private/Import/TWUCXExport.cpp
	Private/Import/TWUCXLibrary.cpp
)
target_link_libraries(TarnwickEditor PRIVATE FBX)
