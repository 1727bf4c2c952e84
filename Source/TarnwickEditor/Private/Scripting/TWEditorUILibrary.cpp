/*
 * Opens, closes, lists and photographs the plug-in's asset editors for scripts and console
 * commands. Static meshes go to one toolkit class, skeletal meshes and geometry collections to
 * another, and the open editors are looked up afresh on each call instead of being remembered
 * here. Opening, closing and screenshots first ask PassesRefusalRule, then check their input, and
 * report a failure as a log warning and false. Opening and closing also depend on whether the
 * session can render.
 */
#include "Scripting/TWEditorUILibrary.h"

#include "ContextEditor/TWContextEditorToolkit.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/FileManager.h"
#include "ImageUtils.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Scripting/TWScripting.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWLog.h"
#include "TWOutputFileWriter.h"
#include "Templates/Casts.h"
#include "Widgets/Docking/SDockTab.h"

namespace
{
FString DescribeAsset(const UObject* Asset)
{
	return Asset ? Asset->GetPathName() : FString(TEXT("(null)"));
}

// The plug-in's open editor of the asset as a toolkit, whose window a screenshot captures.
TSharedPtr<FAssetEditorToolkit> FindEditorToolkit(UObject* Asset)
{
	if (Asset->IsA<UStaticMesh>())
	{
		return FTWStaticMeshEditorToolkit::FindOpenEditor(Asset);
	}
	return FTWContextEditorToolkit::FindOpenEditor(Asset);
}
} // namespace

bool UTWEditorUILibrary::CanCloseEditorWindows()
{
	// Asked before opening as well as before closing, so that this library does not open a window
	// it could not close again.
	return FApp::CanEverRender() || FParse::Param(FCommandLine::Get(), TEXT("RenderOffScreen"));
}

bool UTWEditorUILibrary::OpenTarnwickEditor(UObject* Asset)
{
	if (!TW::Scripting::PassesRefusalRule(TEXT("OpenTarnwickEditor")))
	{
		return false;
	}
	UStaticMesh* Mesh = Cast<UStaticMesh>(Asset);
	USkeletalMesh* Character = Cast<USkeletalMesh>(Asset);
	UGeometryCollection* Collection = Cast<UGeometryCollection>(Asset);
	// Cast returns null for a null asset, so that case ends here too and is logged as (null).
	if (!Mesh && !Character && !Collection)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("OpenTarnwickEditor: %s is not a Static Mesh, Skeletal Mesh or Geometry Collection."), *DescribeAsset(Asset));
		return false;
	}
	if (!CanCloseEditorWindows())
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("OpenTarnwickEditor: this session does not render (-nullrhi without -RenderOffScreen), and the engine cannot "
					"close an editor window in such a session; the editor was not opened."));
		return false;
	}
	if (Mesh)
	{
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	}
	else if (Character)
	{
		FTWContextEditorToolkit::OpenForSkeletalMesh(Character);
	}
	else
	{
		FTWContextEditorToolkit::OpenForGeometryCollection(Collection);
	}
	// The result comes from looking the editor up again, because the calls above report nothing
	// that is checked here.
	if (!TW::Scripting::FindOpenEditor(Asset).IsValid())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("OpenTarnwickEditor: the editor for %s did not open."), *DescribeAsset(Asset));
		return false;
	}
	return true;
}

bool UTWEditorUILibrary::CloseTarnwickEditor(UObject* Asset)
{
	if (!TW::Scripting::PassesRefusalRule(TEXT("CloseTarnwickEditor")))
	{
		return false;
	}
	const TSharedPtr<IAssetEditorInstance> Editor = TW::Scripting::FindOpenEditor(Asset);
	// No open editor counts as success. This stands before the render check, so closing an asset
	// that is not open returns true even in a session that cannot close windows.
	if (!Editor.IsValid())
	{
		return true;
	}
	if (!CanCloseEditorWindows())
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("CloseTarnwickEditor: this session does not render (-nullrhi without -RenderOffScreen); closing an editor "
					"window there is a fatal engine error, so the editor was left open."));
		return false;
	}
	Editor->CloseWindow(EAssetEditorCloseReason::CloseAllEditorsForAsset);
	// True only when the editor is really gone, since a close request need not end in a closed
	// window.
	return !TW::Scripting::FindOpenEditor(Asset).IsValid();
}

bool UTWEditorUILibrary::IsTarnwickEditorOpen(UObject* Asset)
{
	// The thread test comes first, so that the lookup does not run off the game thread.
	return IsInGameThread() && Asset && TW::Scripting::FindOpenEditor(Asset).IsValid();
}

