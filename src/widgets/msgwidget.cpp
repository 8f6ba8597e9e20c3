/*
 * Lays out a fixed-size panel from design coordinates multiplied by one fractional factor.
 * initWidget() creates the children and must run before resize(), which sets the panel's size,
 * places each child and leaves the fact rows to placeFacts(). The factor is kept in m_factor, and
 * the unshortened fact texts in m_facts, so the panel can be resized again at another factor. The
 * background is independent of this: setBackground() stores a path and paintEvent() stretches that
 * picture over the panel.
 */
#include "widgets/msgwidget.h"

#include "app/deployconfig.h"
#include "app/publicfunction.h"
#include "app/translations.h"
#include "widgets/custompushbutton.h"
#include "widgets/palette.h"

#include <QLabel>

#include <algorithm>
#include <QPainter>

namespace {
} // namespace

MsgWidget::MsgWidget(QWidget *parent)
    : QWidget(parent)
{
}

QLabel *MsgWidget::addLabel(const QString &objectName, const QString &text, const QColor &c)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Values come from the installation's settings: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                             .arg(c.red())
                             .arg(c.green())
                             .arg(c.blue())
                             .arg(c.alpha()));
    return label;
}

// Meant to run once: each call would create a further set of children. They belong to this widget
// and have no position or font size until resize() runs.
void MsgWidget::initWidget()
{
    m_closeButton = new CustomPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setStyleSheet(QStringLiteral("border-image: url(':/images/guanbi2.png');"));
    connect(m_closeButton, &QPushButton::clicked, this, &MsgWidget::closed);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setScaledContents(true);
    m_logo->setPixmap(QPixmap(Translations::picturePath(QStringLiteral("nuvikLogo.png"))));

    m_heading = addLabel(QStringLiteral("heading"), tr("ABOUT US"), Palette::kSecondary);
    m_copyrightCaption = addLabel(QStringLiteral("copyrightCaption"), tr("版权所有："), Palette::kDarkText);
    m_copyrightValue = addLabel(QStringLiteral("copyrightValue"),
                                tr("Copyright © Nuvik. All rights reserved."), Palette::kSecondary);
    // The maker's address, telephone and web site belong to the installation.
    m_addressCaption = addLabel(QStringLiteral("addressCaption"), tr("联系地址："), Palette::kDarkText);
    m_addressValue = addLabel(QStringLiteral("addressValue"), DeployConfig::aboutAddress(), Palette::kSecondary);
    m_telephoneCaption = addLabel(QStringLiteral("telephoneCaption"), tr("联系电话："), Palette::kDarkText);
    m_telephoneValue = addLabel(QStringLiteral("telephoneValue"), DeployConfig::aboutTelephone(), Palette::kSecondary);
    m_webCaption = addLabel(QStringLiteral("webCaption"), tr("官方网址："), Palette::kDarkText);
    m_webValue = addLabel(QStringLiteral("webValue"), DeployConfig::aboutWebsite(), Palette::kSecondary);
    m_versionCaption = addLabel(QStringLiteral("versionCaption"), tr("当前版本："), Palette::kDarkText);
    m_versionValue = addLabel(QStringLiteral("versionValue"), QStringLiteral(ZOVOZ_VERSION), Palette::kSecondary);
    // The texts are kept beside the labels because placeFacts() may write a shortened text into a
    // label. Reading it back from there would lose the rest at the next resize().
    m_facts = {{m_copyrightCaption, m_copyrightValue, m_copyrightValue->text()},
               {m_addressCaption, m_addressValue, m_addressValue->text()},
               {m_telephoneCaption, m_telephoneValue, m_telephoneValue->text()},
               {m_webCaption, m_webValue, m_webValue->text()},
               {m_versionCaption, m_versionValue, m_versionValue->text()}};
    m_shortcutCaption = addLabel(QStringLiteral("shortcutCaption"), tr("快捷键："), Palette::kDarkText);
    m_shortcutValue = addLabel(QStringLiteral("shortcutValue"), QString(), Palette::kSecondary);
    m_shortcutValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hidden explicitly, as children would otherwise appear together with the panel.
    // setShortcutText() shows both once there is text.
    m_shortcutCaption->hide();
    m_shortcutValue->hide();
}

void MsgWidget::setShortcutText(const QString &text)
{
    // Before initWidget() there are no labels, so a text given that early is dropped and has to be
    // set again.
    if (!m_shortcutValue)
        return;
    m_shortcutValue->setText(text);
    m_shortcutCaption->setVisible(!text.isEmpty());
    m_shortcutValue->setVisible(!text.isEmpty());
}

