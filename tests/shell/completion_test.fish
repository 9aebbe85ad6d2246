#!/usr/bin/env fish
# Asks fish itself (complete -C) what it offers for the cases of completion_cases.txt, then
# completes backup sets and folders in a real folder. $argv[1]: the completion script, $argv[2]: the cases.
source $argv[1]

set -l failures 0
function complete_line
    # The offers without their descriptions; "--rule=before" counts as "before".
    complete -C "$argv[1]" | string replace -r '\t.*' '' | string replace -r '^--[a-z-]+=' '' | env LC_ALL=C sort | string join ' '
end

for entry in (string match -rv '^(#|$)' < $argv[2])
    set -l parts (string split -m1 '|' -- $entry)
    set -l got (complete_line $parts[1])
    if test "$got" != "$parts[2]"
        echo "FAIL: '$parts[1]' gave '$got', expected '$parts[2]'"
        set failures (math $failures + 1)
    end
end

set -l folder (mktemp -d)
mkdir $folder/Ordner; and touch $folder/a.set $folder/b.txt
for case in "set $folder/|$folder/Ordner/ $folder/a.set" "dir x --set=$folder/|$folder/Ordner/ $folder/a.set" \
        "dir x --to=$folder/|$folder/Ordner/"
    set -l parts (string split -m1 '|' -- $case)
    set -l got (complete_line "quorbin-restore $parts[1]")
    if test "$got" != "$parts[2]"
        echo "FAIL: '$parts[1]' gave '$got', expected '$parts[2]'"
        set failures (math $failures + 1)
    end
end
rm -rf $folder
test $failures -eq 0
