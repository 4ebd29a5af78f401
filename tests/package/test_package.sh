#!/usr/bin/env bash
# Builds the Debian package from a built tree into a temporary folder and checks it: its file
# list, its control data, lintian, the menu entry and AppStream data, the icons, and what the
# launcher does for a user in a temporary home folder. Nothing is written into the build folder:
# the package's files are staged by the packaging folder's own install script, which writes no
# install manifest, and cpack runs no build step.
#
#   bash tests/package/test_package.sh <build folder> [language of a compiled translation ...]
# shellcheck disable=SC2016,SC2088 # $HOME and ~ are meant literally in some texts below
set -euo pipefail

build=$(cd "$1" && pwd)
shift
languages=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

ok() { passed=$((passed + 1)); }
bad() {
    failed=$((failed + 1))
    echo "FAIL: $*" >&2
}
expect() { # description, command...
    local what=$1
    shift
    if "$@"; then ok; else bad "$what"; fi
}

# --- The package -------------------------------------------------------------------------------

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
    -D CPACK_INSTALL_CMAKE_PROJECTS= \
    -D CPACK_INSTALL_SCRIPTS="$build/packaging/cmake_install.cmake" \
    -D CPACK_INSTALL_PREFIX=/usr -D CMAKE_INSTALL_DO_STRIP=1 >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected exactly one package, found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(dpkg --print-architecture)
expect "package name" test "$(field Package)" = tavo
expect "architecture" test "$(field Architecture)" = "$arch"
expect "file name tavo_${version}_$arch.deb" test "$(basename "$deb")" = "tavo_${version}_$arch.deb"
depends=$(field Depends)
# The first three are loaded at run time and named by hand; the others come from dpkg-shlibdeps.
for dependency in fonts-dejavu-extra qt6-translations-l10n qt6-qpa-plugins \
    libqt6widgets6 libavformat59 libswscale6; do
    expect "Depends names $dependency" grep -qE "(^|, )$dependency( |,|$)" <<<"$depends"
done

# Every file with its permissions; directories are only checked for their owner.
expected_files="-rw-r--r-- ./usr/share/applications/tavo.desktop
-rw-r--r-- ./usr/share/doc/tavo/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/tavo/copyright
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/tavo.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/tavo.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/tavo.png
-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/tavo.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/tavo.svg
-rw-r--r-- ./usr/share/icons/hicolor/scalable/mimetypes/application-x-tavo.svg
-rw-r--r-- ./usr/share/mime/packages/tavo.xml
-rw-r--r-- ./usr/share/man/de/man1/tavo.1.gz
-rw-r--r-- ./usr/share/man/man1/tavo.1.gz
-rw-r--r-- ./usr/share/metainfo/de.tavo.tavo.metainfo.xml
-rw-r--r-- ./usr/share/tavo/demo.mpeg
-rwxr-xr-x ./usr/bin/tavo
-rwxr-xr-x ./usr/lib/tavo/Tavo"
# The compiled translations lie where the program looks for them: ../../share/tavo/translations.
for language in "${languages[@]}"; do
    expected_files+=$'\n'"-rw-r--r-- ./usr/share/tavo/translations/tavo_$language.qm"
done
dpkg-deb -c "$deb" >"$work/contents"
actual_files=$(awk '$1 !~ /^d/ { print $1, $6 }' "$work/contents" | LC_ALL=C sort)
if [ "$actual_files" = "$(LC_ALL=C sort <<<"$expected_files")" ]; then ok; else
    bad "file list differs:"
    diff <(LC_ALL=C sort <<<"$expected_files") <(echo "$actual_files") >&2 || true
fi
expect "every entry belongs to root" test -z "$(awk '$2 != "root/root"' "$work/contents")"
expect "directories are 755" test -z "$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' "$work/contents")"

root=$work/root
dpkg-deb -x "$deb" "$root"

