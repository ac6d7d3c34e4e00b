#!/usr/bin/env bash
# Checks that every C++ file follows .clang-format (a dry run: nothing is
# changed). Prints the files that do not and exits 1 if there is one.
# `scripts/check-format.sh --fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp')
if [[ "${1:-}" == --fix ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+\.(h|cpp)' | sort -u || true)
if [[ -n "$bad" ]]; then
    echo "format: these files do not follow .clang-format (scripts/check-format.sh --fix):"
    echo "$bad"
    exit 1
fi
