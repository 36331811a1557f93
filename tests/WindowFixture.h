#pragma once

// A real TForm1 over a settings file in a temporary folder, and a watcher for the message boxes
// the window opens (they do not block, so a test reads and closes them).
#include "meter/MeterTexts.h"
#include "settings/IniFile.h"
#include "meter/StoredMoney.h"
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

#include <memory>

namespace WindowFixture {

// A string literal with its embedded NUL bytes.
template <std::size_t N> QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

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

// What every start writes into a file that already holds these keys: nothing new. A test that
// looks at what an operation writes starts from a file that holds them.
inline const QByteArray startKeys = "TimeReset=1\nCountDown=1\nTimestop=0\n";

// Sets a box without running its handler, to test an operation on its own.
inline void setQuietly(QAbstractButton *box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

// Records every settings write as "Key=value", in order, while it lives. A write of the key
// failAt (the first one from the given count on) fails as a full disk would.
struct WriteLog
{
    QStringList writes;
    QString failAt;
    int failFrom = 1;

    explicit WriteLog(const QString &failKey = QString(), int failOccurrence = 1)
        : failAt(failKey), failFrom(failOccurrence)
    {
        TIniFile::setWriteHook([this](const QString &key, const QString &value) {
            if (!failAt.isEmpty() && key == failAt && --failFrom <= 0)
                throw SettingsWriteError(QStringLiteral("tarvo.ini"));
            writes << key + QLatin1Char('=') + value;
        });
    }
    ~WriteLog() { TIniFile::setWriteHook(nullptr); }
    WriteLog(const WriteLog &) = delete;
    WriteLog &operator=(const WriteLog &) = delete;

    QStringList take() { return std::exchange(writes, {}); }
};

// A window over a settings file of the given content (none when content is null).
struct Window
{
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TForm1> form;
    int alarms = 0;

    explicit Window(const QByteArray &content = QByteArray(), bool show = false)
    {
        path = dir.filePath(QStringLiteral("tarvo.ini"));
        if (!content.isNull())
            writeFile(path, content);
        form = std::make_unique<TForm1>(path);
        form->startAlarm = [this] {
            ++alarms;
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
        return form->Meter.settingsFile().ReadString(QStringLiteral("Default"), key, QStringLiteral("<none>"));
    }
    // Types into an input of the shown strip as a person does, then leaves it with Tab.
    void enter(TNxNumberEdit *edit, const QString &typed)
    {
        if (form->Settings->isHidden())
            form->Konfiguration1Click(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(!edit->hasFocus());
    }

    QString money() const { return form->pCost->Caption(); }
    QString time() const { return form->pTime->Caption(); }
};

} // namespace WindowFixture
