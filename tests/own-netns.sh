#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a network namespace of its own. The one-copy marker is an abstract socket,
# which belongs to a network namespace: so a Tarvo running elsewhere on this machine cannot refuse
# the copies a test starts. Says so when it has to run without one.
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
