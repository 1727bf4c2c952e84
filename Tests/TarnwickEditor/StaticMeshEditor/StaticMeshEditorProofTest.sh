#!/usr/bin/env bash
# The Static Mesh collision editor opened and photographed from the command line, as a user runs it after the main
# job: the Rock sample, imported and baked with the Prop preset, is copied into a scratch project, then
# tarnwick . -ExecCmds="tw.OpenEditor /Game/Imported/Rock; tw.Screenshot Saved/Tarnwick/Rock.png; quit" must write
# a 1280 x 720 PNG that shows the Rock's shading; the fixture cube opens with its near faces drawn; a path that loads
# nothing and a screenshot without an editor are refused with their warnings.
# Usage: StaticMeshEditorProofTest.sh <tarnwick> <source root> <scratch folder> <baked-samples project>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
use_baked_samples "$4"

# Relative screenshot names are taken from the project folder, where the user started the editor.
shot="$(cd "$project" && pwd)/Saved/Tarnwick/ProofRock.png"
rm -f "$shot" "$(dirname "$tarnwick")/Saved/Tarnwick/ProofRock.png"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Rock; tw.Screenshot Saved/Tarnwick/ProofRock.png; quit" \
	> "$project/proof.log" 2>&1 || { cat "$project/proof.log"; fail "proof run"; }
grep -q "Screenshot 1280x720 written to $shot" "$project/proof.log" || { cat "$project/proof.log"; fail "no screenshot line"; }
[ -s "$shot" ] || fail "no file at $shot"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
[ ! -e "$(dirname "$tarnwick")/Saved/Tarnwick/ProofRock.png" ] || fail "written beside the program"
# The picture is read back: a region at the Rock's centre holds the mesh's grey shading, not the viewport's
# background.
look "the Rock's shading at its centre" has "$shot" 380 300 480 380 C0C0C0 60 0.8
look "the Rock without the background through it" lacks "$shot" 380 300 480 380 3C3C41 30 0.02
rm -f "$shot"

# The fixture cube at the editor's framing, seen from a little below its top: its two near faces cover the middle of
# the picture in their plain lit grey. Drawn inside out, the same place shows the far inner walls in another grey
# with the floor grid's lines across them.
"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/create.log" 2>&1 || { cat "$project/create.log"; fail "fixtures"; }
cube="$project/Saved/Tarnwick/Cube.png"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Fixtures/Tests/FixtureCube; tw.Screenshot $cube; quit" > "$project/cube.log" 2>&1 \
	|| { cat "$project/cube.log"; fail "cube run"; }
look "the cube's near face over its centre" has "$cube" 330 320 560 380 A8A8A8 8 0.98
look "the cube without grid lines over its upper half" lacks "$cube" 330 320 560 380 404040 48 0.001

"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Missing; tw.Screenshot shot.png; quit" > "$project/refused.log" 2>&1
grep -q "tw.OpenEditor: no asset at /Game/Imported/Missing." "$project/refused.log" || { cat "$project/refused.log"; fail "missing asset"; }
grep -q "No Tarnwick editor is open. Use tw.OpenEditor <ObjectPath> first." "$project/refused.log" \
	|| { cat "$project/refused.log"; fail "screenshot without editor"; }
echo "StaticMeshEditorProofTest passed"