// The fraction is cut off, not rounded: at factor 0.5 the design size 1645 x 963 becomes 822 x
// 481.
int MsgWidget::scaled(int design, double factor)
{
    return int(design * factor);
}

// Position and size are truncated separately, so a right edge can fall a pixel short: x 3 and
// width 3 at 0.5 end at 1 + 1 = 2, while scaled(6) is 3.
QRect MsgWidget::scaledRect(const QRect &design, double factor)
{
    return QRect(scaled(design.x(), factor), scaled(design.y(), factor), scaled(design.width(), factor),
                 scaled(design.height(), factor));
}

QSize MsgWidget::panelSizeForScreenWidth(int screenWidth)
{
    const double factor = Scaling::fractionalFactorForWidth(screenWidth);
    return QSize(scaled(kDesignWidth, factor), scaled(kDesignHeight, factor));
}

double MsgWidget::factorToFit(double screenFactor, const QSize &area)
{
    if (area.isEmpty())
        return screenFactor;
    // The tighter side decides. For a screen factor of 1.0 and an area of 1280 x 720 the
    // candidates are 1.0, 0.778 and 0.748, so the height wins. The result never exceeds the
    // screen's factor.
    return std::min({screenFactor, double(area.width()) / kDesignWidth, double(area.height()) / kDesignHeight});
}

void MsgWidget::place(QWidget *child, const QRect &design, int fontPixelSize, double factor)
{
    if (!child)
        return;
    child->setGeometry(scaledRect(design, factor));
    if (fontPixelSize > 0) {
        QFont font = child->font();
        // A design size of 0 leaves the font alone. For the others Qt refuses pixel sizes below 1,
        // which truncation could produce: 14 at factor 0.05 gives 0.
        font.setPixelSize(qMax(1, scaled(fontPixelSize, factor)));
        child->setFont(font);
    }
}

void MsgWidget::resize()
{
    resize(DB_ApplicationScale::getScaling());
}

void MsgWidget::resize(double r)
{
    // Stored before placeFacts() is called, which takes its factor from here and not from a
    // parameter.
    m_factor = r;
    setFixedSize(scaled(kDesignWidth, r), scaled(kDesignHeight, r));
    place(m_closeButton, QRect(1529, 73, 42, 42), 0, r);
    place(m_logo, QRect(144, 131, 463, 76), 0, r);
    // As tall as its 24-pixel text, on the same centre line as the original 22.
    place(m_heading, QRect(144, 236, 200, 30), 24, r);
    placeFacts();
    // A second column on the white part of the background.
    place(m_shortcutCaption, QRect(640, 362, 200, 30), 18, r);
    place(m_shortcutValue, QRect(640, 400, 560, 440), 14, r);
}

void MsgWidget::placeFacts()
{
    // A fact the installation does not name is left out with its caption, and the
    // facts below move up, so the panel shows no captions without values.
    int row = 0;
    for (const Fact &fact : qAsConst(m_facts)) {
        const bool shown = !fact.text.isEmpty();
        fact.caption->setVisible(shown);
        fact.value->setVisible(shown);
        if (!shown)
            continue;
        // row counts shown facts only. Without a telephone number the tops are 362, 472, 582 and
        // 692, so the web site takes the telephone's row and the version follows directly.
        const int top = kFirstFactTop + row * kFactPitch;
        place(fact.caption, QRect(kFactLeft, top, kFactWidth, 30), 18, m_factor);
        place(fact.value, QRect(kFactLeft, top + 30, kFactWidth, 30), 14, m_factor);
        // A value longer than the column (an address written out in full) ends in
        // an ellipsis, with the whole text as the label's tip.
        const QFontMetrics metrics(fact.value->font());
        // Font and width are read after place() has set them for this factor; measured earlier,
        // the text would be fitted to the previous size.
        const int room = fact.value->width();
        const QString fitted = metrics.horizontalAdvance(fact.text) <= room
                                   ? fact.text
                                   : metrics.elidedText(fact.text, Qt::ElideRight, room);
        fact.value->setText(fitted);
        // Cleared when the whole text fits, or a tip from an earlier, smaller layout would stay
        // behind.
        fact.value->setToolTip(fitted == fact.text ? QString() : fact.text);
        ++row;
    }
}

void MsgWidget::setBackground(const QString &resourcePath)
{
    m_background = resourcePath;
    update();
}

void MsgWidget::paintEvent(QPaintEvent *)
{
    const QPixmap picture(m_background);
    // An empty or unreadable path gives a null pixmap, and the panel then stays without a
    // background.
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(rect(), picture);
}
