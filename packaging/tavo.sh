#!/bin/sh
# Starts Tavo in a folder the user owns. Tavo opens ./demo.mpeg from its working folder at start,
# so started from a menu (working folder: the home folder) it would find no film. This launcher
# makes the folder "Tavo" in the user's documents folder (or ~/Tavo), puts a copy of the demo
# film there unless a demo.mpeg is there already, and starts Tavo in it; the save dialogs then
# open there too. "tavo --here" starts Tavo in the current folder on that folder's demo.mpeg.
# "tavo FILM" or "tavo MESSUNG.tavo" opens that film or measurement instead of the demo film; its
# path is made absolute before the folder changes.
set -eu

fail() {
    printf 'tavo: %s\n' "$1" >&2
    exit 1
}

usage() {
    cat <<'END'
Aufruf: tavo [--here] [FILM | MESSUNG.tavo]

Ohne Option startet Tavo im Ordner "Tavo" im Dokumente-Ordner (sonst ~/Tavo), legt ihn bei
Bedarf an und kopiert den Demofilm demo.mpeg hinein, wenn dort noch keiner liegt.
Mit FILM oder MESSUNG.tavo öffnet Tavo diesen Film oder diese Messung statt des Demofilms.

  --here      Tavo im aktuellen Ordner starten, mit dem demo.mpeg dieses Ordners
  -h, --help  diese Hilfe zeigen
END
}

# The program and the demo film lie beside this script's own folder (/usr/bin -> /usr).
self=$(readlink -f -- "$0")
prefix=$(dirname -- "$(dirname -- "$self")")
program=$prefix/lib/tavo/Tavo
demo_film=$prefix/share/tavo/demo.mpeg

# The user's documents folder, if one is set up and exists. xdg-user-dir answers with the home
# folder itself when none is set up; that gives ~/Tavo, the same as having no answer.
documents_folder() {
    command -v xdg-user-dir >/dev/null 2>&1 || return 1
    answer=$(xdg-user-dir DOCUMENTS 2>/dev/null) || return 1
    case $answer in
        /?*) ;;
        *) return 1 ;;
    esac
    [ -d "$answer" ] || return 1
    printf '%s' "$answer"
}

working_folder() {
    if base=$(documents_folder); then
        printf '%s/Tavo' "${base%/}"
    else
        printf '%s/Tavo' "${HOME%/}"
    fi
}

# Copies the demo film in under a temporary name first, so that an interrupted copy never
# leaves a truncated demo.mpeg behind that would then be kept.
provide_demo_film() {
    target=$1/demo.mpeg
    if [ -e "$target" ] || [ -L "$target" ]; then
        return 0
    fi
    [ -r "$demo_film" ] || fail "Der Demofilm $demo_film fehlt."
    partial=$1/.demo.mpeg.$$
    if ! cp -- "$demo_film" "$partial" || ! mv -f -- "$partial" "$target"; then
        rm -f -- "$partial"
        fail "Der Demofilm lässt sich nicht nach $1 kopieren."
    fi
}

here=false
opened=
take_path() {
    [ -z "$opened" ] || {
        usage >&2
        exit 2
    }
    case $1 in
        /*) opened=$1 ;;
        *) opened=$(pwd)/$1 ;;
    esac
}
options=true
for argument in "$@"; do
    if [ "$options" = true ]; then
        case $argument in
            --here) here=true ;;
            -h | --help)
                usage
                exit 0
                ;;
            --) options=false ;;
            -*)
                usage >&2
                exit 2
                ;;
            *) take_path "$argument" ;;
        esac
    else
        take_path "$argument"
    fi
done

[ -x "$program" ] || fail "Das Programm $program fehlt."

if [ "$here" = true ]; then
    [ -n "$opened" ] || [ -e demo.mpeg ] || fail "Im aktuellen Ordner $(pwd) liegt kein demo.mpeg."
else
    case ${HOME:-} in
        /?*) ;;
        *) fail "Der Heimatordner ist unbekannt (HOME ist nicht gesetzt)." ;;
    esac
    folder=$(working_folder)
    mkdir -p -- "$folder" 2>/dev/null || fail "Der Ordner $folder lässt sich nicht anlegen."
    provide_demo_film "$folder"
    cd -- "$folder"
fi
if [ -n "$opened" ]; then
    exec "$program" "$opened"
fi
exec "$program"
