#!/usr/bin/env bash
# Checks that includes point down the layers (app -> scenes -> game ->
# engine; the server stands on the engine alone, and nothing includes it)
# and, inside game/, only to the subsystems a folder stands on.
# Prints every include that breaks the rule; exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# What each game folder may include besides itself (and the engine).
declare -A allowed=(
    [common]=""
    [services]="common"
    [game_state]="common services"
    [rendering]="common"
    [fighters]="common services game_state rendering"
    [progression]="common services game_state rendering fighters"
    [arena]="common services game_state rendering fighters progression"
    [outreach]="common services game_state rendering fighters progression"
    [round_ui]="common services game_state rendering fighters progression arena"
    [menus]="common services game_state rendering fighters progression arena outreach"
)

bad=0
report() {
    echo "layers: $1 includes $2"
    bad=1
}

while IFS=: read -r file _ line; do
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    layer=${file%%/*}
    to=${target%%/*}
    case "$layer:$to" in
        engine:game | engine:scenes | engine:app | game:scenes | game:app | scenes:app)
            report "$file" "$target" ;;
        server:game | server:scenes | server:app | *:server)
            [[ $layer == server && $to == server ]] || report "$file" "$target" ;;
    esac
    if [[ $layer == game && $to == game ]]; then
        from=$(cut -d/ -f2 <<<"$file")
        into=$(cut -d/ -f2 <<<"$target")
        [[ $from == "$into" ]] && continue
        if [[ -z ${allowed[$from]+set} ]]; then
            report "$file" "$target (game/$from is not in the table of scripts/check-layers.sh)"
        elif [[ " ${allowed[$from]} " != *" $into "* ]]; then
            report "$file" "$target"
        fi
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^#include "(engine|game|scenes|app|server)/' engine game scenes app server)

# Each engine module includes only the modules engine/CMakeLists.txt says it
# stands on (the link would fail later, with a less helpful message).
for dir in engine/*/; do
    module=$(basename "$dir")
    declared=$( (grep -oE "^pombel_engine_module\($module( |\)|$).*" engine/CMakeLists.txt || true) |
        sed -E 's/.* DEPS ([a-z ]*).*/\1/; t; s/.*//')
    for used in $(grep -hoE '^#include "engine/[a-z]+/' "$dir"*.h "$dir"*.cpp 2>/dev/null |
        sed -E 's|#include "engine/([a-z]+)/|\1|' | sort -u); do
        [[ $used == "$module" ]] && continue
        if [[ " $declared " != *" $used "* ]]; then
            echo "layers: engine/$module includes engine/$used, which engine/CMakeLists.txt does not list for it"
            bad=1
        fi
    done
done

exit $bad
