#!/usr/bin/env bash
# The context editor as a user opens it, in a scratch project: the fixtures are saved by -run=TWCreateFixtures, then
# tw.OpenEditor opens the articulated character and the fracture wall and tw.Screenshot writes a PNG of each editor
# window; tw.CloseEditor closes the most recently opened one. Each picture shows the mesh's shading over the background
# and its first region selected in the tree and tinted in the viewport; the saved Physics Asset holds a body for every
# bone. The PNGs stay in the scratch folder for review.
# Usage: ContextEditorScreenshotTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"

"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/create.log" 2>&1 || { cat "$project/create.log"; fail "fixtures"; }
grep -q "Saved fixture /Game/Fixtures/Tests/ArticulatedFixture.ArticulatedFixture" "$project/create.log" || fail "no character"
"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/again.log" 2>&1
[ $? -eq 1 ] || fail "a second run must refuse to overwrite"
grep -q "an existing package was preserved" "$project/again.log" || fail "no refusal text"
for bone in pelvis spine head upperarm_l lowerarm_l upperarm_r lowerarm_r thigh_l calf_l thigh_r calf_r; do
	grep -q "\"BoneName\": \"$bone\"" "$project/Content/Fixtures/Tests/ArticulatedFixture_Physics.uasset" \
		|| fail "the saved Physics Asset has no body of $bone"
done
"$tarnwick" "$project" -run=TWCreateFixtures > /dev/null 2>&1
[ $? -eq 2 ] || fail "a missing root must be a usage error"

shoot() {
	local asset=$1 png=$2
	"$tarnwick" "$project" -ExecCmds="tw.OpenEditor $asset; tw.Screenshot $project/$png; quit" \
		> "$project/shot.log" 2>&1 || { cat "$project/shot.log"; fail "tarnwick for $asset"; }
	grep -q "Screenshot [0-9]*x[0-9]* written to .*$png" "$project/shot.log" || { cat "$project/shot.log"; fail "no screenshot of $asset"; }
	[ -s "$project/$png" ] || fail "no file $png"
	[ "$(head -c 4 "$project/$png" | tail -c 3)" = "PNG" ] || fail "$png is no PNG"
	# The second tw.CloseEditor finds no editor left.
	"$tarnwick" "$project" -ExecCmds="tw.OpenEditor $asset; tw.CloseEditor; tw.CloseEditor; quit" > "$project/close.log" 2>&1
	grep -q "No Tarnwick editor is open. Use tw.OpenEditor <ObjectPath> first." "$project/close.log" || { cat "$project/close.log"; fail "the editor did not close"; }
}
shoot /Game/Fixtures/Tests/ArticulatedFixture Saved/Shots/Character.png
character="$project/Saved/Shots/Character.png"
look "the pelvis row selected" has "$character" 5 72 275 86 656565 6 0.5
look "the chest's shading over the background" lacks "$character" 585 262 655 305 3C3C41 30 0.02
look "the pelvis tinted as the selected region" has "$character" 582 318 658 368 A09183 16 0.25
look "the head untinted" lacks "$character" 590 178 655 238 A09183 16 0.02
shoot /Game/Fixtures/Tests/FractureWall.FractureWall Saved/Shots/Wall.png
wall="$project/Saved/Shots/Wall.png"
look "Piece 0's row selected" has "$wall" 5 72 275 86 656565 6 0.5
look "the wall's shading over the background" lacks "$wall" 600 300 700 400 3C3C41 30 0.02
look "Piece 0 tinted as the selected region" has "$wall" 718 515 785 585 A09183 16 0.25
look "the wall's upper left untinted" lacks "$wall" 520 220 600 300 A09183 16 0.02

"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Fixtures/Missing; tw.OpenEditor; tw.OpenEditor /Game/Fixtures/Tests/ArticulatedFixture_Physics; tw.Screenshot; quit" \
	> "$project/refuse.log" 2>&1
grep -q "tw.OpenEditor: no asset at /Game/Fixtures/Missing." "$project/refuse.log" || fail "no missing-asset warning"
grep -q "Usage: tw.OpenEditor <ObjectPath>" "$project/refuse.log" || fail "no usage warning"
grep -q "is not a Static Mesh, Skeletal Mesh or Geometry Collection." "$project/refuse.log" || fail "a Physics Asset opened"
grep -q "Usage: tw.Screenshot <File.png> \[ObjectPath\] \[frames=N\] \[tab\]" "$project/refuse.log" || fail "no screenshot usage"
echo "PASSED"
