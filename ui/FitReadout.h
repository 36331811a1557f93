// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/FitArithmetic.h"

#include <QFont>
#include <QString>

// The readouts' fonts: the fitting arithmetic (meter/FitArithmetic.h) with real faces.
namespace Fit {

// base with its height set by the logical-font convention.
QFont fontForHeight(const QFont &base, int height);

// Width of text in base at a logical height.
int textWidth(const QFont &base, int height, const QString &text);

} // namespace Fit
