// SPDX-License-Identifier: GPL-3.0-or-later
// The bare Qt programs Tarvo is measured against: an empty window ("--window"), or a window whose
// one label shows the time, changed every second ("--label"). Built like Tarvo.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QLabel window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(410, 410);
    QTimer timer;
    if (label) {
        QFont font = window.font();
        font.setPixelSize(67);
        font.setBold(true);
        window.setFont(font);
        QObject::connect(&timer, &QTimer::timeout, &window,
                         [&] { window.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); });
        timer.start(1000);
        window.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    }
    window.show();
    return QApplication::exec();
}
