// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QResource>

#include <cstring>

namespace Pictures {

// Builds images, icons and pixmaps from pictures kept in the program as raw pixels. raw() checks
// and copies one picture; fromSizes() gathers the renderings of one name into an icon, and
// alarmIcon() does the same with a red tint. themed() wraps a finished icon in an engine that
// passes drawing on to it and adds only a theme name.
std::span<const int> IconSizes()
{
    // Static, because the returned span refers to the array and must stay valid after the call.
    static constexpr int sizes[] = {TARVO_ICON_SIZES};
    return sizes;
}

QImage raw(const QString &name)
{
    // Made at build time by tools/raw_picture and kept uncompressed in the program.
    const QResource resource(QStringLiteral(":/tarvo/%1.raw").arg(name));
    const uchar *data = resource.data();
    quint32 size[2] = {};
    if (!data || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, data, sizeof size);
    const qint64 bytes = qint64(size[0]) * size[1] * 4;
    // The size must match exactly: 32 x 32 pixels need 8 bytes of header and 4096 of pixels, 4104
    // in all.
    if (size[0] == 0 || size[0] > 4096 || size[1] > 4096 || resource.size() != qint64(sizeof size) + bytes)
        return {};
    // A copy: resource data need not be aligned as an image's rows must be.
    return QImage(data + sizeof size, int(size[0]), int(size[1]), int(size[0]) * 4,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QIcon fromSizes(const QString &name)
{
    QIcon icon;
    // With "tarvo" and 32 the picture asked for is "tarvo-32". A size that is not built in gives a
    // null pixmap, which the icon ignores.
    for (int size : IconSizes())
        icon.addPixmap(QPixmap::fromImage(raw(QStringLiteral("%1-%2").arg(name).arg(size))));
    return icon;
}

QIcon programIcon()
{
    return fromSizes(QStringLiteral("tarvo"));
}

QIcon pencilIcon()
{
    return fromSizes(QStringLiteral("tarvo-pencil"));
}

namespace {

// Draws what the pictures draw; only the name is its own.
class ThemedEngine final : public QIconEngine
{
  public:
    ThemedEngine(const QIcon &pictures, const QString &name) : m_pictures(pictures), m_name(name) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_pictures.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return m_pictures.pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new ThemedEngine(m_pictures, m_name); }
    QString key() const override { return QStringLiteral("tarvo-themed"); }
    QString iconName() override { return m_name; }
    bool isNull() override { return m_pictures.isNull(); }

  private:
    QIcon m_pictures;
    QString m_name;
};

} // namespace

QIcon themed(const QIcon &pictures, const QString &themeName)
{
    // The icon takes ownership of the engine.
    return QIcon(new ThemedEngine(pictures, themeName));
}

QIcon alarmIcon()
{
    QIcon icon;
    for (int size : IconSizes()) {
        QImage picture = raw(QStringLiteral("tarvo-%1").arg(size));
        if (picture.isNull())
            continue;
        // The clock's shape kept, its colours turned red: one glance tells it from the running icon.
        QPainter painter(&picture);
        // Paints only where the picture already has pixels and keeps their alpha, so the
        // surroundings stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // Some of the old shade shows through: white turns into about (218, 69, 69), black into a
        // darker red.
        painter.setOpacity(0.78);
        painter.fillRect(picture.rect(), QColor(0xd0, 0x10, 0x10));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

QPixmap logo(qreal devicePixelRatio)
{
    // A ratio between 1 and 2, such as 1.25, takes the larger picture too.
    const bool twice = devicePixelRatio > 1;
    QPixmap p = QPixmap::fromImage(raw(twice ? QStringLiteral("logo@2x") : QStringLiteral("logo")));
    // The ratio given is the picture's, not the screen's, so both pictures have the same logical
    // size.
    p.setDevicePixelRatio(twice ? 2 : 1);
    return p;
}

} // namespace Pictures
