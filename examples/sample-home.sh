# Sourced by the example scripts (with $here their folder): a temporary home, removed at exit,
# holding a copy of the sample catalog, and the plug-in's configuration variables pointing at
# it (the plug-in writes its trace beside its configuration).
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cp -r "$here/catalog" "$home/catalog"
export TubewrightConfig="$home/catalog/tubewright.cfg"
export TubewrightComponentIconPath="$home/catalog/icons"
export TubewrightComponentTreePath="$home/catalog"
export TubewrightIconPath="$home/catalog/icons"
