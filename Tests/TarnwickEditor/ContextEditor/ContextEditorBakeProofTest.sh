#!/usr/bin/env bash
# Generate and Bake in the context editor as a user runs them, in a scratch project with the saved fixtures: on the
# articulated character Generate Character, then the left upper arm's row and Bake; on the fracture wall Generate All
# Pieces, Piece 4's row, Bake and Save Recipe As. Tasks run on the game thread (-taskthreads=0), so a job has finished
# before the next frame collects it. The screenshots show every region's generated preview and the final status line.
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
prove /Game/Fixtures/Tests/ArticulatedFixture ContextEditorBakeCharacter.txt CharacterBake.png
prove /Game/Fixtures/Tests/FractureWall.FractureWall ContextEditorBakeWall.txt WallBake.png
echo "PASSED"
