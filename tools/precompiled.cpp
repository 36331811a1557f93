// SPDX-License-Identifier: GPL-3.0-or-later
// The one compilation of the Qt headers every other target reuses (see the top CMakeLists.txt).
