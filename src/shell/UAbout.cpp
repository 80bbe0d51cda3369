/*
 * Builds a small fixed-size box from the common modal page: a drawn logo that acts as a button, a
 * column of captions with their values, and a web link. Everything is set up once in the
 * constructor. The logo and the link both hand their address to the window runner, so this class
 * opens nothing itself.
 */
#include "shell/UAbout.h"

#include "common/Product_Identity.h"
#include "common/Title_Panel.h"
#include "common/Window_Runner.h"
#include "shell/Maker_Web.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

namespace {

QLabel *Plain_Label(QWidget *parent, const QString &text, int x, int y, int width)
{
    // The parent owns the label. Plain text format shows characters such as < or & as they are,
    // where automatic detection could take them for markup.
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, width, 17);
    return label;
}

} // namespace

QPixmap TFAbout::Draw_Logo(int size)
{
    // A mosaic of tiles: three by three small squares in the product's colours, one missing.
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, which would show in the corners outside the rounded
    // square.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 70, 120));
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.12, size * 0.12);
    const QColor tiles[9] = {QColor(240, 180, 40),  QColor(250, 250, 250), QColor(90, 170, 220),
                             QColor(250, 250, 250), QColor(240, 180, 40),  QColor(250, 250, 250),
                             QColor(90, 170, 220),  QColor(250, 250, 250), QColor(0, 0, 0, 0)};
    const qreal margin = size * 0.14;
    const qreal gap = size * 0.05;
    // All measures scale with size. For 81 the margin is 11.34, the gap 4.05 and a tile (81 -
    // 22.68 - 8.1) / 3 = 16.74 wide. Tile i = 5 sits in column 2, row 1, at x = 11.34 + 2 * 20.79
    // = 52.92 and y = 32.13.
    const qreal tile = (size - 2 * margin - 2 * gap) / 3;
    for (int i = 0; i < 9; ++i) {
        p.setBrush(tiles[i]);
        const qreal x = margin + (i % 3) * (tile + gap);
        const qreal y = margin + (i / 3) * (tile + gap);
        p.drawRoundedRect(QRectF(x, y, tile, tile), tile * 0.15, tile * 0.15);
    }
    // The missing tile is being laid: an outline where it goes.
    p.setBrush(Qt::NoBrush);
    // The tiles were filled without a pen; this last one has a pen and no fill, so the background
    // shows through.
    p.setPen(QPen(QColor(240, 180, 40), size * 0.025, Qt::DashLine));
    p.drawRoundedRect(QRectF(margin + 2 * (tile + gap), margin + 2 * (tile + gap), tile, tile), tile * 0.15,
                      tile * 0.15);
    return pixmap;
}

// The runner is kept by reference and must outlive the dialog.
TFAbout::TFAbout(const Page_Context &context, Window_Runner &runner, QWidget *parent)
    : Modal_Page(context, 425, 148, parent), runner_(runner)
{
    setWindowTitle(QStringLiteral("About..."));
    // A small box: no title panel and no Cancel, only OK.
    P_Title->hide();
    // The inherited widgets are hidden, not deleted, so the base class can go on using its
    // pointers.
    Btn_Cancel->hide();

    Img_Logo = new QPushButton(this);
    Img_Logo->setGeometry(8, 8, 81, 81);
    Img_Logo->setFlat(true);
    Img_Logo->setIcon(QIcon(Draw_Logo(81)));
    Img_Logo->setIconSize(QSize(77, 77));
    Img_Logo->setCursor(Qt::PointingHandCursor);
    // Push buttons in a dialog are auto-default, so Enter with the focus here would open the home
    // page instead of pressing OK.
    Img_Logo->setAutoDefault(false);
    Img_Logo->setToolTip(Maker_Web::Host);
    Img_Logo->setAccessibleName(Maker_Web::Host);
    connect(Img_Logo, &QPushButton::clicked, this, [this] { runner_.Open_Url(QUrl(Maker_Web::Home_Page())); });

    L_Software = Plain_Label(this, QStringLiteral("Software Tessera "), 104, 10, 300);
    QFont bold = L_Software->font();
    bold.setBold(true);
    L_Software->setFont(bold);
    L_Description = Plain_Label(this, Product::Description, 104, 28, 300);
    L_Code_Caption = Plain_Label(this, QStringLiteral("Software Code : "), 104, 54, 110);
    L_Code = Plain_Label(this, Product::Software_Code, 214, 54, 100);
    L_Version_Caption = Plain_Label(this, QStringLiteral("Version :"), 104, 72, 110);
    L_Version = Plain_Label(this, Product::Version_Text, 214, 72, 100);
    L_Document_Caption = Plain_Label(this, QStringLiteral("Document Code :"), 104, 90, 110);
    L_Document = Plain_Label(this, QStringLiteral("KT30417"), 214, 90, 100);

    LL_Web = new QLabel(this);
    LL_Web->setTextFormat(Qt::RichText);
    // The two-argument arg() fills both places in one pass. Chained calls would search the
    // inserted address again and could take a %2 inside an escape such as %20 for a place marker.
    LL_Web->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(Maker_Web::Home_Page().toHtmlEscaped(), Maker_Web::Host.toHtmlEscaped()));
    LL_Web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Web->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LL_Web->setGeometry(180, 122, 237, 18);
    // The label does not open links by itself unless told to; it emits linkActivated with the
    // href.
    connect(LL_Web, &QLabel::linkActivated, this, [this](const QString &link) { runner_.Open_Url(QUrl(link)); });

    Btn_OK->setText(QStringLiteral("OK"));
    // The right edge, 335 + 82 = 417, lines up with that of the web link, 180 + 237.
    Btn_OK->setGeometry(335, 12, 82, 28);
}
