#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the program, the shipped reference
# tables and the desktop metadata land where a desktop looks for them, and that the metadata
# passes the freedesktop validators.
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
expect() {
    if [ ! -s "$prefix/$1" ]; then
        echo "missing or empty: $1"
        failures=$((failures + 1))
    fi
}

expect bin/trasovnik
[ -x "$prefix/bin/trasovnik" ] || { echo "not executable: bin/trasovnik"; failures=$((failures + 1)); }
for table in tr_cars ridici cenyPHM zakladni stravne caste obce dbcars; do
    expect "share/trasovnik/reference/$table.db"
done
expect share/applications/trasovnik.desktop
expect share/metainfo/cz.trasovnik.trasovnik.metainfo.xml
expect share/mime/packages/trasovnik.xml
expect share/icons/hicolor/scalable/apps/trasovnik.svg
for size in 16 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/trasovnik.png"
done

desktop-file-validate "$prefix/share/applications/trasovnik.desktop" || failures=$((failures + 1))
appstreamcli validate --no-net --pedantic \
    "$prefix/share/metainfo/cz.trasovnik.trasovnik.metainfo.xml" || failures=$((failures + 1))

# The file types must be known by extension once the MIME database is rebuilt from the XML.
update-mime-database "$prefix/share/mime" 2>/dev/null
for pair in trs:application/x-trasovnik-logbook phm:application/x-trasovnik-fuel \
            opr:application/x-trasovnik-repairs; do
    extension=${pair%%:*}
    type=${pair#*:}
    if ! grep -q "^$type:\*\.$extension\$" "$prefix/share/mime/globs"; then
        echo "no glob *.$extension for $type"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || { echo "$failures problem(s) in the installed tree"; exit 1; }
echo "installed tree complete"
