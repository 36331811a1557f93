#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a network namespace of its own, apart from whatever else listens on this
# machine. (The one-copy marker lives in the runtime folder each test sets for itself.) Says so
# when it has to run without one.
if [ -z "${TARVO_OWN_NETNS:-}" ]; then
  for how in -n -rn; do
    if unshare $how true 2>/dev/null; then
      TARVO_OWN_NETNS=1 exec unshare $how "$@"
    fi
  done
  echo "note: running without a network namespace of its own (unshare -n and -rn refused here);" \
    "a Tarvo running elsewhere on this machine would refuse the copies this test starts" >&2
fi
exec "$@"
