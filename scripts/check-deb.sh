#!/usr/bin/env bash
# Builds the Debian package of the suite and tries it on a fresh Debian 12 system: the package is
# installed with `apt install ./FILE.deb` into a copy of a minimal Debian 12 root, and every
# program is started there from the PATH. A manual check (it takes minutes and needs root for
# debootstrap and chroot), not part of the tests.
#   scripts/check-deb.sh [ROOT]
# ROOT, the pristine Debian 12 root, is made with debootstrap when it does not exist
# (default: build/debian12-root). Each check works on a fresh copy of it beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
root=${1:-build/debian12-root}
trial="$root.trial"
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
rm -f build/release/ion-surface-suite_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/ion-surface-suite_*.deb)
echo "=== package $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

if [ ! -x "$root/usr/bin/apt" ]; then
  echo "=== making a minimal Debian 12 root in $root"
  $SUDO debootstrap --variant=minbase bookworm "$root" "$mirror"
  # The apt sources of this machine (with its updates and security suites), as on an installed system.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    $SUDO cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
    $SUDO rm -f "$root/etc/apt/sources.list"
  fi
fi

echo "=== installing into a fresh copy of the root: $trial"
$SUDO rm -rf "$trial"
$SUDO cp -a "$root" "$trial"
cleanup() { $SUDO umount "$trial/proc" 2>/dev/null || true; }
trap cleanup EXIT
$SUDO mount -t proc proc "$trial/proc"
$SUDO mkdir -p "$trial/check"
$SUDO cp "$deb" packaging/tests/data/* packaging/tests/scripts/*.script* "$trial/check/"
in_root() { $SUDO chroot "$trial" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt install -y -qq "/check/$(basename "$deb")"

status=0
report() {
  if [ "$2" -eq 0 ]; then echo "ok      $1"; else echo "FAILED  $1 (status $2)"; status=1; fi
}
for program in $(dpkg-deb --contents "$deb" | sed -n 's|.* \./usr/bin/\([^ ]*\)$|\1|p'); do
  rc=0
  in_root sh -c "cd /check && $program --version" || rc=$?
  report "$program --version" "$rc"
  if [ "$program" = kven3n ]; then
    rc=0
    in_root sh -c "mkdir -p /check/kven3n && cd /check/kven3n &&
      cp /usr/share/kven3n/scoef.dat /usr/share/kven3n/examples/layers/kven.in . &&
      kven3n >console.txt && grep -q 'Energy \[keV\]' kven.out" || rc=$?
    report "kven3n on the installed example layers" "$rc"
  elif [ -f "$source_dir/packaging/tests/scripts/$program.script" ]; then
    # The script of the install test, with the files it names on the command line.
    files=$(cat "$source_dir/packaging/tests/scripts/$program.script.args" 2>/dev/null || true)
    rc=0
    in_root sh -c "cd /check && QT_QPA_PLATFORM=offscreen $program --script $program.script $files >$program.stdout &&
      cmp -s $program.stdout $program.script.expected" || rc=$?
    report "$program --script $program.script $files" "$rc"
  fi
done
rc=0
in_root sh -c "cd /check && python3 -c 'import ionsurface; print(ionsurface.__version__)'" || rc=$?
report "python3 -c 'import ionsurface'" "$rc"
exit $status
