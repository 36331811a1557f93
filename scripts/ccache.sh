#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler launcher: ccache with paths taken relative to the checkout, so another clone of it
# (CI clones afresh each time) finds what this one compiled.
here="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
# The precompiled Qt headers: their time macros and definitions are the compiler's to check.
export CCACHE_SLOPPINESS=pch_defines,time_macros
exec ccache "$@"
