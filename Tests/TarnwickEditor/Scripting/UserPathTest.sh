#!/usr/bin/env bash
# The screenshot, Python and input-script paths through the tarnwick program, typed as a user types them:
# - tw.Screenshot with a quoted file name that holds a blank writes that file; a stray word, a frames= that is no
#   number and a file of another kind are refused and write nothing; tab photographs the editor's tab content only,
#   a smaller picture than its window;
# - py keeps the blanks and tabs of its statement;
# - -ExecutePythonScript runs a file from a folder with a blank in its name, unquoted or quoted, with its arguments,
#   which later statements do not see; a missing file is reported as not found;
# - a script written for the engine's API (a missing asset is None, the editor polled from a tick callback, the
#   picture taken after the frames pass) runs unchanged and its picture shows the editor;
# - two screenshots asked for at the end of an input script are both written;
# - Ctrl+S in an editor and Save All in the main window write the packages without asking.
# Usage: UserPathTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
here="$(cd "$(dirname "$0")" && pwd)"

run() {
	local name=$1
	shift
	"$tarnwick" "$project" "$@" > "$project/$name.log" 2>&1 || { cat "$project/$name.log"; fail "tarnwick ($name)"; }
}
expect() {
	grep -Fq -- "$2" "$project/$1.log" || { cat "$project/$1.log"; fail "$1: no line with: $2"; }
}
# Width and height of a PNG whose chunks and rows decode.
png_size() {
	python3 "$source_root/Tests/Common/PngCheck.py" "$1" || fail "$1 does not decode as a PNG"
}

run import -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Crate.obj" -Dest=/Game/Imported/Crate
crate=/Game/Imported/Crate

# Screenshot words.
run shots "-ExecCmds=tw.OpenEditor $crate; tw.Screenshot \"Saved/with space/q.png\"; tw.Screenshot Saved/Whole.png; \
tw.Screenshot Saved/Tab.png tab; tw.Screenshot Saved/Stray.png stray; tw.Screenshot Saved/Frames.png frames=abc; \
tw.Screenshot \"Saved/odd name.jpg\"; quit"
expect shots "written to $project/Saved/with space/q.png"
[ -n "$(png_size "$project/Saved/with space/q.png")" ] || fail "no picture at Saved/with space/q.png"
[ ! -e "$project/Saved/with.png" ] || fail "the quoted name was cut at its blank"
expect shots "tw.Screenshot: cannot read 'stray'."
expect shots "tw.Screenshot: cannot read 'frames=abc'."
expect shots "TakeEditorScreenshot: the file must be a .png."
for refused in Saved/Stray.png Saved/Frames.png "Saved/odd name.jpg" "Saved/odd name.png" Saved/odd.png; do
	[ ! -e "$project/$refused" ] || fail "a refused screenshot wrote $refused"
done
read -r whole_w whole_h <<< "$(png_size "$project/Saved/Whole.png")"
read -r tab_w tab_h <<< "$(png_size "$project/Saved/Tab.png")"
[ "$tab_w" -lt "$whole_w" ] && [ "$tab_h" -lt "$whole_h" ] || fail "the tab picture ${tab_w}x${tab_h} is not inside the window's ${whole_w}x${whole_h}"

# py keeps what was typed.
run py "-ExecCmds=py print('a   b|' + '	tab'); quit"
expect py "$(printf 'a   b|\ttab')"

# -ExecutePythonScript with a blank in the path, its arguments, and a missing file.
mkdir -p "$project/py client"
printf 'import sys\nprint("script argv", sys.argv[1:])\n' > "$project/py client/x.py"
run unquoted "-ExecutePythonScript=$project/py client/x.py one two" "-ExecCmds=py print('later argv', __import__('sys').argv[1:]); quit"
expect unquoted "script argv ['one', 'two']"
expect unquoted "later argv []"
run quoted "-ExecutePythonScript=\"$project/py client/x.py\" 'three words' four" "-ExecCmds=quit"
expect quoted "script argv ['three words', 'four']"
if "$tarnwick" "$project" "-ExecutePythonScript=$project/py client/missing.py one" "-ExecCmds=quit" > "$project/missing.log" 2>&1; then
	cat "$project/missing.log"; fail "a missing script succeeded"
fi
expect missing "Could not find the Python file '$project/py client/missing.py'."

# A script written for the engine's API, unchanged.
run engine "-ExecutePythonScript=\"$here/Scripts/EngineApiScript.py\" \"$project/Saved/Engine Api/Crate.png\""
expect engine "EngineApiScript: type TWHullType.BOX, hulls 1, previews 1, screenshot True"
read -r engine_w engine_h <<< "$(png_size "$project/Saved/Engine Api/Crate.png")"
[ "$engine_w" = "$whole_w" ] && [ "$engine_h" = "$whole_h" ] || fail "the script's picture is ${engine_w}x${engine_h}, not the editor window"
# The fitted box's solid preview (light cyan) fills much of the viewport, left of the hull list.
share=$(python3 "$source_root/Tests/Common/PngCheck.py" "$project/Saved/Engine Api/Crate.png" 0 60 890 690 125 185 195 20)
python3 -c "import sys; sys.exit(0 if float('$share') > 0.25 else 1)" || fail "the script's picture shows no fitted box ($share of the viewport)"

# Screenshots asked for at the end of an input script.
run drain "-ExecCmds=tw.OpenEditor $crate" "-InputScript=$here/Scripts/TwoScreenshotsAtTheEnd.txt"
for shot in first second; do
	[ -n "$(png_size "$project/Saved/Drain/$shot.png")" ] || fail "the $shot screenshot at the script's end was dropped"
done
# Saving as a user does: Ctrl+S in the editor writes the Crate with its new hull; a recipe made in the Content
# Browser is written by Save All (Ctrl+Shift+S) in the main window.
run save "-ExecCmds=tw.OpenEditor $crate; tw.Editor add-hull" "-InputScript=$here/Scripts/SaveFromTheEditor.txt"
expect save "Saved /Game/Imported/Crate to $project/Content/Imported/Crate.uasset."
grep -q "Hull_01" "$project/Content/Imported/Crate.uasset" || fail "Ctrl+S did not save the Crate with its new hull"
run saveall "-InputScript=$here/Scripts/CreateRecipeAndSaveAll.txt"
[ -s "$project/Content/NewTWCollisionRecipe.uasset" ] || { cat "$project/saveall.log"; fail "Save All did not write the new recipe"; }
grep -q "TWCollisionRecipe" "$project/Content/NewTWCollisionRecipe.uasset" || fail "the saved recipe is no collision recipe"
echo "UserPathTest passed"
