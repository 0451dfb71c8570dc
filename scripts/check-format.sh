#!/usr/bin/env bash
# Checks that every C++ source, header and test is formatted as .clang-format says. Lists the files
# that are not and fails; `clang-format -i FILE...` formats them.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "check-format: $clang_format is not installed (Debian package clang-format)" >&2
    exit 1
fi

folders=(src tests examples bench fuzz)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files and new ones that are not ignored.
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${folders[@]}" |
        grep -E '\.(cpp|h)$' | sort -u)
else
    mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi

# One run over all files: each violation is reported as "FILE:LINE:COLUMN: error: ...".
report=$(printf '%s\0' "${files[@]}" | xargs -0 "$clang_format" --dry-run -Werror 2>&1) && status=0 || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" |
    sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ "${#unformatted[@]}" -eq 0 ]; then
    # It failed for another reason (an unreadable file, a broken .clang-format): say what it said.
    printf '%s\n' "$report" | head -20 >&2
    echo "check-format: $clang_format failed" >&2
    exit 1
fi

if [ "${#unformatted[@]}" -ne 0 ]; then
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted as .clang-format says:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "check-format: format them with: clang-format -i FILE..." >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
