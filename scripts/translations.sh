#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings the translations in translations/ in step with the sources' texts (German the source
# language): new texts are added unfinished, texts gone from the sources are dropped, finished
# translations are kept.
#   translations.sh [TS-FILE]   one file (a copy, as the test makes), or every one in translations/
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
sources=(app bus caldav calendar history live meter platform resources settings statusbar ui)
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(translations/tarvo_*.ts)
for ts in "${files[@]}"; do
  language=$(basename "$ts" .ts)
  language=${language##*_}
  # lupdate's notes on texts outside a class (the command line's, the CSV's) say nothing wrong:
  # their context is the namespace, as the sources translate them.
  notes=$(mktemp)
  status=0
  "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h \
    -source-language de_DE -target-language "$language" "${sources[@]}" -ts "$ts" 2>"$notes" || status=$?
  grep -v -e "lacks Q_OBJECT macro" -e "Ignoring definition of undeclared qualified class" \
    -e "Qualifying with unknown namespace/class" "$notes" >&2 || true
  rm -f "$notes"
  [ "$status" -eq 0 ] || exit "$status"
done