TArray<UObject*> UTWEditorUILibrary::GetAssetsWithOpenEditor()
{
	TArray<TPair<double, UObject*>> Opened;
	if (!IsInGameThread())
	{
		return {};
	}
	for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
	{
		Opened.Emplace(Editor->GetOpenTime(), Editor->GetMesh());
	}
	for (const TSharedRef<FTWContextEditorToolkit>& Editor : FTWContextEditorToolkit::GetOpenEditors())
	{
		Opened.Emplace(Editor->GetOpenTime(), Editor->GetEditedAsset());
	}
	// Oldest first, so the most recently opened asset is last. An editor opened at 3.0 comes
	// before one opened at 5.0 whatever its kind; at equal times static mesh editors stay ahead.
	Opened.StableSort([](const TPair<double, UObject*>& A, const TPair<double, UObject*>& B) { return A.Key < B.Key; });
	TArray<UObject*> Assets;
	for (const TPair<double, UObject*>& Entry : Opened)
	{
		if (Entry.Value)
		{
			Assets.Add(Entry.Value);
		}
	}
	return Assets;
}

bool UTWEditorUILibrary::TakeEditorScreenshot(UObject* Asset, const FString& Filename, bool bWholeWindow)
{
	if (!TW::Scripting::PassesRefusalRule(TEXT("TakeEditorScreenshot")))
	{
		return false;
	}
	FString Name = TW::Scripting::TrimBlanksAndQuotes(Filename);
	if (Name.IsEmpty())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("TakeEditorScreenshot: give a file name."));
		return false;
	}
	// Shot becomes Shot.png and Shot.PNG is kept, but Shot.v2 is refused because v2 counts as its
	// extension.
	const FString Extension = FPaths::GetExtension(Name);
	if (Extension.IsEmpty())
	{
		Name += TEXT(".png");
	}
	else if (!Extension.Equals(TEXT("png"), ESearchCase::IgnoreCase))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("TakeEditorScreenshot: the file must be a .png."));
		return false;
	}
	// A relative name is taken from the project folder, where the user started the editor.
	const FString FullName = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir(), Name);

	FSlateApplication& Slate = FSlateApplication::Get();
	TSharedPtr<SWidget> Widget;
	if (Asset)
	{
		const TSharedPtr<FAssetEditorToolkit> Editor = FindEditorToolkit(Asset);
		if (!Editor.IsValid())
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("TakeEditorScreenshot: no Tarnwick editor is open for %s."),
				   *DescribeAsset(Asset));
			return false;
		}
		Editor->FocusWindow(Asset);
		// The editor's own tab: the window that holds it, with its toolbar, viewport and panels, or only the tab's
		// content, without the window's tab handle and frame.
		const TSharedPtr<FTabManager> Tabs = Editor->GetTabManager();
		// Without a tab manager or owner tab Widget stays null, and the visible-window check below
		// reports it.
		if (const TSharedPtr<SDockTab> OwnerTab = Tabs ? Tabs->GetOwnerTab() : nullptr)
		{
			if (bWholeWindow)
			{
				Widget = Slate.FindWidgetWindow(OwnerTab.ToSharedRef());
			}
			else
			{
				Widget = OwnerTab->GetContent();
			}
		}
	}
	else
	{
		// The editor's window in front, or the main editor window when none of its windows is.
		Widget = Slate.GetActiveTopLevelWindow();
		if (!Widget.IsValid())
		{
			Widget = FGlobalTabmanager::Get()->GetRootWindow();
		}
	}
	// The null test must come first, because ToSharedRef asserts on a null pointer.
	if (!Widget.IsValid() || !Slate.FindWidgetWindow(Widget.ToSharedRef()).IsValid())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("TakeEditorScreenshot: the editor is not in a visible window."));
		return false;
	}
	if (!Slate.GetRenderer())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("TakeEditorScreenshot: Slate has no renderer."));
		return false;
	}
	TArray<FColor> Pixels;
	FIntVector Size;
	// An empty size is refused here, so the compression below gets at least one pixel.
	if (!Slate.TakeScreenshot(Widget.ToSharedRef(), Pixels, Size) || Size.X <= 0 || Size.Y <= 0)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("TakeEditorScreenshot: the renderer returned no pixels (nothing is drawn under -nullrhi)."));
		return false;
	}
	// The captured alpha is not meaningful for a picture of a window; without this, parts of the
	// PNG could show as transparent.
	for (FColor& Pixel : Pixels)
	{
		Pixel.A = 255;
	}
	TArray64<uint8> Png;
	FImageUtils::PNGCompressImageArray(Size.X, Size.Y, Pixels, Png);
	// Creates missing parent folders as well. The result is not checked, since a folder that could
	// not be made shows up as a failed write.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(FullName), true);
	// Written beside the target and renamed over it, so a failed write keeps the previous picture; only a regular
	// file is replaced.
	FString Error = TEXT("the picture could not be compressed");
	// With an empty Png the || skips Write, so the text preset in Error is the reason logged.
	if (Png.IsEmpty() || !FTWOutputFileWriter::Write(FullName, Png, Error))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("TakeEditorScreenshot: %s could not be written: %s."), *FullName, *Error);
		return false;
	}
	UE_LOG(LogTarnwickScripting, Display, TEXT("Screenshot %dx%d written to %s"), Size.X, Size.Y, *FullName);
	return true;
}
