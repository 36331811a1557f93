// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/ViewPreferences.h"

#include <QDialog>

class AddressLabel;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class LiveSharing;

// "Live-Ansicht teilen…": the view on or off, for this machine or the network, its port; the
// addresses to open, each on a line of its own with a button that copies it: the view for
// everyone, and the remote with its key for the one who runs the meeting. QR codes only for an
// address another device can reach, else a line that says why there are none. A change takes
// effect at once, as the window's boxes do: the dialog asks for it (choicesWanted) and shows the
// choices in force afterwards, whether the change was taken or not. It reads the choices and the
// view's state and changes neither itself.
class LiveViewDialog : public QDialog
{
    Q_OBJECT
  public:
    LiveViewDialog(const LivePreferences &preferences, const LiveSharing &sharing, QWidget *parent);

    // Shows the choices in force and the server's state.
    void refresh();

  Q_SIGNALS:
    // Choices the user made, to be stored and put in force.
    void choicesWanted(const LivePreferences::Choices &choices);

  private:
    void apply();
    void renewKey();
    void ask(const LivePreferences::Choices &choices);

    const LivePreferences &m_preferences;
    const LiveSharing &m_sharing;
    QCheckBox *m_on;
    QRadioButton *m_local;
    QRadioButton *m_lan;
    QSpinBox *m_port;
    QLabel *m_status;
    QLabel *m_lanWarning;
    AddressLabel *m_viewAddress;
    QLabel *m_viewCode;
    AddressLabel *m_remoteAddress;
    QLabel *m_remoteCode;
    QWidget *m_codes;
    QLabel *m_noCodes;
    QPushButton *m_copyView;
    QPushButton *m_copyRemote;
    QPushButton *m_newKey;
    QString m_shownRemote;
};
