#!/usr/bin/env bash
# Runs lupdate over the sources into a copy of each translation and fails when a text of the
# sources has no translation there (lupdate marks it unfinished), when a translation is empty,
# or when the translation holds texts the sources no longer have.
#
#   bash tests/translations/check_translations.sh <lupdate> <source folder> <file.ts ...>
set -euo pipefail

lupdate=$1
sources=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

for ts in "$@"; do
    name=$(basename "$ts")
    cp "$ts" "$work/$name"
    "$lupdate" -silent -locations none -no-obsolete -I "$sources" "$sources" -ts "$work/$name" \
        >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; echo "FAIL: lupdate failed on $name" >&2; failed=1; continue; }
    unfinished=$(grep -c 'type="unfinished"' "$work/$name" || true)
    if [ "$unfinished" -ne 0 ]; then
        echo "FAIL: $name lacks $unfinished translation(s):" >&2
        grep -B3 'type="unfinished"' "$work/$name" | grep -o '<source>.*' >&2 || true
        failed=1
    fi
    if grep -q '<translation></translation>' "$work/$name"; then
        echo "FAIL: $name has an empty translation" >&2
        failed=1
    fi
    before=$(grep -c '<message' "$ts" || true)
    after=$(grep -c '<message' "$work/$name" || true)
    if [ "$before" -ne "$after" ]; then
        echo "FAIL: $name holds $before texts, the sources have $after;" \
            "run: cmake --build build --target tavo_lupdate" >&2
        failed=1
    fi
done

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "translations complete: $*"
