// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LiveViewDialog.h"

#include "live/LiveServer.h"
#include "resources/Texts.h"
#include "ui/LiveSharing.h"
#include "ui/QrCode.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Whether a phone or another computer can open the address: not this machine's loopback. (By
// its text: the window links no network library.)
bool reachableFromElsewhere(const QUrl &url)
{
    const QString host = url.host();
    return !host.isEmpty() && host != QStringLiteral("localhost") && !host.startsWith(QStringLiteral("127.")) &&
           host != QStringLiteral("::1") && !host.startsWith(QStringLiteral("::ffff:127."));
}

void showCode(QLabel *code, const QString &url, bool shown)
{
    const QImage picture = shown ? QrCode::image(url) : QImage();
    code->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    code->setAccessibleName(url);
}

QPushButton *copyButton(const QString &name, QWidget *parent)
{
    auto *copy = new QPushButton(Texts::liveCopy, parent);
    copy->setAccessibleName(name);
    copy->setToolTip(name);
    return copy;
}

} // namespace

// An address on one line: whole where it fits, else shortened in the middle (the key's start and
// end, the host and port, stay readable); whole in its tooltip. A link while the view runs.
class AddressLabel : public QLabel
{
  public:
    explicit AddressLabel(QWidget *parent) : QLabel(parent)
    {
        // A link for the mouse; by keyboard the copy button beside it takes the address (a link
        // reached by Tab took two stops of its own, the label's and the link's).
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
        setOpenExternalLinks(true);
        setTextFormat(Qt::RichText);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    void setAddress(const QString &url, bool live)
    {
        m_url = url;
        m_live = live;
        setToolTip(url);
        setAccessibleName(url);
        setEnabled(live);
        updateGeometry();
        shorten();
    }
    QString address() const { return m_url; }

    QSize sizeHint() const override
    {
        // A little to spare: the shortening measures the text as drawn, a hair wider at times.
        const QFontMetrics fm = fontMetrics();
        return {fm.horizontalAdvance(m_url) + 2 * fm.averageCharWidth() + 2 * margin(), QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("http://…/")), QLabel::minimumSizeHint().height()};
    }

  protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        shorten();
    }

  private:
    void shorten()
    {
        const QString shown = fontMetrics().elidedText(m_url, Qt::ElideMiddle, contentsRect().width());
        const QString escaped = shown.toHtmlEscaped();
        setText(m_live ? QStringLiteral("<a href=\"%1\">%2</a>").arg(m_url.toHtmlEscaped(), escaped) : escaped);
    }

    QString m_url;
    bool m_live = false;
};

