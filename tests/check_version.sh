#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The version the build sets is the one the Debian changelog and the AppStream data name.
#   check_version.sh VERSION SOURCE-DIR
set -euo pipefail
version=$1 src=$2
changelog=$(sed -n '1s/^tarvo (\([^)]*\)).*/\1/p' "$src/debian/changelog")
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$src/docs/org.tarvo.Tarvo.metainfo.xml" | head -n1)
status=0
[ "$changelog" = "$version" ] || { echo "debian/changelog says $changelog, the build $version"; status=1; }
[ "$release" = "$version" ] || { echo "the AppStream data's newest release is $release, the build $version"; status=1; }
[ $status = 0 ] && echo "version $version everywhere"
exit $status
