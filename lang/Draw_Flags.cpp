// tessera-draw-flags FOLDER: draws the flag bitmaps of the shipped languages into FOLDER.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// The size in pixels that all flags share. The fixed pen widths and offsets below are chosen for
// it and do not scale along.
constexpr int Width = 48;
constexpr int Height = 32;

// Horizontal bands of nearly equal height. Each ends where the next begins, so rounding leaves no
// gap and the last one reaches the bottom edge: three colours in 32 rows start at 0, 10 and 21 and
// are 10, 11 and 11 rows high.
void Stripes(QPainter &p, std::initializer_list<QColor> colours)
{
    const int count = static_cast<int>(colours.size());
    int i = 0;
    for (const QColor &colour : colours) {
        p.fillRect(QRect(0, i * Height / count, Width, (i + 1) * Height / count - i * Height / count), colour);
        ++i;
    }
}

void Deutsch(QPainter &p)
{
    Stripes(p, {QColor(0, 0, 0), QColor(221, 0, 0), QColor(255, 206, 0)});
}

// The Union Jack, simplified to the size of a list entry.
void English(QPainter &p)
{
    const QColor blue(1, 33, 105);
    const QColor red(200, 16, 46);
    p.fillRect(QRect(0, 0, Width, Height), blue);
    // Only the slanted lines need smoothing; the upright cross lies on whole pixels.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(0, 0, Width, Height);
    p.drawLine(0, Height, Width, 0);
    // Drawn over the white diagonals of width 6, a red line of width 2 leaves 2 of white on each
    // side.
    p.setPen(QPen(red, 2));
    p.drawLine(0, 0, Width, Height);
    p.drawLine(0, Height, Width, 0);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Both white bars come before both red ones, or the second white bar would cut the red cross
    // in the middle. White covers columns 19 to 28 and red 21 to 26, which leaves a border of 2
    // pixels.
    p.fillRect(QRect(Width / 2 - 5, 0, 10, Height), Qt::white);
    p.fillRect(QRect(0, Height / 2 - 5, Width, 10), Qt::white);
    p.fillRect(QRect(Width / 2 - 3, 0, 6, Height), red);
    p.fillRect(QRect(0, Height / 2 - 3, Width, 6), red);
}

// For a language without a flag of its own: a globe on a plain field.
void Default_Flag(QPainter &p)
{
    p.fillRect(QRect(0, 0, Width, Height), QColor(236, 240, 244));
    p.setRenderHint(QPainter::Antialiasing);
    // A circle of 24 pixels around the centre of the field, from 12, 4 to 36, 28.
    const QRectF globe(Width / 2.0 - 12, Height / 2.0 - 12, 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 160, 215));
    p.drawEllipse(globe);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    // Seven pixels less on each side make an ellipse 10 wide and still 24 high, which reads as a
    // pair of meridians.
    p.drawEllipse(globe.adjusted(7, 0, -7, 0));
    p.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    // This parallel lies 5.5 above the centre, where the disc reaches about 10.7 to each side. The
    // line goes 9 to each side and so stays inside it.
    p.drawLine(QPointF(globe.left() + 3, globe.top() + 6.5), QPointF(globe.right() - 3, globe.top() + 6.5));
    p.drawLine(QPointF(globe.left() + 3, globe.bottom() - 6.5), QPointF(globe.right() - 3, globe.bottom() - 6.5));
    p.setPen(QPen(QColor(150, 160, 170), 1));
    // The half pixel puts the pen of width 1 on the middle of the edge pixels, so the frame is
    // sharp and not spread over two.
    p.drawRect(QRectF(0.5, 0.5, Width - 1, Height - 1));
}

bool Save_Flag(const QDir &folder, const char *name, const std::function<void(QPainter &)> &draw)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved, so all drawing is finished
        // by then.
        QPainter p(&image);
        draw(p);
    }
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".bmp"));
    if (!image.save(path, "BMP")) {
        std::fprintf(stderr, "tessera-draw-flags: %s cannot be written\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// No application object is made: shapes can be painted on a QImage without one, whereas text would
// need it. Returns 2 for wrong usage and 1 when the folder or a flag cannot be written.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: tessera-draw-flags FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "tessera-draw-flags: %s cannot be created\n", argv[1]);
        return 1;
    }
    // Stops at the first flag that fails, so the ones after it are not drawn.
    const bool ok = Save_Flag(folder, "DefaultFlag", Default_Flag) && Save_Flag(folder, "Deutsch", Deutsch) &&
                    Save_Flag(folder, "English", English);
    return ok ? 0 : 1;
}