program=$root/usr/lib/tavo/Tavo
expect "the program is an ELF executable" test "$(head -c 4 "$program" | od -An -c | tr -d ' ')" = "177ELF"
expect "the program is stripped" bash -c "! readelf -S '$program' | grep -q debug_info"
expect "the program binds every symbol at start" bash -c "readelf -d '$program' | grep -q BIND_NOW"
expect "the program has no run path" bash -c "! readelf -d '$program' | grep -qE 'RPATH|RUNPATH'"
expect "the demo film is an MPEG program stream" \
    test "$(od -An -tx1 -N4 "$root/usr/share/tavo/demo.mpeg" | tr -d ' ')" = 000001ba
expect "the demo film holds more than a header" test "$(stat -c %s "$root/usr/share/tavo/demo.mpeg")" -gt 100000

png_size() { # width x height from the PNG header
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
for size in 32 48 64 128; do
    expect "icon ${size}x$size" test "$(png_size "$root/usr/share/icons/hicolor/${size}x$size/apps/tavo.png")" = "${size}x$size"
done

desktop=$root/usr/share/applications/tavo.desktop
if desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 && ! grep -q "error:" "$work/desktop.log"; then
    ok
else
    bad "desktop-file-validate: $(cat "$work/desktop.log")"
fi
for line in "Name=Tavo – Video-Analyse" "Exec=tavo %f" "Icon=tavo" "Categories=Education;Science;Physics;" \
    "Terminal=false" "StartupWMClass=Tavo"; do
    expect "menu entry: $line" grep -qxF "$line" "$desktop"
done
expect "menu entry has a comment" grep -qE "^Comment=.{10,}" "$desktop"
expect "menu entry in English too" grep -qE "^Name\[en\]=.{10,}" "$desktop"
for type in application/x-tavo video/mp4 video/mpeg video/quicktime video/x-msvideo; do
    expect "menu entry opens $type" grep -qE "^MimeType=(.*;)?$type;" "$desktop"
done

# The measurement file's type, in a private data folder as a desktop would see it once installed.
mime_home=$work/mime-home
mkdir -p "$mime_home/mime/packages"
cp "$root/usr/share/mime/packages/tavo.xml" "$mime_home/mime/packages/"
if update-mime-database "$mime_home/mime" >"$work/mime.log" 2>&1; then ok; else
    bad "update-mime-database: $(cat "$work/mime.log")"
fi
printf '{"format": "tavo-messung"}\n' >"$work/Wurf 1.tavo"
mime_type=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_HOME="$mime_home" \
    XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$work/Wurf 1.tavo" 2>&1)
expect "xdg-mime: a .tavo file is application/x-tavo (not $mime_type)" test "$mime_type" = application/x-tavo
expect "the type's icon is application-x-tavo" grep -qxF "application/x-tavo:application-x-tavo" "$mime_home/mime/icons"
expect "the type's icon is in the package" test -s "$root/usr/share/icons/hicolor/scalable/mimetypes/application-x-tavo.svg"

metainfo=$root/usr/share/metainfo/de.tavo.tavo.metainfo.xml
if appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1; then ok; else
    bad "appstreamcli validate: $(cat "$work/appstream.log")"
fi
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
expect "AppStream launchable $launchable is in the package" test -f "$root/usr/share/applications/$launchable"
expect "AppStream names the command tavo" grep -q "<binary>tavo</binary>" "$metainfo"

for page in man/man1/tavo.1.gz man/de/man1/tavo.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/$page" 2>&1 >/dev/null)
    expect "manual page $page renders without warnings" test -z "$warnings"
    expect "manual page $page describes --here" bash -c "zcat '$root/usr/share/$page' | grep -q here"
done

if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 && ! grep -q "^E:" "$work/lintian.log"; then
    ok
else
    bad "lintian reports errors: $(cat "$work/lintian.log")"
fi

# --- The launcher ------------------------------------------------------------------------------
# The program is replaced by a stand-in that records its working folder and argument count; each
# case runs the launcher by its name through PATH, as the menu does, with a PATH of only the
# tools it may use, and an empty home folder of its own.

stub_log=$work/stub.log
cat >"$program" <<'END'
#!/bin/sh
printf '%s\n%s\n%s\n' "$(pwd)" "$#" "${1-}" >"$TAVO_STUB_LOG"
END
chmod 755 "$program"
film=$root/usr/share/tavo/demo.mpeg

make_path() { # folder, then what xdg-user-dir is: none, real or fake
    mkdir -p "$1"
    for tool in readlink dirname mkdir cp mv rm cat; do
        ln -s "$(command -v "$tool")" "$1/$tool"
    done
    ln -s "$root/usr/bin/tavo" "$1/tavo"
    case $2 in
        real) ln -s /usr/bin/xdg-user-dir "$1/xdg-user-dir" ;;
        fake) printf '#!/bin/sh\n[ "$1" = DOCUMENTS ] && cat "$HOME/xdg-answer"\n' >"$1/xdg-user-dir" &&
            chmod 755 "$1/xdg-user-dir" ;;
    esac
}
make_path "$work/path-none" none
make_path "$work/path-real" real
make_path "$work/path-fake" fake

