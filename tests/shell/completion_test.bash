#!/usr/bin/env bash
# Drives the bash completion of quorbin-restore as bash does (COMP_WORDS, COMP_CWORD) through
# the cases of completion_cases.txt, then completes a backup set's name in a real folder.
# $1: the completion script, $2: the cases.
set -uo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"

failures=0
complete_line() {
    COMP_LINE="$1"
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quorbin_restore
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' '
}

while IFS='|' read -r line expected; do
    [[ -z $line || $line == \#* ]] && continue
    got=$(complete_line "$line")
    if [[ $got != "$expected" ]]; then
        echo "FAIL: '$line' gave '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
done <"$2"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/Ordner" && touch "$folder/a.set" "$folder/b.txt"
for case in "set $folder/|$folder/Ordner $folder/a.set" "dir x --set=$folder/|$folder/Ordner $folder/a.set" \
    "dir x --to=$folder/|$folder/Ordner"; do
    got=$(complete_line "quorbin-restore ${case%%|*}")
    if [[ $got != "${case#*|}" ]]; then
        echo "FAIL: '${case%%|*}' gave '$got', expected '${case#*|}'"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
