#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as an outside user
# would: every program answers --version from there, and the C client is
# built against the installed files alone, once with pkg-config and once with
# find_package(Quorvan), and run on the installed sample MIB.
#   installed_tree_test.sh BUILD SOURCE VERSION [EXTRA_CFLAGS]
# CC names the C compiler (default cc).
set -euo pipefail
build=$1 source=$(cd "$2" && pwd) version=$3 extra_cflags=${4:-}
work=$(mktemp -d /tmp/quorvan-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "installed tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log"

libdir=$(dirname "$(find "$prefix" -name 'libquorvan.so.0' | head -1)")
[ -n "$libdir" ] && [ "$libdir" != . ] || fail "no libquorvan.so.0 installed"
soname=$(readelf -d "$libdir/libquorvan.so.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libquorvan.so.0 ] || fail "SONAME is '$soname', not libquorvan.so.0"
[ -f "$libdir/libquorvan.so.$version" ] || fail "no libquorvan.so.$version"
for file in include/quorvan.h share/quorvan/mibs/Mibi share/quorvan/mibs/prelude/rfc-smi.mib \
            share/quorvan/mibs/demo.out share/quorvan/wireshark/quorvan.lua share/bash-completion/completions/quorvan-cli \
            share/man/man1/quorvan-cli.1.gz share/doc/quorvan/copyright; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
[ -z "$(find "$prefix" -name '*test*' -perm -u+x -type f)" ] || fail "a test program was installed"

export LD_LIBRARY_PATH=$libdir QT_QPA_PLATFORM=offscreen
for program in "$prefix"/bin/*; do
    name=$(basename "$program")
    answer=$("$program" --version)
    # The windows answer with the application's name.
    [ "$answer" = "$name $version" ] || [ "$answer" = "Quorvan $version" ] ||
        fail "$name --version answered '$answer'"
    [ -f "$prefix/share/man/man1/$name.1.gz" ] || fail "no manual page for $name"
done

mibs=$prefix/share/quorvan/mibs
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion quorvan)" = "$version" ] || fail "pkg-config names another version"
# shellcheck disable=SC2046,SC2086
"${CC:-cc}" $extra_cflags "$source/tests/api/c_client.c" $(pkg-config --cflags --libs quorvan) -o "$work/c_client_pc"
"$work/c_client_pc" "$mibs/demo.out" "$mibs/TreeCfg.ini"

cmake -S "$source/tests/packaging/find_package" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
      -DC_CLIENT_SOURCE="$source/tests/api/c_client.c" -DCMAKE_C_COMPILER="${CC:-cc}" \
      -DCMAKE_C_FLAGS="$extra_cflags" > "$work/consumer.log"
cmake --build "$work/consumer" >> "$work/consumer.log"
"$work/consumer/c_client" "$mibs/demo.out" "$mibs/TreeCfg.ini"
echo "installed tree: programs, pkg-config and find_package(Quorvan) work from $prefix"