case_number=0
new_home() { # a fresh, empty home folder; the name may hold blanks
    case_number=$((case_number + 1))
    home="$work/homes/$case_number${1:+ $1}"
    mkdir -p "$home"
}
# Runs "tavo ARGS..." in folder CWD with PATH of kind KIND and HOME=$home (none if home is -).
run_tavo() {
    local cwd=$1 kind=$2
    shift 2
    rm -f "$stub_log"
    local environment=(PATH="$work/path-$kind" TAVO_STUB_LOG="$stub_log")
    [ "$home" != - ] && environment+=(HOME="$home")
    status=0
    (cd "$cwd" && env -i "${environment[@]}" tavo "$@") >"$work/stdout" 2>"$work/stderr" || status=$?
}
# The program ran in FOLDER with no arguments, and FOLDER holds the package's demo film.
started_in() {
    local what=$1 folder=$2
    if [ $status -ne 0 ]; then
        bad "$what: status $status, $(cat "$work/stderr")"
    elif [ ! -f "$stub_log" ]; then
        bad "$what: the program was not started"
    elif [ "$(sed -n 1p "$stub_log")" != "$folder" ]; then
        bad "$what: started in '$(sed -n 1p "$stub_log")', not in '$folder'"
    elif [ "$(sed -n 2p "$stub_log")" != 0 ]; then
        bad "$what: the program got arguments"
    elif ! cmp -s "$film" "$folder/demo.mpeg"; then
        bad "$what: $folder/demo.mpeg is not the demo film"
    elif [ -n "$(find "$folder" -name '.demo.mpeg.*')" ]; then
        bad "$what: a partial copy was left behind"
    else
        ok
    fi
}
refused() { # what, expected status, a word the message must hold
    if [ $status -ne "$2" ] || [ -f "$stub_log" ] || ! grep -q "$3" "$work/stderr"; then
        bad "$1: status $status (expected $2), program started: $([ -f "$stub_log" ] && echo yes || echo no), message: $(cat "$work/stderr")"
    else
        ok
    fi
}

new_home
run_tavo "$home" none
started_in "no xdg-user-dir: ~/Tavo" "$home/Tavo"
run_tavo "$home" none
started_in "second start in the same folder" "$home/Tavo"

new_home
run_tavo "$home" real
started_in "no documents folder set up: ~/Tavo" "$home/Tavo"

new_home "mit Leerzeichen"
mkdir -p "$home/.config" "$home/Eigene Dokumente"
echo 'XDG_DOCUMENTS_DIR="$HOME/Eigene Dokumente"' >"$home/.config/user-dirs.dirs"
run_tavo /tmp real
started_in "documents folder set up, blanks in the names" "$home/Eigene Dokumente/Tavo"
expect "no ~/Tavo besides the documents folder's" test ! -e "$home/Tavo"

