// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/FitArithmetic.h"

#include <QFont>
#include <QString>

// The readouts' fonts: the fitting arithmetic (ui/FitArithmetic.h) with real faces.
namespace Fit {

// base with its height set by the logical-font convention.
QFont fontForHeight(const QFont &base, int height);

// Width of text in base at a logical height.
int textWidth(const QFont &base, int height, const QString &text);

} // namespace Fit
