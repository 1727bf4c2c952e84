#!/usr/bin/env bash
# The level selection proof as a user runs it: the fixtures saved by their commandlet and the Rock of the baked
# samples in a scratch project, then
# tarnwick . -ExecCmds="Level.PlaceSkeletalMesh <character>; Level.PlaceGeometryCollection <wall> ... Add;
#         Level.PlaceStaticMesh /Game/Imported/Rock ... Add; tw.Mode on" -InputScript=<script> -Screenshot=<png>
# once with Scripts/GenerateSelection.txt (Skeletal and Fracture: one job each, applied, and their completion texts
# in the log) and once with Scripts/OpenSelectionEditors.txt (Editor: the Rock's Static Mesh
# editor, then the context editors of the character and the wall, each photographed). Tasks run on the game thread
# (-taskthreads=0), so a job has finished before the next frame collects it. The pictures must show the placed meshes,
# and each editor its own mesh: the Rock's shading, the character's pelvis and the wall's first piece
# tinted as their selected regions. The pictures stay in the scratch folder.
# Usage: LevelSelectionProofTest.sh <tarnwick> <source root> <scratch folder> <baked samples project>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
use_baked_samples "$4"
scripts="$(cd "$(dirname "$0")" && pwd)/Scripts"
mkdir -p "$project/Host"
ln -s "$source_root/Host/Content" "$project/Host/Content"
"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/create.log" 2>&1 || { cat "$project/create.log"; fail "fixtures"; }

commands="Level.PlaceSkeletalMesh /Game/Fixtures/Tests/ArticulatedFixture -100 0 0; \
Level.PlaceGeometryCollection /Game/Fixtures/Tests/FractureWall.FractureWall 150 0 0 Add; \
Level.PlaceStaticMesh /Game/Imported/Rock 0 -150 0 Add; tw.Mode on"
prove() {
	local script=$1 shot="$project/Saved/$2" log="$project/$2.log"
	"$tarnwick" "$project" -taskthreads=0 -backgroundthreads=0 -ExecCmds="$commands" -InputScript="$scripts/$script" \
		-Screenshot="$shot" > "$log" 2>&1 || { cat "$log"; fail "proof run of $script"; }
	grep -q "Played [0-9]* input steps from $scripts/$script." "$log" || { cat "$log"; fail "$script did not play"; }
	grep -q "Placed Rock at .* and added it to the selection." "$log" || { cat "$log"; fail "the level was not filled"; }
	[ -s "$shot" ] || fail "no picture at $shot"
	[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$shot is not a PNG"
	if grep -q "Warning\|Error" "$log"; then
		grep "Warning\|Error" "$log"
		fail "warnings in $script"
	fi
}

prove GenerateSelection.txt GenerateSelection.png
log="$project/GenerateSelection.png.log"
[ "$(grep -c "Collision generation for .* ended" "$log")" = 2 ] || { cat "$log"; fail "not one job per target"; }
grep -q "Collision generation for ArticulatedFixture ended: Generated collision for ArticulatedFixture in ArticulatedFixture_Physics. Save the modified assets." "$log" \
	|| { cat "$log"; fail "the character was not generated"; }
grep -q "Collision generation for FractureWall ended: Generated collision for FractureWall. Save the modified asset." "$log" \
	|| { cat "$log"; fail "the wall was not generated"; }
generated="$project/Saved/GenerateSelection.png"
look "the placed meshes' shading over the background" has "$generated" 285 125 435 290 C0C0C0 40 0.08

prove OpenSelectionEditors.txt OpenSelectionEditors.png
for name in RockEditor CharacterEditor WallEditor; do
	[ -s "$project/Saved/Shots/$name.png" ] || fail "no editor picture $name"
done
shots="$project/Saved/Shots"
look "the Rock's shading in its editor" has "$shots/RockEditor.png" 380 300 480 380 C0C0C0 60 0.8
look "the Rock without the background through it" lacks "$shots/RockEditor.png" 380 300 480 380 3C3C41 30 0.02
look "the character's pelvis tinted in its editor" has "$shots/CharacterEditor.png" 582 318 658 368 A09183 16 0.25
look "the character's head untinted" lacks "$shots/CharacterEditor.png" 590 178 655 238 A09183 16 0.02
look "the wall's first piece tinted in its editor" has "$shots/WallEditor.png" 718 515 785 585 A09183 16 0.25
look "the wall's editor as the last picture" same "$shots/WallEditor.png" "$project/Saved/OpenSelectionEditors.png" 0 0 1280 720
echo "LevelSelectionProofTest passed"
