// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LiveViewDialog.h"

#include "live/LiveServer.h"
#include "resources/Texts.h"
#include "ui/QrCode.h"
#include "ui/TForm1.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The browser interaction flags let the text be selected and its link be followed by mouse or
// keyboard; external links open in the desktop's browser without a slot here.
QLabel *addressLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    label->setWordWrap(true);
    return label;
}

// With live false the address stays readable as plain, greyed text, with neither link nor code, so
// nothing invites a visit to a server that does not answer.
void showAddress(QLabel *address, QLabel *code, const QString &url, bool live)
{
    // The label may read its text as rich text and the address also lands inside an href
    // attribute, so its special characters are escaped for both uses.
    const QString escaped = url.toHtmlEscaped();
    address->setText(live ? QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped) : escaped);
    address->setEnabled(live);
    const QImage picture = live ? QrCode::image(url) : QImage();
    code->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    code->setVisible(!picture.isNull());
    code->setAccessibleName(url);
}

} // namespace

LiveViewDialog::LiveViewDialog(TForm1 *form)
    : QDialog(form), m_form(form), m_on(new QCheckBox(Texts::liveOn, this)),
      m_local(new QRadioButton(Texts::liveLocal, this)), m_lan(new QRadioButton(Texts::liveLan, this)),
      m_port(new QSpinBox(this)), m_status(new QLabel(this)),
      m_lanWarning(new QLabel(Texts::liveLanWarning, this)), m_viewAddress(addressLabel(this)),
      m_viewCode(new QLabel(this)), m_remoteAddress(addressLabel(this)), m_remoteCode(new QLabel(this)),
      m_newKey(new QPushButton(Texts::liveNewKey, this))
{
    setObjectName(QStringLiteral("LiveViewDialog"));
    setWindowTitle(Texts::liveTitle);
    m_on->setObjectName(QStringLiteral("liveOn"));
    m_local->setObjectName(QStringLiteral("liveLocal"));
    m_lan->setObjectName(QStringLiteral("liveLan"));
    m_port->setObjectName(QStringLiteral("livePort"));
    // The upper bound is the largest quint16, so the cast in apply() loses nothing.
    m_port->setRange(1024, 65535);
    m_port->setGroupSeparatorShown(false);
    m_status->setObjectName(QStringLiteral("liveStatus"));
    m_status->setWordWrap(true);
    m_lanWarning->setWordWrap(true);
    m_viewAddress->setObjectName(QStringLiteral("liveViewAddress"));
    m_remoteAddress->setObjectName(QStringLiteral("liveRemoteAddress"));
    m_viewCode->setObjectName(QStringLiteral("liveViewCode"));
    m_remoteCode->setObjectName(QStringLiteral("liveRemoteCode"));
    m_newKey->setObjectName(QStringLiteral("liveNewKey"));

    auto *where = new QHBoxLayout;
    where->addWidget(m_local);
    where->addWidget(m_lan);
    where->addStretch();
    auto *portLabel = new QLabel(Texts::livePort, this);
    portLabel->setBuddy(m_port);
    where->addWidget(portLabel);
    where->addWidget(m_port);

    // Column 0 holds the view, column 1 the remote; the key button sits under the remote because
    // only that address carries the key.
    auto *codes = new QGridLayout;
    auto *viewCaption = new QLabel(Texts::liveViewCaption, this);
    auto *remoteCaption = new QLabel(Texts::liveRemoteCaption, this);
    remoteCaption->setWordWrap(true);
    codes->addWidget(viewCaption, 0, 0);
    codes->addWidget(remoteCaption, 0, 1);
    codes->addWidget(m_viewCode, 1, 0, Qt::AlignCenter);
    codes->addWidget(m_remoteCode, 1, 1, Qt::AlignCenter);
    codes->addWidget(m_viewAddress, 2, 0);
    codes->addWidget(m_remoteAddress, 2, 1);
    codes->addWidget(m_newKey, 3, 1, Qt::AlignLeft);
    codes->setColumnStretch(0, 1);
    codes->setColumnStretch(1, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_on);
    layout->addLayout(where);
    layout->addWidget(m_lanWarning);
    layout->addWidget(m_status);
    layout->addLayout(codes);
    layout->addWidget(buttons);

    refresh();
    connect(m_on, &QCheckBox::toggled, this, &LiveViewDialog::apply);
    // The two radio buttons exclude each other, so choosing either toggles this one; connecting
    // both would apply each change twice.
    connect(m_lan, &QRadioButton::toggled, this, &LiveViewDialog::apply);
    // Waits for Enter or loss of focus: following each keystroke, typing 18080 would first restart
    // the server on 1808.
    connect(m_port, &QSpinBox::editingFinished, this, &LiveViewDialog::apply);
    connect(m_newKey, &QPushButton::clicked, this, &LiveViewDialog::renewKey);
}

void LiveViewDialog::refresh()
{
    const MeterStore::LiveViewChoices &c = m_form->liveChoices();
    {
        // Without the blockers, setting the first control would run apply() while the others still
        // hold old values, storing a mixture and calling refresh() again.
        const QSignalBlocker a(m_on), b(m_lan), d(m_local), e(m_port);
        m_on->setChecked(c.on);
        m_lan->setChecked(c.lan);
        // An exclusive button that is checked ignores setChecked(false), so going back to local
        // works only by checking this one, which unchecks the other.
        m_local->setChecked(!c.lan);
        m_port->setValue(c.port);
    }
    m_lanWarning->setVisible(c.lan);
    m_status->setText(m_form->liveStatus());
    const LiveServer *server = m_form->liveServer();
    const bool live = c.on && server && server->isListening();
    // value(0) gives a default entry when there is no address, where indexing would fail.
    const QString view = LiveServer::addresses(c.lan, c.port).value(0).toString();
    showAddress(m_viewAddress, m_viewCode, view, live);
    // Browsers keep the part after # to themselves, so the key is not sent with the page request.
    showAddress(m_remoteAddress, m_remoteCode, view + QStringLiteral("#key=") + QString::fromLatin1(c.key),
                live && !c.key.isEmpty());
    m_newKey->setEnabled(c.on);
}

// Starts from a copy of the choices in force, so the key and the second screen's settings survive.
// The closing refresh() shows what the form really holds, including a key made on first switching
// on.
void LiveViewDialog::apply()
{
    MeterStore::LiveViewChoices c = m_form->liveChoices();
    c.on = m_on->isChecked();
    c.lan = m_lan->isChecked();
    c.port = static_cast<quint16>(m_port->value());
    m_form->guarded([&] { m_form->setLiveChoices(c); });
    refresh();
}

// As only the key differs, a listening server gets it through setKey() and is not restarted; the
// remote's address and code then change with it.
void LiveViewDialog::renewKey()
{
    MeterStore::LiveViewChoices c = m_form->liveChoices();
    c.key = LiveServer::newKey();
    m_form->guarded([&] { m_form->setLiveChoices(c); });
    refresh();
}
