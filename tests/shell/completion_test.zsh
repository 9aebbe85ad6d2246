#!/usr/bin/env zsh
# Drives the zsh completion of quorbin-restore as the completion system calls it (words,
# CURRENT, PREFIX) through the cases of completion_cases.txt; compadd, compset and _files are
# stood in for, as they exist only inside a completion widget: the words offered are recorded.
# $1: the completion script, $2: the cases.
emulate -L zsh
typeset -a offered
compadd() {
    local word
    for word in "${@[${@[(i)--]}+1,-1]}"; do
        [[ $word == ${PREFIX}* ]] && offered+=("$word")
    done
}
compset() { [[ $1 == -P && $PREFIX == *=* ]] && PREFIX=${PREFIX#*=} }
_files() { offered+=("_files${*:+ $*}") }
compdef() { : }
source $1

integer failures=0
complete_line() {
    words=(${(z)1})
    [[ $1 == *' ' ]] && words+=('')
    CURRENT=${#words}
    PREFIX=${words[-1]}
    offered=()
    _quorbin-restore
    print -r -- ${(j: :)${(o)offered}}
}

local line expected got
while IFS='|' read -r line expected; do
    [[ -z $line || $line == \#* ]] && continue
    got=$(LC_ALL=C complete_line "$line")
    if [[ $got != $expected ]]; then
        print -r -- "FAIL: '$line' gave '$got', expected '$expected'"
        failures+=1
    fi
done <$2

got=$(complete_line "quorbin-restore set /tmp/")
[[ $got == "_files -g *.set" ]] || { print -r -- "FAIL: a set file gave '$got'"; failures+=1 }
got=$(complete_line "quorbin-restore dir --to=/tmp/")
[[ $got == "_files -/" ]] || { print -r -- "FAIL: --to= gave '$got'"; failures+=1 }
exit $(( failures > 0 ))
