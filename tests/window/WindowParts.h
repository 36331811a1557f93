// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's parts as tests, benchmarks and fuzz targets reach them: found by their object
// names, as a person finds a control by its caption, not through the window's members. Made once
// per window and forgotten with it.
#include "statusbar/SMBar.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/SplitterBar.h"
#include "ui/TForm1.h"
#include "ui/TrayIcon.h"

#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMenu>

#include <memory>

// A control of the strip found by its name; the strip is made first, as when a person opens it.
template <class T> T *stripControl(const TForm1 &f, const QString &name)
{
    const_cast<TForm1 &>(f).ensureStrip();
    return f.findChild<T *>(name);
}

struct WindowParts
{
    TPanel *Sizer, *pCostHeader, *pCost, *pTimeHeader, *pTime, *Settings, *Setup;
    QLabel *imgOrlaLogo, *lbVersionshinweis;
    TSplitter *Splitter;
    TSystembar *SysBar;
    QLabel *Label1, *lbBudget, *AlarmLabel, *AlarmPlus, *lbTeilnehmer, *lbVorwarnung;
    TNxNumberEdit *edStunde, *edBudget, *edStunden, *edMinuten, *edTeilnehmer, *edVorwarnung;
    QCheckBox *ckTimer, *ckTimeReset, *cbCountDown, *cbCloser, *cbClickstart;
    QMenu *Menu, *pmTray;
    QAction *Start1, *Stop1, *Konfiguration1, *Neustart1, *Verlauf1, *Vollbild1, *Vordergrund1, *Beenden1,
        *Hilfe1, *VollbildAus1, *Menutaste1, *pmTrayEnde, *pmTrayStart, *pmTrayStop, *pmTrayVerlauf;
    TTrayIcon *Tray;

    explicit WindowParts(const TForm1 &f)
    {
        // The strip is made when first reached, as when a person first opens it.
        stripControl<TPanel>(f, QStringLiteral("Settings"));
        auto find = [&f](auto *&part, const char *name) {
            using T = std::remove_pointer_t<std::remove_reference_t<decltype(part)>>;
            part = f.findChild<T *>(QString::fromLatin1(name));
            Q_ASSERT_X(part, "WindowParts", name);
        };
#define TARVO_FIND(name) find(name, #name)
        TARVO_FIND(Sizer), TARVO_FIND(pCostHeader), TARVO_FIND(pCost), TARVO_FIND(pTimeHeader);
        TARVO_FIND(pTime), TARVO_FIND(Settings), TARVO_FIND(Setup), TARVO_FIND(imgOrlaLogo);
        TARVO_FIND(lbVersionshinweis), TARVO_FIND(Splitter), TARVO_FIND(SysBar), TARVO_FIND(Label1);
        TARVO_FIND(lbBudget), TARVO_FIND(AlarmLabel), TARVO_FIND(AlarmPlus), TARVO_FIND(lbTeilnehmer);
        TARVO_FIND(lbVorwarnung), TARVO_FIND(edStunde), TARVO_FIND(edBudget), TARVO_FIND(edStunden);
        TARVO_FIND(edMinuten), TARVO_FIND(edTeilnehmer), TARVO_FIND(edVorwarnung), TARVO_FIND(ckTimer);
        TARVO_FIND(ckTimeReset), TARVO_FIND(cbCountDown), TARVO_FIND(cbCloser), TARVO_FIND(cbClickstart);
        TARVO_FIND(Menu), TARVO_FIND(pmTray), TARVO_FIND(Start1), TARVO_FIND(Stop1);
        TARVO_FIND(Konfiguration1), TARVO_FIND(Neustart1), TARVO_FIND(Verlauf1), TARVO_FIND(Vollbild1);
        TARVO_FIND(Vordergrund1), TARVO_FIND(Beenden1), TARVO_FIND(Hilfe1), TARVO_FIND(VollbildAus1);
        TARVO_FIND(Menutaste1), TARVO_FIND(pmTrayEnde), TARVO_FIND(pmTrayStart), TARVO_FIND(pmTrayStop);
        TARVO_FIND(pmTrayVerlauf), TARVO_FIND(Tray);
#undef TARVO_FIND
    }
};

inline const WindowParts &parts(const TForm1 &f)
{
    static QHash<const TForm1 *, std::shared_ptr<WindowParts>> made;
    auto found = made.constFind(&f);
    if (found != made.cend())
        return **found;
    auto p = std::make_shared<WindowParts>(f);
    made.insert(&f, p);
    QObject::connect(&f, &QObject::destroyed, &f, [key = &f] { made.remove(key); });
    return *p;
}
inline const WindowParts &parts(const TForm1 *f)
{
    return parts(*f);
}
inline const WindowParts &parts(const std::unique_ptr<TForm1> &f)
{
    return parts(*f);
}
