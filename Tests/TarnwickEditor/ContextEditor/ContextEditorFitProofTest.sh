#!/usr/bin/env bash
# The context editor used as a user uses it, in a scratch project with the saved fixtures: the articulated
# character opens, the input script selects the left upper arm's row, clears its paint, turns Paint on, drags across
# the arm in the viewport and runs Fit, and the screenshot shows the painted outline with the fitted capsule's
# preview. Tasks run on the game thread (-taskthreads=0), so the fit has finished before the next frame applies it.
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
echo "PASSED"
