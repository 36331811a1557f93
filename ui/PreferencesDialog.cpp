// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PreferencesDialog.h"

#include "meter/CurrencyCodes.h"
#include "meter/MeterRun.h"
#include "meter/MeterTexts.h"
#include "resources/Texts.h"
#include "ui/HandlerGuard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

PreferencesDialog::PreferencesDialog(MeterRun &meter, HandlerGuard &guard, QWidget *parent)
    : QDialog(parent), m_meter(meter), m_guard(guard), m_currency(new QComboBox(this)),
      m_currencyNote(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(Texts::preferencesTitle);
    m_currency->setObjectName(QStringLiteral("cbCurrency"));
    // Named by its label where the platform names a list so (on Linux a reader takes the label).
    m_currency->setAccessibleName(QString(Texts::preferencesCurrency).remove(QLatin1Char('&')));
    for (const CurrencyCodes::Info &info : CurrencyCodes::all())
        m_currency->addItem(
            Texts::preferencesCurrencyItem.arg(info.Code(), CurrencyCodes::name(info, locale()),
                                               MeterTexts::currencySymbol(info.Code(), locale())),
            info.Code());
    // A list of some forty: shown whole where the screen has room, as a list to scroll otherwise.
    m_currency->setMaxVisibleItems(20);
    m_currencyNote->setObjectName(QStringLiteral("lbCurrencyNote"));
    m_currencyNote->setWordWrap(true);

    auto *choices = new QFormLayout;
    auto *currencyLabel = new QLabel(Texts::preferencesCurrency, this);
    currencyLabel->setObjectName(QStringLiteral("lbCurrency"));
    currencyLabel->setBuddy(m_currency);
    choices->addRow(currencyLabel, m_currency);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_currencyNote);
    layout->addStretch();
    layout->addWidget(m_buttons);

    connect(m_currency, &QComboBox::currentIndexChanged, this, &PreferencesDialog::showCurrencyNote);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::take);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    refresh();
}

void PreferencesDialog::refresh()
{
    m_currency->setCurrentIndex(std::max(0, m_currency->findData(m_meter.choices().currency)));
    showCurrencyNote();
}

void PreferencesDialog::showCurrencyNote()
{
    // The stored run's currency stays its own: said wherever the choice differs from it.
    const MeterRun &meter = m_meter;
    const QString chosen = m_currency->currentData().toString();
    m_currencyNote->setText(chosen == meter.currency()
                                ? QString()
                                : Texts::preferencesCurrencyWaits.arg(meter.currency(), chosen));
    m_currencyNote->setVisible(!m_currencyNote->text().isEmpty());
}

void PreferencesDialog::take()
{
    const QString chosen = m_currency->currentData().toString();
    if (chosen == m_meter.choices().currency) {
        accept();
        return;
    }
    // A choice the file cannot take stays open, with the message shown over it.
    if (m_guard.run([&] { m_meter.currencyChosen(chosen); }))
        accept();
    else
        refresh();
}
