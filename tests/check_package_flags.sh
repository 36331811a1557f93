#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's build configures as debian/rules does and compiles without -Werror: a newer
# compiler's new warning must not break a distribution's build. The project's own builds keep it.
#   check_package_flags.sh SOURCE-DIR
set -euo pipefail
src=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=$(sed -n 's/^[[:space:]]*dh_auto_configure -- //p' "$src/debian/rules")
# shellcheck disable=SC2086
cmake -S "$src" -B "$out" -G Ninja $flags >/dev/null
commands=$(ninja -C "$out" -t commands tarvo)
if grep -q -- '-Werror' <<<"$commands"; then
  echo "the package's build compiles with -Werror"
  exit 1
fi
grep -q -- '-DTARVO_WERROR=ON' "$src/scripts/configure.sh" || { echo "the project's own builds lost -Werror"; exit 1; }
echo "no -Werror in the package's build ($flags); the project's own builds keep it"
