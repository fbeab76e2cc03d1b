#!/usr/bin/env bash
# Every option that `tessarin --help' lists has an entry in the manual page (the
# tag line after a .TP) and is in the bash completion, and the completion offers
# no option the program lacks: options_documented.sh PROGRAM MANPAGE COMPLETION
set -euo pipefail
export LC_ALL=C
program=$1 manpage=$2 completion=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

options() { grep -oE -- '(^|[^-[:alnum:]])--[[:alnum:]][-[:alnum:]]*' | grep -oE -- '--.*' | sort -u; }
help_options=$("$program" --help | options)
[ -n "$help_options" ] || fail "no option in --help"
# roff writes a hyphen as \-.
man_options=$(awk 'tag { print } { tag = ($0 == ".TP") }' "$manpage" | sed 's/\\-/-/g' | options)
completion_options=$(bash -c 'source "$1"; printf "%s\n" $_tessarin_options' _ "$completion" | options)

missing=$(comm -23 <(echo "$help_options") <(echo "$man_options"))
[ -z "$missing" ] || fail "no entry in the manual page: $missing"
missing=$(comm -23 <(echo "$help_options") <(echo "$completion_options"))
[ -z "$missing" ] || fail "not in the completion: $missing"
extra=$(comm -13 <(echo "$help_options") <(echo "$completion_options"))
[ -z "$extra" ] || fail "the completion offers what --help does not list: $extra"

# The completion completes: an option from its start, nothing after "--".
complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=(tessarin "$@"); COMP_CWORD=$#; _tessarin; echo "${COMPREPLY[*]:-}"' \
        _ "$completion" "$@"
}
[ "$(complete_words --short)" = "--short-names" ] || fail "--short does not complete to --short-names"
[ -z "$(complete_words -- --pr)" ] || fail "an option is offered after --"
echo "PASS: $(echo $help_options)"
