#!/usr/bin/env bash
# The level selection proof as a user runs it: the fixtures saved by their commandlet and the Rock of the baked
# samples in a scratch project, then
# tarnwick . -ExecCmds="Level.PlaceSkeletalMesh <character>; Level.PlaceGeometryCollection <wall> ... Add;
#         Level.PlaceStaticMesh /Game/Imported/Rock ... Add; tw.Mode on" -InputScript=<script> -Screenshot=<png>
# once with Scripts/GenerateSelection.txt (Skeletal and Fracture: one job each, applied, and their completion texts
# in the notifications of the picture) and once with Scripts/OpenSelectionEditors.txt (Editor: the Rock's Static Mesh
# editor, then the context editors of the character and the wall, each photographed). Tasks run on the game thread
# (-taskthreads=0), so a job has finished before the next frame collects it. The pictures stay in the scratch folder.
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

prove OpenSelectionEditors.txt OpenSelectionEditors.png
for name in RockEditor CharacterEditor WallEditor; do
	[ -s "$project/Saved/Shots/$name.png" ] || fail "no editor picture $name"
done
echo "LevelSelectionProofTest passed"