new_home
mkdir -p "$home/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' >"$home/.config/user-dirs.dirs"
run_tavo "$home" real
started_in "documents folder named but missing: ~/Tavo" "$home/Tavo"
expect "the missing documents folder is not made" test ! -e "$home/Dokumente"

new_home
odd='Dokumente $(touch pwned) `touch pwned` *'
mkdir -p "$home/$odd"
printf '%s/%s\n' "$home" "$odd" >"$home/xdg-answer"
run_tavo "$home" fake
started_in "shell characters in the documents folder's name" "$home/$odd/Tavo"
expect "nothing in the folder name was run" test -z "$(find "$work" -name pwned)"

for answer in "Dokumente" "" "/"; do
    new_home
    mkdir -p "$home/Dokumente"
    printf '%s\n' "$answer" >"$home/xdg-answer"
    run_tavo "$home" fake
    started_in "xdg-user-dir answers '$answer': ~/Tavo" "$home/Tavo"
done

new_home
mkdir -p "$home/Tavo"
echo "eigener Film" >"$home/Tavo/demo.mpeg"
run_tavo "$home" none
if [ $status -eq 0 ] && [ "$(sed -n 1p "$stub_log")" = "$home/Tavo" ] &&
    cmp -s "$home/Tavo/demo.mpeg" <(echo "eigener Film"); then ok; else
    bad "an existing demo.mpeg must be kept (status $status)"
fi

new_home
here="$work/Klasse 7b"
mkdir -p "$here"
echo "Film der Klasse" >"$here/demo.mpeg"
run_tavo "$here" real --here
if [ $status -eq 0 ] && [ "$(sed -n 1p "$stub_log")" = "$here" ] &&
    cmp -s "$here/demo.mpeg" <(echo "Film der Klasse") && [ ! -e "$home/Tavo" ]; then ok; else
    bad "--here must start in the current folder on its own film (status $status)"
fi

new_home
run_tavo "$home" real --here
refused "--here without a film" 1 "kein demo.mpeg"

new_home
run_tavo "$home" real --hier
refused "unknown option" 2 "Aufruf"

home=-
run_tavo "$work" real
refused "no home folder" 1 "HOME"

new_home
touch "$home/Tavo"
run_tavo "$home" none
refused "~/Tavo is a file" 1 "lässt sich nicht anlegen"

# A film or measurement: its absolute path is passed on, whatever the folder Tavo starts in.
opened_with() { # what, folder, path
    if [ $status -eq 0 ] && [ -f "$stub_log" ] && [ "$(sed -n 1p "$stub_log")" = "$2" ] &&
        [ "$(sed -n 2p "$stub_log")" = 1 ] && [ "$(sed -n 3p "$stub_log")" = "$3" ]; then ok; else
        bad "$1: status $status, log: $(tr '\n' '|' <"$stub_log" 2>/dev/null), $(cat "$work/stderr")"
    fi
}
new_home
run_tavo "$here" none wurf.mp4
opened_with "a film by a relative path" "$home/Tavo" "$here/wurf.mp4"
run_tavo /tmp none "$here/Messung 1.tavo"
opened_with "a measurement by an absolute path with blanks" "$home/Tavo" "$here/Messung 1.tavo"
run_tavo "$here" none -- -seltsam.mp4
opened_with "a name that starts with a dash after --" "$home/Tavo" "$here/-seltsam.mp4"
empty_folder="$work/ohne Film"
mkdir -p "$empty_folder"
run_tavo "$empty_folder" none --here fall.mkv
opened_with "--here with a film needs no demo.mpeg" "$empty_folder" "$empty_folder/fall.mkv"
run_tavo "$here" none a.mp4 b.mp4
refused "two films" 2 "Aufruf"

new_home
run_tavo "$home" none --help
expect "--help shows the usage and starts nothing" \
    test $status -eq 0 -a ! -f "$stub_log" -a -n "$(grep -- --here "$work/stdout")"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
