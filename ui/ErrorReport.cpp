// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorReport.h"

#include "resources/Texts.h"

#include <QApplication>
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

void showLater(QWidget *parent, const QString &message)
{
    // After the action that brought it; a message of that action's own (the same full disk) is
    // read first, then this one.
    QMetaObject::invokeMethod(
        parent,
        [parent, message] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    QObject::connect(box, &QDialog::finished, parent,
                                     [parent, message] { showLater(parent, message); });
                    return;
                }
            }
            show(parent, message);
        },
        Qt::QueuedConnection);
}

void showAndWait(QWidget *parent, const QString &message)
{
    report(parent, message)->exec();
}

} // namespace ErrorReport
