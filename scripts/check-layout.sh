#!/usr/bin/env bash
# Checks that every include of the program's own headers points down the layers:
#   app -> single_view, multiple_view, model_view -> video, shell -> common
#   notepad -> notepad/rtf -> common;   tools -> the views' exporters
# A folder may include its own headers and those of the folders it lists below.
# Prints each file and include that breaks the rule, and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [common]="common"
    [content]="common content"
    [video]="common video"
    [shell]="common shell"
    [single_view]="common video shell single_view"
    [multiple_view]="common video shell multiple_view"
    [model_view]="common video shell model_view"
    [app]="common video shell single_view multiple_view model_view app"
    [notepad/rtf]="common notepad/rtf"
    [notepad]="common notepad notepad/rtf"
    [tools]="common video shell single_view tools"
)
ours="common content video shell single_view multiple_view model_view app notepad tools"

# The folder whose rule holds for a file: the longest listed folder it lies in.
rule_of() {
    local file=$1 best=""
    for folder in "${!allowed[@]}"; do
        if [[ $file == "$folder/"* && ${#folder} -gt ${#best} ]]; then
            best=$folder
        fi
    done
    echo "$best"
}

# The layer an include names: notepad/rtf/x.h is in notepad/rtf, shell/x.h in shell.
layer_of() {
    local include=$1
    if [[ $include == notepad/rtf/* ]]; then
        echo notepad/rtf
    else
        echo "${include%%/*}"
    fi
}

status=0
while IFS= read -r file; do
    rule=$(rule_of "$file")
    [ -n "$rule" ] || continue
    while IFS= read -r include; do
        layer=$(layer_of "$include")
        [[ " $ours " == *" ${layer%%/*} "* ]] || continue
        if [[ " ${allowed[$rule]} " != *" $layer "* ]]; then
            echo "$file: includes \"$include\", but $rule/ may include only: ${allowed[$rule]}"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
done < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')

if [ $status -eq 0 ]; then
    echo "Layout: every include points down."
fi
exit $status
