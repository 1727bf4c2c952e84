# The start shared by the scripts that run tarnwick as a user would, sourced with their arguments
# <tarnwick> <source root> <scratch folder>: sets $tarnwick, $source_root and $project, a fresh project folder that
# holds the plug-in descriptor, fail, which ends the script with a FAILED line, and look, which checks a picture.
tarnwick=$1
source_root=$2
project=$3
rm -rf "$project"
mkdir -p "$project"
cp "$source_root/Tarnwick.uplugin" "$project/"
fail() {
	echo "FAILED: $*"
	exit 1
}
# PictureCheck (built beside tarnwick) checks a rectangle of a screenshot; see Tests/Common/PictureCheck.cpp.
picture_check="$(dirname "$tarnwick")/PictureCheck"
# look <what the picture must show> <PictureCheck arguments...>: fails the script when the check does not hold.
look() {
	local what=$1
	shift
	"$picture_check" "$@" || fail "the picture does not show $what"
}
# Copies the content of the baked-samples project (the Rock and the Chair imported and baked with the Prop preset, as
# the main job leaves them; see BakedSamplesProject.sh) into this scratch project.
use_baked_samples() {
	[ -d "$1/Content/Imported" ] || fail "no baked samples at $1"
	cp -r "$1/Content" "$project/"
}
