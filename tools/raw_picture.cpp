// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: turns a PNG into the form the program shows without an image decoder (decoding,
// and finding the image plugins first, was a good part of the start-up). The width and the
// height as 32-bit numbers, then the premultiplied ARGB pixels row by row, all in the byte order
// of the machine that builds, which is the one that runs the program.
//   raw_picture IN.png OUT.raw
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: raw_picture IN.png OUT.raw\n");
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "raw_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "raw_picture: cannot write %s\n", argv[2]);
        return 1;
    }
    const quint32 size[2] = {quint32(image.width()), quint32(image.height())};
    bool written = out.write(reinterpret_cast<const char *>(size), sizeof size) == sizeof size;
    const qint64 row = qint64(image.width()) * 4;
    for (int y = 0; y < image.height() && written; ++y)
        written = out.write(reinterpret_cast<const char *>(image.constScanLine(y)), row) == row;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "raw_picture: cannot write %s\n", argv[2]);
        out.remove();
        return 1;
    }
    return 0;
}
