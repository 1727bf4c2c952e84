#!/usr/bin/env bash
# The fit, bake and QA proof as a user runs it: the Crate sample is imported into a scratch project that holds the
# baked samples, then
# tarnwick . -ExecCmds="tw.OpenEditor /Game/Imported/Crate" -InputScript=<script> -Screenshot=<png>
# plays Scripts/FitBakeQAOnCrate.txt: a hull is added, painted across the crate, fitted, baked and measured, and the
# mesh saved. The log must hold the stroke and the saved mesh the bake's links; a second run that only opens the editor
# takes a picture, which shows the baked element as the hull's preview again. Both pictures are kept in the scratch folder for review.
# Usage: FitBakeQAProofTest.sh <tarnwick> <source root> <scratch folder> <baked-samples project>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
ln -s "$(cd "$source_root" && pwd)/Host" "$project/Host"
script="$(cd "$(dirname "$0")" && pwd)/Scripts/FitBakeQAOnCrate.txt"
use_baked_samples "$4"
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Crate.obj" -Dest=/Game/Imported/Crate \
	> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import of the Crate"; }

shot="$project/Saved/FitBakeQAProof.png"
log="$project/proof.log"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Crate" -InputScript="$script" -Screenshot="$shot" \
	> "$log" 2>&1 || { cat "$log"; fail "proof run"; }
grep -q "PaintReplay End Synthetic=1 Samples=" "$log" || { cat "$log"; fail "no painted stroke"; }
# The saved mesh holds the baked element and its link to the hull.
grep -q '"BakedLinks"' "$project/Content/Imported/Crate.uasset" || fail "the saved Crate has no baked links"
[ -s "$shot" ] || fail "no picture at $shot"

reopened="$project/Saved/FitBakeQAReopened.png"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Crate; tw.Screenshot $reopened; quit" > "$project/reopen.log" 2>&1 \
	|| { cat "$project/reopen.log"; fail "reopening run"; }
[ -s "$reopened" ] || fail "no picture at $reopened"
echo "FitBakeQAProofTest passed"
