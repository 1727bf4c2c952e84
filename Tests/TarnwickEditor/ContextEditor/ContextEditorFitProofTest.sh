#!/usr/bin/env bash
# The context editor used as a user uses it, in a scratch project with the saved fixtures: the articulated
# character opens, the input script selects the left upper arm's row, clears its paint, turns Paint on, drags across
# the arm in the viewport and runs Fit, and the screenshot shows the painted outline with the fitted capsule's
# preview, where the picture taken after the clear shows the bare arm. The logged state holds the cleared and then
# the painted, previewed region. Tasks run on the game thread (-taskthreads=0), so the fit has finished before the
# next frame applies it.
# Usage: ContextEditorFitProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
script="$source_root/Tests/TarnwickEditor/ContextEditor/ContextEditorFitProof.txt"

"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/create.log" 2>&1 || { cat "$project/create.log"; fail "fixtures"; }
shot="$project/Saved/Shots/CharacterFit.png"
"$tarnwick" "$project" -taskthreads=0 -backgroundthreads=0 -ExecCmds="tw.OpenEditor /Game/Fixtures/Tests/ArticulatedFixture" \
	-InputScript="$script" -Screenshot="$shot" > "$project/proof.log" 2>&1 || { cat "$project/proof.log"; fail "proof run"; }
grep -q "Played [0-9]* input steps" "$project/proof.log" || { cat "$project/proof.log"; fail "the script did not play"; }
[ -s "$shot" ] || fail "no file at $shot"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
state="Editor /Game/Fixtures/Tests/ArticulatedFixture.ArticulatedFixture: Open=1 Busy=0 Skeletal=1 Regions=11 Selected=4"
grep -q "$state (upperarm_l, 0 triangles) Previews=0" "$project/proof.log" || { cat "$project/proof.log"; fail "the arm's paint was not cleared"; }
grep -Eq "$state \(upperarm_l, [1-9][0-9]* triangles\) Previews=1 Status=\"Preview ready" "$project/proof.log" \
	|| { cat "$project/proof.log"; fail "the arm was not painted and fitted"; }
cleared="$project/Saved/Shots/CharacterCleared.png"
# The left upper arm's row is the highlighted one of the skeleton tree, not the head's.
look "the left upper arm's row selected" has "$shot" 5 132 275 146 656565 6 0.5
look "the head's row unselected" lacks "$shot" 5 112 275 126 656565 6 0.05
# The upper arm shows the orange outline and fitted capsule, which the cleared arm lacked; its neighbours show none.
arm="505 242 592 292"
orange="A0702C 60"
look "the cleared upper arm without its outline" lacks "$cleared" $arm $orange 0.01
look "the painted outline and the capsule on the upper arm" has "$shot" $arm $orange 0.12
look "the fit on the upper arm only" differs "$cleared" "$shot" $arm 0.3
look "the head without an outline" lacks "$shot" 590 178 655 248 $orange 0.01
look "the forearm without an outline" lacks "$shot" 385 240 500 295 $orange 0.01
echo "PASSED"
