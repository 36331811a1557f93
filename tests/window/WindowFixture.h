// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real TForm1 over a settings file in a temporary folder, and a watcher for the message boxes
// the window opens (they do not block, so a test reads and closes them).
#include "WindowParts.h"
#include "SettingsFixture.h"
#include "meter/LanguagePreferences.h"
#include "meter/MeterTexts.h"
#include "meter/StoredMoney.h"
#include "settings/IniFile.h"
#include "settings/KeyAccess.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

#include <memory>

namespace WindowFixture {

using namespace SettingsFixture;

// The texts of the message boxes shown since the last call; the boxes are closed.
inline QStringList takeMessages()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
            texts << box->text();
            box->close();
        }
    }
    return texts;
}

// Sets a box without running its handler, to test an operation on its own.
inline void setQuietly(QAbstractButton *box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

// A window over a settings file of the given content (none when content is null).
struct Window
{
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TForm1> form;
    int alarms = 0;
    int chimes = 0;

    explicit Window(const QByteArray &content = QByteArray(), bool show = false)
    {
        path = dir.filePath(QStringLiteral("tarvo.ini"));
        if (!content.isNull())
            writeFile(path, content);
        // As the program starts: the texts in the language the file chooses, or, for a whole test
        // run in one language, the one TARVO_TEST_LANGUAGE names.
        const QString language = qEnvironmentVariable("TARVO_TEST_LANGUAGE");
        LanguagePreferences::install(language.isEmpty() ? LanguagePreferences::readFrom(path)
                                                        : LanguagePreferences::fromText(language));
        form = std::make_unique<TForm1>(path);
        form->startAlarm = [this] {
            ++alarms;
            return true;
        };
        form->startChime = [this] {
            ++chimes;
            return true;
        };
        if (show) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        }
    }

    QByteArray file() const { return readFile(path); }
    QString value(const QString &key) const
    {
        return form->Meter.settingsFile().ReadString(QStringLiteral("Default"), key,
                                                     QStringLiteral("<none>"));
    }
    // Types into an input of the shown strip as a person does, and leaves the cursor there.
    void typeInto(TNxNumberEdit *edit, const QString &typed)
    {
        if (parts(form).Settings->isHidden())
            form->Konfiguration1Click(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    // The same, then leaves it with Tab.
    void enter(TNxNumberEdit *edit, const QString &typed)
    {
        typeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(!edit->hasFocus());
    }

    QString money() const { return parts(form).pCost->Caption(); }
    QString time() const { return parts(form).pTime->Caption(); }
};

// The focus walked by Tab through `stops` stops and back by Shift+Tab from where it is: what
// `at` names at each stop, forth and back (the back walk in the forth order).
inline std::pair<QStringList, QStringList> walkByTab(qsizetype stops, const std::function<QString()> &at)
{
    QStringList forth, back;
    for (qsizetype i = 0; i < stops; ++i) {
        forth << at();
        if (i + 1 < stops)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (qsizetype i = 0; i < stops; ++i) {
        back.prepend(at());
        if (i + 1 < stops)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    return {forth, back};
}

} // namespace WindowFixture
