#!/usr/bin/env bash
# A refused action of the context editor fails as the user sees it: in a scratch project with the saved fixtures,
# tarnwick . -ExecCmds="tw.OpenEditor <character>; tw.Editor <character> bake; py ...run_context_editor_action(..., BAKE)"
# on a character whose regions were never fitted. The console verb ends FAILED with the refusal's text, and Python
# gets False.
# Usage: ContextEditorRefusalProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
ln -s "$source_root/Host" "$project/Host"

"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/create.log" 2>&1 || { cat "$project/create.log"; fail "fixtures"; }
asset=/Game/Fixtures/Tests/ArticulatedFixture
python="print('bake reply', unreal.TWEditorUILibrary.run_context_editor_action(unreal.load_asset('$asset'), unreal.TWContextEditorAction.BAKE))"
"$tarnwick" "$project" -taskthreads=0 -backgroundthreads=0 \
	-ExecCmds="tw.OpenEditor $asset; tw.Editor $asset bake; py import unreal; py $python; quit" > "$project/run.log" 2>&1 \
	|| { cat "$project/run.log"; fail "run"; }
grep -q "tw.Editor bake: FAILED" "$project/run.log" || { cat "$project/run.log"; fail "the verb did not fail"; }
! grep -q "tw.Editor bake: OK" "$project/run.log" || fail "the verb reported success"
[ "$(grep -c "Bake did nothing. Status: Fit the selected region before baking." "$project/run.log")" = 2 ] \
	|| { cat "$project/run.log"; fail "the refusal's text is not given for both calls"; }
grep -q "bake reply False" "$project/run.log" || { cat "$project/run.log"; fail "Python did not get False"; }
echo "PASSED"
