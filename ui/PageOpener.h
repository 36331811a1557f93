// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QUrl;

// Opens a page in the user's browser and tells when none could be started. xdg-open says that
// only by its exit status, which Qt's own call does not wait for: here it is watched, never waited
// on, so the window goes on. Without xdg-open Qt's call stands in. It does not retry or pick a
// browser of its own.
class PageOpener : public QObject
{
    Q_OBJECT
  public:
    explicit PageOpener(QObject *parent = nullptr) : QObject(parent) {}
    ~PageOpener() override;

    // The address of this program's manual: beside it in a build folder, or where its package or
    // an unpacked tree puts it relative to it, else the build's address, else the copy built into
    // the program, written out to a temporary file.
    static QUrl manual(const QString &programDir);

    // `failed` is called once, perhaps at once, when no browser took the page.
    void open(const QUrl &page, const std::function<void()> &failed);
};
