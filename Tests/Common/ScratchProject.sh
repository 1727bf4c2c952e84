# The start shared by the scripts that run tarnwick as a user would, sourced with their arguments
# <tarnwick> <source root> <scratch folder>: sets $tarnwick, $source_root and $project, a fresh project folder that
# holds the plug-in descriptor, and fail, which ends the script with a FAILED line.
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
# Copies the content of the baked-samples project (the Rock and the Chair imported and baked with the Prop preset, as
# the main job leaves them; see BakedSamplesProject.sh) into this scratch project.
use_baked_samples() {
	[ -d "$1/Content/Imported" ] || fail "no baked samples at $1"
	cp -r "$1/Content" "$project/"
}