LiveViewDialog::LiveViewDialog(const LivePreferences &preferences, const LiveSharing &sharing,
                               QWidget *parent)
    : QDialog(parent), m_preferences(preferences), m_sharing(sharing),
      m_on(new QCheckBox(Texts::liveOn, this)), m_local(new QRadioButton(Texts::liveLocal, this)),
      m_lan(new QRadioButton(Texts::liveLan, this)), m_port(new QSpinBox(this)), m_status(new QLabel(this)),
      m_lanWarning(new QLabel(Texts::liveLanWarning, this)), m_viewAddress(new AddressLabel(this)),
      m_viewCode(new QLabel(this)), m_remoteAddress(new AddressLabel(this)), m_remoteCode(new QLabel(this)),
      m_codes(new QWidget(this)), m_noCodes(new QLabel(this)),
      m_copyView(copyButton(Texts::liveCopyView, this)),
      m_copyRemote(copyButton(Texts::liveCopyRemote, this)),
      m_newKey(new QPushButton(Texts::liveNewKey, this))
{
    setObjectName(QStringLiteral("LiveViewDialog"));
    setWindowTitle(Texts::liveTitle);
    m_on->setObjectName(QStringLiteral("liveOn"));
    m_local->setObjectName(QStringLiteral("liveLocal"));
    m_lan->setObjectName(QStringLiteral("liveLan"));
    m_port->setObjectName(QStringLiteral("livePort"));
    m_port->setRange(1024, 65535);
    m_port->setGroupSeparatorShown(false);
    m_status->setObjectName(QStringLiteral("liveStatus"));
    m_status->setWordWrap(true);
    m_lanWarning->setWordWrap(true);
    m_viewAddress->setObjectName(QStringLiteral("liveViewAddress"));
    m_remoteAddress->setObjectName(QStringLiteral("liveRemoteAddress"));
    m_viewCode->setObjectName(QStringLiteral("liveViewCode"));
    m_remoteCode->setObjectName(QStringLiteral("liveRemoteCode"));
    m_noCodes->setObjectName(QStringLiteral("liveNoCodes"));
    m_noCodes->setWordWrap(true);
    m_copyView->setObjectName(QStringLiteral("liveCopyView"));
    m_copyRemote->setObjectName(QStringLiteral("liveCopyRemote"));
    m_newKey->setObjectName(QStringLiteral("liveNewKey"));

    auto *where = new QHBoxLayout;
    where->addWidget(m_local);
    where->addWidget(m_lan);
    where->addStretch();
    auto *portLabel = new QLabel(Texts::livePort, this);
    portLabel->setBuddy(m_port);
    where->addWidget(portLabel);
    where->addWidget(m_port);

    // Each address on a line of the dialog's whole width, its copy button beside it.
    auto *addresses = new QGridLayout;
    auto *viewCaption = new QLabel(Texts::liveViewCaption, this);
    auto *remoteCaption = new QLabel(Texts::liveRemoteCaption, this);
    remoteCaption->setWordWrap(true);
    addresses->addWidget(viewCaption, 0, 0, 1, 2);
    addresses->addWidget(m_viewAddress, 1, 0);
    addresses->addWidget(m_copyView, 1, 1);
    addresses->addWidget(remoteCaption, 2, 0, 1, 2);
    addresses->addWidget(m_remoteAddress, 3, 0);
    addresses->addWidget(m_copyRemote, 3, 1);
    addresses->addWidget(m_newKey, 4, 0, Qt::AlignLeft);
    addresses->setColumnStretch(0, 1);

    auto *codes = new QGridLayout(m_codes);
    codes->setContentsMargins(0, 0, 0, 0);
    codes->addWidget(m_viewCode, 0, 0, Qt::AlignCenter);
    codes->addWidget(m_remoteCode, 0, 1, Qt::AlignCenter);
    codes->addWidget(new QLabel(Texts::liveViewCode, m_codes), 1, 0, Qt::AlignCenter);
    codes->addWidget(new QLabel(Texts::liveRemoteCode, m_codes), 1, 1, Qt::AlignCenter);
    codes->setColumnStretch(0, 1);
    codes->setColumnStretch(1, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_on);
    layout->addLayout(where);
    layout->addWidget(m_lanWarning);
    layout->addWidget(m_status);
    layout->addLayout(addresses);
    layout->addWidget(m_codes);
    layout->addWidget(m_noCodes);
    layout->addWidget(buttons);

    // Down the dialog as it reads.
    QWidget *const order[] = {m_on, m_local, m_lan, m_port, m_copyView, m_copyRemote, m_newKey};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    refresh();
    connect(m_on, &QCheckBox::toggled, this, &LiveViewDialog::apply);
    connect(m_lan, &QRadioButton::toggled, this, &LiveViewDialog::apply);
    connect(m_port, &QSpinBox::editingFinished, this, &LiveViewDialog::apply);
    connect(m_newKey, &QPushButton::clicked, this, &LiveViewDialog::renewKey);
    for (const auto &copy : {std::pair{m_copyView, m_viewAddress}, std::pair{m_copyRemote, m_remoteAddress}}) {
        AddressLabel *address = copy.second;
        connect(copy.first, &QPushButton::clicked, this,
                [address] { QGuiApplication::clipboard()->setText(address->address()); });
    }
}

void LiveViewDialog::refresh()
{
    const LivePreferences::Choices &c = m_preferences.choices();
    {
        const QSignalBlocker a(m_on), b(m_lan), d(m_local), e(m_port);
        m_on->setChecked(c.on);
        m_lan->setChecked(c.lan);
        m_local->setChecked(!c.lan);
        m_port->setValue(c.port);
    }
    m_lanWarning->setVisible(c.lan);
    m_status->setText(m_sharing.status());
    const LiveServer *server = m_sharing.server();
    const bool live = c.on && server && server->isListening();
    const QUrl first = LiveServer::addresses(c.lan, c.port).value(0);
    const QString view = first.toString();
    const QString remote = view + QStringLiteral("#key=") + QString::fromLatin1(c.key);
    const bool reachable = reachableFromElsewhere(first);
    m_viewAddress->setAddress(view, live);
    m_remoteAddress->setAddress(remote, live && !c.key.isEmpty());
    showCode(m_viewCode, view, live && reachable);
    showCode(m_remoteCode, remote, live && reachable && !c.key.isEmpty());
    m_codes->setVisible(live && reachable);
    // Why there are none is said whatever the view's state: switched on, there still would be none.
    m_noCodes->setText(reachable ? QString() : c.lan ? Texts::liveNoCodeNoNetwork : Texts::liveNoCodeLocal);
    m_noCodes->setVisible(!reachable);
    m_newKey->setEnabled(c.on);
    // A new address (the key made at the first start, the network's) is given the room to be read
    // whole; a dialog the user made narrower is left so for the same address.
    if (remote != m_shownRemote) {
        m_shownRemote = remote;
        layout()->activate(); // the address lines' new widths, not those of the last layout
        if (isVisible() && sizeHint().width() > width())
            resize(sizeHint().width(), height());
    }
}

void LiveViewDialog::apply()
{
    LivePreferences::Choices c = m_preferences.choices();
    c.on = m_on->isChecked();
    c.lan = m_lan->isChecked();
    c.port = static_cast<quint16>(m_port->value());
    ask(c);
}

void LiveViewDialog::renewKey()
{
    LivePreferences::Choices c = m_preferences.choices();
    c.key = LiveServer::newKey();
    ask(c);
}

void LiveViewDialog::ask(const LivePreferences::Choices &choices)
{
    Q_EMIT choicesWanted(choices);
    refresh(); // what is in force now, the change taken or not
}
