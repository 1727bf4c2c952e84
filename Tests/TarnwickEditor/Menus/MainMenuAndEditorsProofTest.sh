#!/usr/bin/env bash
# The main window's File menu, Browse to Asset and the engine's own Static Mesh editor, played as a user would in a
# scratch project holding the imported Crate:
# - Ctrl+B in the collision editor brings the main window to the front with the Crate selected in its Content Browser;
# - the File menu opens from the window's top left corner and shows Save All and Exit; Save All writes a new recipe
#   asset and Exit ends the editor;
# - Edit... in the Crate's Content Browser menu opens the engine's Static Mesh editor, whose toolbar shows the Tarnwick
#   button; a click on it opens the collision editor on the Crate.
# Usage: MainMenuAndEditorsProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
here="$(cd "$(dirname "$0")" && pwd)"
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Crate.obj" -Dest=/Game/Imported/Crate \
	> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import"; }
# run <name> [tarnwick arguments...]: plays Tests/TarnwickEditor/Menus/<name>.txt with Saved/<name>.png as its
# closing picture of the active window, and checks that the picture is a whole window.
run() {
	local name=$1
	shift
	"$tarnwick" "$project" "$@" -InputScript="$here/$name.txt" -Screenshot="$project/Saved/$name.png" > "$project/$name.log" 2>&1 \
		|| { cat "$project/$name.log"; fail "$name run"; }
	grep -q "Saved a 1280x720 picture of the window to $project/Saved/$name.png" "$project/$name.log" \
		|| { cat "$project/$name.log"; fail "no picture of the window in $name"; }
}
crate_row="100 557 1270 571"
selected="DEA40E 30"

run BrowseFromEditor -ExecCmds="tw.OpenEditor /Game/Imported/Crate"
grep -q "Content Browser synced to /Game/Imported/Crate.Crate" "$project/BrowseFromEditor.log" || fail "Ctrl+B did not browse"
browsed="$project/Saved/BrowseFromEditor.png"
look "the main window with the Crate's row selected" has "$browsed" $crate_row $selected 0.8
look "the main window's File menu title" has "$browsed" 8 6 32 20 FFFFFF 90 0.05

run FileMenuOpen
menu="$project/Saved/FileMenuOpen.png"
look "the File menu open below its title" has "$menu" 10 70 200 80 454545 12 0.5
look "the File menu's Save All entry" has "$menu" 56 50 103 64 FFFFFF 60 0.05
look "the File menu's Exit entry" has "$menu" 56 80 80 93 FFFFFF 60 0.05
look "the Crate's row unselected" lacks "$menu" $crate_row $selected 0.1

run FileMenuSaveAllExit
grep -q "Created /Game/NewTWCollisionRecipe.NewTWCollisionRecipe." "$project/FileMenuSaveAllExit.log" \
	|| { cat "$project/FileMenuSaveAllExit.log"; fail "Add made no recipe"; }
[ -s "$project/Content/NewTWCollisionRecipe.uasset" ] || { cat "$project/FileMenuSaveAllExit.log"; fail "Save All wrote no recipe"; }
grep -q "Engine exit requested (reason: Exit from the File menu)" "$project/FileMenuSaveAllExit.log" \
	|| { cat "$project/FileMenuSaveAllExit.log"; fail "Exit did not end the editor"; }

run EngineEditorFromBrowser
engine="$project/Saved/EngineEditorFromBrowser.png"
look "the engine's Static Mesh editor: a toolbar over an empty window" has "$engine" 0 50 1280 720 3E3E3E 6 0.99
look "the Tarnwick button in its toolbar" has "$engine" 250 14 305 30 FFFFFF 90 0.08
run TarnwickFromEngineEditor
grep -q "Editor /Game/Imported/Crate.Crate: Open=1" "$project/TarnwickFromEngineEditor.log" \
	|| { cat "$project/TarnwickFromEngineEditor.log"; fail "the Tarnwick button opened no collision editor on the Crate"; }
collision="$project/Saved/TarnwickFromEngineEditor.png"
look "the collision editor's viewport showing the Crate" has "$collision" 300 300 500 500 A8A8A8 24 0.6
look "another window than the engine's editor" differs "$engine" "$collision" 0 50 760 690 0.3
echo "MainMenuAndEditorsProofTest passed"
