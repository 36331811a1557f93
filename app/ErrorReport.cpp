/*
 * Shows an error in a box that stays open while the caller goes on.
 */
#include "app/ErrorReport.h"

#include "resources/Texts.h"

#include <QMessageBox>

namespace ErrorReport {

void show(QWidget *parent, const QString &message)
{
    auto *box =
        new QMessageBox(QMessageBox::Critical, Texts::applicationTitle, message, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("errorReport"));
    // No pointer is kept here; closing the box frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace ErrorReport
