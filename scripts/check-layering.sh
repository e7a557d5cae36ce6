#!/usr/bin/env bash
# Includes go only downward. Where a lower layer calls a higher one, it
# declares the interface in its own folder, at the lowest layer that calls it
# (pure abstract, an I prefix, one per header), and the higher layer's class
# implements it. The objects are reached through the back ends: IKoCvBackEnd
# in shell/ (the current application manager with its drawing manager and
# wrappers, the server's scopes) and IKoCvRequestBackEnd in requests/ (server
# transactions, the shared-memory transfer, the view computation). The shell's
# start-up wiring, listed below, answers their get() with the module's
# objects, as it does for the view-rep utilities the shell asks about. A lower
# layer names a higher layer's class at most in a forward declaration.
#
# Fails when an include crosses the layering:
# - a subsystem includes only lower-numbered ones (shell 1, requests 2,
#   server 3, ViewCompute 4, editor 5, commands 6, maintenance 7), except the
#   shell's start-up wiring files listed below, which build the whole module;
# - the records (requests/kobk, server/kobk) include only records;
# - platform/ includes nothing of the module but the records.
# Includes that climb with "../" are refused everywhere: they hide the folder.
set -euo pipefail
cd "$(dirname "$0")/.."

subsystems=(shell requests server ViewCompute editor commands maintenance)

# The application object, its command table, the module's objects and its
# runtime classes: they make and register every subsystem at start-up.
wiring=(
    shell/KoVelmirZmxApp.cpp
    shell/KoVelmirZmxAppCommands.cpp
    shell/KoVelmirModuleObjects.cpp
    shell/KoVelmirRuntimeClasses.cpp
)

rank_of() {
    local i
    for i in "${!subsystems[@]}"; do
        if [ "${subsystems[$i]}" = "$1" ]; then
            echo $((i + 1))
            return
        fi
    done
    echo 0
}

is_record() {
    case $1 in
    requests/kobk/* | server/kobk/*) return 0 ;;
    *) return 1 ;;
    esac
}

is_wiring() {
    local w
    for w in "${wiring[@]}"; do
        [ "$w" = "$1" ] && return 0
    done
    return 1
}

# "file<TAB>included path" for every quoted or bracketed include.
list_includes() {
    local folders=("$@")
    find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 |
        xargs -0 -r grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' |
        sed -E 's/^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*$/\1\t\2/'
}

failures=0
fail() {
    echo "layering: $1" >&2
    failures=$((failures + 1))
}

existing=()
for folder in "${subsystems[@]}" platform; do
    [ -d "$folder" ] && existing+=("$folder")
done

while IFS=$'\t' read -r file included; do
    if [[ $included == *../* ]]; then
        fail "$file includes $included: a path that climbs out of its folder"
        continue
    fi
    top=${file%%/*}
    target=${included%%/*}
    target_rank=$(rank_of "$target")
    [ "$target_rank" -eq 0 ] && continue # not a module header
    if [ "$top" = platform ]; then
        is_record "$included" || fail "$file includes $included: platform/ may use only the records"
        continue
    fi
    if is_record "$file"; then
        is_record "$included" || fail "$file includes $included: the records include only records"
        continue
    fi
    is_record "$included" && continue
    if [ "$target_rank" -gt "$(rank_of "$top")" ] && ! is_wiring "$file"; then
        fail "$file includes $included: $top may not reach the higher subsystem $target"
    fi
done < <(list_includes "${existing[@]}")

for w in "${wiring[@]}"; do
    [ -f "$w" ] || fail "the wiring file $w is gone: update this list"
done

if [ "$failures" -ne 0 ]; then
    echo "layering: $failures include(s) break the layering" >&2
    exit 1
fi
echo "layering: every include keeps to its layer"
