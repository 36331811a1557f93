// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LanguageMenu.h"

#include <QMessageBox>

// Shows a message box that does not block, its text looked up in the language just chosen rather
// than the one in force.
void LanguageMenu::tellFromNextStart(LanguagePreferences::Choice chosen, QWidget *over)
{
    auto *box =
        new QMessageBox(QMessageBox::Information, Texts::applicationTitle,
                        LanguagePreferences::translatedInto(LanguagePreferences::resolve(chosen), "Texts",
                                                            Texts::languageNextStart.source()),
                        QMessageBox::Ok, over);
    box->setObjectName(QStringLiteral("languageNextStart"));
    // show() returns at once, so the box must free itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
