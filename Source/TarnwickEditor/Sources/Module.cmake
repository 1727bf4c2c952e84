# The module object, its log categories and cancellation token, the editors' style and preview materials.
list(APPEND TW_EDITOR_SOURCES
	Private/TarnwickEditorModule.cpp
	Private/TWCancellationToken.cpp
	Private/TWOutputFileWriter.cpp
	Private/TWLog.cpp
	Private/TWStyle.cpp
	Private/TWPreviewMaterials.cpp
)
