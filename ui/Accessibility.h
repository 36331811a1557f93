// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What assistive technology (a screen reader over AT-SPI) reads of the window's own painted
// widgets: a panel is a label whose name says what it is and whose text is its caption (or what
// it is told to speak); the status bar is a status bar with its text. Qt's own widgets need
// nothing here but their names.
namespace Accessibility {

// Makes the interfaces known to Qt's accessibility; once, before the first window shows.
void install();

} // namespace Accessibility
