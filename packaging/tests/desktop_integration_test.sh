#!/usr/bin/env bash
# Checks the desktop integration of an installed suite: menu entries and AppStream metainfo
# pass the freedesktop validators, every entry's program and icon are installed, and the
# data-file types, compiled the way the system does it, give each sample file its type.
#   desktop_integration_test.sh PREFIX DATA WORK
set -euo pipefail
prefix=$1 data=$2 work=$3
share="$prefix/share"
fail() {
  echo "$*" >&2
  exit 1
}

entries=("$share"/applications/*.desktop)
[ -e "${entries[0]}" ] || fail "no menu entry installed in $share/applications"
desktop-file-validate "${entries[@]}"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml

types="$share/mime/packages/ion-surface-suite.xml"
for entry in "${entries[@]}"; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$prefix/bin/$program" ] || fail "$entry: the program $program is not installed"
  [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry: no icon $icon.svg"
  id=$(basename "$entry" .desktop)
  [ -f "$share/metainfo/$id.metainfo.xml" ] || fail "$entry: no metainfo $id.metainfo.xml"
  for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
    grep -q "type=\"$type\"" "$types" || fail "$entry: the type $type is not declared in $types"
  done
done

# The types compiled into a scratch data folder that comes before the system's own.
rm -rf "$work" && mkdir -p "$work/share/mime/packages" "$work/files"
cp "$types" "$work/share/mime/packages/"
update-mime-database "$work/share/mime"
cp "$data/spectrum.chn" "$data/xps.1" "$data/manual.1" "$data/results.out" "$data/particles.vank.txt" "$work/files/"
cp "$data/results.out" "$work/files/kven.out"
cp "$data/spectrum.chn" "$work/files/spectrum.bin"
cp "$data/xps.vms" "$work/files/"
cp "$data/xps.vms" "$work/files/xps.npl"
cp "$data/xps.vms" "$work/files/profile"
status=0
while read -r file expected; do
  got=$(XDG_DATA_DIRS="$work/share:/usr/share" gio info -a standard::content-type "$work/files/$file" |
        sed -n 's/^ *standard::content-type: //p')
  if [ "$got" != "$expected" ]; then
    echo "$file: type $got, expected $expected" >&2
    status=1
  fi
done <<'TABLE'
spectrum.chn        application/x-chn-spectrum
spectrum.bin        application/x-chn-spectrum
xps.1               text/x-sdp-spectrum
manual.1            application/x-troff-man
kven.out            text/x-kven-output
results.out         text/x-kven-output
particles.vank.txt  text/x-vank-particles
xps.vms             text/x-vamas
xps.npl             text/x-vamas
profile             text/x-vamas
TABLE
exit $status
