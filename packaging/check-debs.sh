#!/usr/bin/env bash
# Looks over the Debian packages make deb built: lists each one's control
# fields and files, runs lintian on them (an error fails; without lintian it
# says so and goes on), checks that the package without windows does not
# depend on Qt, then unpacks them all into a temporary root and runs each
# program's --version from there, and the Python module on the packaged
# sample MIB.
#   check-debs.sh PACKAGE_DIR VERSION
set -euo pipefail
dir=$1 version=$2
fail() { echo "check-debs: $*" >&2; exit 1; }
shopt -s nullglob
debs=("$dir"/*.deb)
[ ${#debs[@]} -gt 0 ] || fail "no .deb in $dir"

for deb in "${debs[@]}"; do
    echo "== $(basename "$deb")"
    dpkg-deb --field "$deb" Package Version Architecture Depends Section
    dpkg-deb --contents "$deb" | awk '{ print "  " $1 " " $6 ($7 ? " " $7 " " $8 : "") }'
done

headless=$(dpkg-deb --field "$dir"/quorvan_*.deb Depends)
if grep -qi 'qt6\|libqt' <<< "$headless"; then fail "quorvan depends on Qt: $headless"; fi

if command -v lintian > /dev/null; then
    echo "== lintian"
    lintian --fail-on error "${debs[@]}" || fail "lintian found errors"
else
    echo "== lintian is not installed: the packages were not checked by it (make deps installs it)"
fi

root=$(mktemp -d /tmp/quorvan-debs-XXXXXX)
trap 'rm -rf "$root"' EXIT
for deb in "${debs[@]}"; do dpkg-deb --extract "$deb" "$root"; done
libdir=$(dirname "$(find "$root" -name 'libquorvan.so.0' | head -1)")
echo "== --version of each program, from $root"
for program in "$root"/usr/bin/*; do
    name=$(basename "$program")
    answer=$(LD_LIBRARY_PATH=$libdir QT_QPA_PLATFORM=offscreen "$program" --version) ||
        fail "$name --version failed"
    echo "$name: $answer"
    [[ $answer == *" $version" ]] || fail "$name --version answered '$answer'"
done

echo "== the Python module from $root, on the packaged sample MIB"
station=$root/station
mkdir "$station" && cp -r "$root"/usr/share/quorvan/mibs/. "$station"/
PYTHONPATH=$root/usr/lib/python3/dist-packages QUORVAN_LIBRARY=$libdir/libquorvan.so.0 PYTHONDONTWRITEBYTECODE=1 \
    python3 -c '
import sys, quorvan
with quorvan.Engine(sys.argv[1]) as engine:
    print("\n" + str(engine.node("demoTemperature.0")))
' "$station" | tail -1 | grep "oid=.1.3.6.1.4.1.1206.4.2.99.1.3.0." || fail "the packaged Python module did not read the sample MIB"
