// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Texts.h"

#include <QTest>

// Adds a Text to a test row as its toString() result, so the column must have that type.
QTestData &Texts::operator<<(QTestData &data, const Text &text)
{
    return data << text.toString();
}
