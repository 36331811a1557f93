// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class AddressLabel;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TForm1;

// "Live-Ansicht teilen…": the view on or off, for this machine or the network, its port; the
// addresses to open, each on a line of its own with a button that copies it: the view for
// everyone, and the remote with its key for the one who runs the meeting. QR codes only for an
// address another device can reach, else a line that says why there are none. A change takes
// effect at once, as the window's boxes do.
class LiveViewDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit LiveViewDialog(TForm1 *form);

    // Shows the choices in force and the server's state.
    void refresh();

  private:
    void apply();
    void renewKey();

    TForm1 *m_form;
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
