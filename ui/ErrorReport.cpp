// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorReport.h"

#include "resources/Texts.h"

#include <QMessageBox>

namespace ErrorReport {

namespace {

// Builds a critical message box that deletes itself once closed, for two callers: show() returns
// while the box is still open, showAndWait() runs a nested event loop until the user has closed
// it.
QMessageBox *report(QWidget *parent, const QString &message)
{
    auto *box =
        new QMessageBox(QMessageBox::Critical, Texts::applicationTitle, message, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("errorReport"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

void show(QWidget *parent, const QString &message)
{
    QMessageBox *box = report(parent, message);
    box->setModal(false);
    box->show();
}

void showAndWait(QWidget *parent, const QString &message)
{
    report(parent, message)->exec();
}

} // namespace ErrorReport
