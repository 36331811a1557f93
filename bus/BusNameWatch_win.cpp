// SPDX-License-Identifier: GPL-3.0-or-later
// No session bus on Windows: no name ever comes or goes.
#include "bus/BusNameWatch.h"

BusNameWatch::BusNameWatch(const QString &, QObject *parent) : QObject(parent), m_watcher(nullptr) {}
