#!/usr/bin/env bash
# Generate and Bake in the context editor as a user runs them, in a scratch project with the saved fixtures: on the
# articulated character Generate Character, then the left upper arm's row and Bake; on the fracture wall Generate All
# Pieces, Piece 4's row, Bake and Save Recipe As. Tasks run on the game thread (-taskthreads=0), so a job has finished
# before the next frame collects it. The screenshots show every region's generated preview and the final status line,
# the baked region's row selected and its body outlined; each script logs the editor's state last, which must hold the
# generated previews of every region and the bake's (or the recipe's) status.
# Usage: ContextEditorBakeProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
# The host's icons are found under the project's Host folder.
ln -s "$source_root/Host" "$project/Host"
scripts="$source_root/Tests/TarnwickEditor/ContextEditor"

"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/create.log" 2>&1 || { cat "$project/create.log"; fail "fixtures"; }
prove() {
	local asset=$1 script=$2 shot=$3
	"$tarnwick" "$project" -taskthreads=0 -backgroundthreads=0 -ExecCmds="tw.OpenEditor $asset" -InputScript="$scripts/$script" \
		-Screenshot="$project/Saved/Shots/$shot" > "$project/$shot.log" 2>&1 || { cat "$project/$shot.log"; fail "proof run of $script"; }
	grep -q "Played [0-9]* input steps" "$project/$shot.log" || { cat "$project/$shot.log"; fail "$script did not play"; }
	[ -s "$project/Saved/Shots/$shot" ] || fail "no file $shot"
	[ "$(head -c 8 "$project/Saved/Shots/$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$shot is no PNG"
	! grep -q "Error:" "$project/$shot.log" || { cat "$project/$shot.log"; fail "errors in $script"; }
}
# row_selected <png> <row's top>: the tree row whose top is at that pixel is the highlighted one.
row_selected() {
	look "the row at $2 selected" has "$1" 5 $(($2 + 2)) 275 $(($2 + 16)) 656565 6 0.5
}
orange="A0702C 60"
prove /Game/Fixtures/Tests/ArticulatedFixture ContextEditorBakeCharacter.txt CharacterBake.png
grep -q 'ArticulatedFixture: Open=1 Busy=0 Skeletal=1 Regions=11 Selected=4 (upperarm_l, 12 triangles) Previews=11 Status="Baked selected collision.' \
	"$project/CharacterBake.png.log" || { cat "$project/CharacterBake.png.log"; fail "the character's arm was not baked"; }
character="$project/Saved/Shots/CharacterBake.png"
row_selected "$character" 130
look "the left upper arm's body outlined" has "$character" 505 242 592 292 $orange 0.12
look "the head without an outline" lacks "$character" 590 178 655 248 $orange 0.01
prove /Game/Fixtures/Tests/FractureWall.FractureWall ContextEditorBakeWall.txt WallBake.png
grep -q 'FractureWall: Open=1 Busy=0 Skeletal=0 Regions=30 Selected=4 (Piece 4, 12 triangles) Previews=30 Status="Created recipe' \
	"$project/WallBake.png.log" || { cat "$project/WallBake.png.log"; fail "the wall was not generated and its recipe made"; }
wall="$project/Saved/Shots/WallBake.png"
row_selected "$wall" 150
look "Piece 4 tinted as the selected region" has "$wall" 543 420 572 465 A09183 8 0.3
look "Piece 0 untinted" lacks "$wall" 705 480 800 610 A09183 8 0.01
echo "PASSED"
