#!/usr/bin/env bash
# The mode proof as a user runs it after the main job: the Stair sample is imported and baked with the Prop preset
# in a scratch project, then
# tarnwick . -ExecCmds="Level.PlaceStaticMesh /Game/Imported/Stair; tw.Mode on; tw.Tool Paint"
#         -InputScript=Scripts/PaintFitMergeAccept.txt -Screenshot=<png>
# paints two hulls on the stair, fits them, merges them from the hull list's menu, undoes the merge and accepts; the
# picture shows the palette, the hull list of the two stored hulls (the tool started again after Accept reads them
# back from the mesh) and their fitted collision. The script then opens the Static Mesh editor on the Stair, whose
# picture Saved/ModeProofEditor.png shows the hulls the tool stored and whose logged state holds them. The pictures
# must show the two hulls' swatches in the list and the bottom step in the first hull's colour, the top in the
# second's, and nothing of either between them. Both pictures stay in the scratch folder for review.
# Usage: ModeProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
script="$(cd "$(dirname "$0")" && pwd)/Scripts/PaintFitMergeAccept.txt"
mkdir -p "$project/Host"
ln -s "$source_root/Host/Content" "$project/Host/Content"
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Stair.obj" -Dest=/Game/Imported/Stair \
	> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import"; }
"$tarnwick" "$project" -run=TWApplyRecipe -Assets=/Game/Imported/Stair -Preset=Prop > "$project/recipe.log" 2>&1 \
	|| { cat "$project/recipe.log"; fail "recipe"; }

commands="Level.PlaceStaticMesh /Game/Imported/Stair; tw.Mode on; tw.Tool Paint"
shot="$project/Saved/ModeProof.png"
editor_shot="$project/Saved/ModeProofEditor.png"
(cd "$project" && "$tarnwick" . -ExecCmds="$commands" -InputScript="$script" -Screenshot="$shot") > "$project/proof.log" 2>&1 \
	|| { cat "$project/proof.log"; fail "proof run"; }
grep -q "Played 35 input steps from $script." "$project/proof.log" || { cat "$project/proof.log"; fail "script not played"; }
grep -q "Placed Stair at" "$project/proof.log" || { cat "$project/proof.log"; fail "the stair was not placed"; }
for picture in "$shot" "$editor_shot"; do
	[ -s "$picture" ] || fail "no picture at $picture"
	[ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$picture is not a PNG"
done
grep -q "Editor /Game/Imported/Stair.Stair: Open=1 Busy=0 Job=0 Stroke=0 Hulls=2 Active=0 (Hull_01, Convex, 5 triangles) Previews=2 " \
	"$project/proof.log" || { cat "$project/proof.log"; fail "the Static Mesh editor does not hold the two stored hulls"; }
cyan="73B3BE 16"
pink="AEA6AD 5"
look "the first hull's swatch in the tool's list" has "$shot" 774 159 787 172 A9D7DD 10 0.8
look "the second hull's swatch in the tool's list" has "$shot" 774 179 787 192 CF9EC7 10 0.8
look "the stair's bottom step in the first hull's colour" has "$shot" 352 242 400 258 $cyan 0.3
look "the stair's top in the second hull's colour" has "$shot" 375 193 420 202 $pink 0.3
look "the middle steps in neither colour" lacks "$shot" 365 205 410 232 $cyan 0.02
look "the bottom step in the first hull's colour in the editor" has "$editor_shot" 330 575 460 640 $cyan 0.9
look "the top step in the second hull's colour in the editor" has "$editor_shot" 180 240 420 270 $pink 0.3
look "the middle steps in neither colour in the editor" lacks "$editor_shot" 250 320 500 380 $cyan 0.02
look "the middle steps not in the second hull's colour in the editor" lacks "$editor_shot" 250 320 500 380 $pink 0.02

if grep -q "Warning\|Error" "$project/proof.log"; then
	grep "Warning\|Error" "$project/proof.log"
	fail "warnings in the proof runs"
fi
echo "ModeProofTest passed"
