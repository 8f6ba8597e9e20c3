/*
 * Builds a translucent pop-up whose buttons either set the shared e_FreezeFrame flag or pass their
 * clicks on as signals, so rotating, zooming, mirroring and scanning are left to whoever listens.
 * The constructor creates the mirror and scan rows and wires the buttons; the texts, icons, style
 * sheets and sizes set in code come from resize(), which has to run before the menu is shown.
 * Closing the pop-up ends the object's life.
 */
#include "mainwindow/toolbars/controlmenu.h"

#include "ui_controlmenu.h"

#include "app/globals.h"
#include "app/publicfunction.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Width in pixels added to the margins around the contents; one value for the whole file, rescaled
// by resize().
int BORDER = 3;
} // namespace

ControlMenu::ControlMenu(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ControlMenu)
{
    m_ui->setupUi(this);
    // A Popup window closes on a click outside it, which leads to closeEvent(). The last flag asks
    // the platform not to draw a shadow around the window's rectangle, whose corners are
    // transparent.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    initWidget();
}

ControlMenu::~ControlMenu()
{
    // Frees only the struct of pointers; the widgets are children of this window and go with it.
    delete m_ui;
}

void ControlMenu::initWidget()
{
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_ui->pDynamic);
    group->addButton(m_ui->pStatic);
    // Bound to clicked and not toggled, so checking a button by code leaves the flag alone; a
    // click, real or through click(), writes it.
    connect(m_ui->pDynamic, &QPushButton::clicked, this, [] { e_FreezeFrame = false; });
    connect(m_ui->pStatic, &QPushButton::clicked, this, [] { e_FreezeFrame = true; });

    connect(m_ui->pRotateLeft, &QPushButton::clicked, this, &ControlMenu::leftRotate);
    connect(m_ui->pRotateRight, &QPushButton::clicked, this, &ControlMenu::rightRotate);
    connect(m_ui->pushButton_restoreRotate, &QPushButton::clicked, this, &ControlMenu::restoreRotate);
    connect(m_ui->pZoomOut, &QPushButton::clicked, this, &ControlMenu::zoomOut);
    connect(m_ui->pZoomIn, &QPushButton::clicked, this, &ControlMenu::zoomIn);
    connect(m_ui->pushButton_restoreScale, &QPushButton::clicked, this, &ControlMenu::restoreScale);

    // Mirror and flip sit under the live/frozen switch, in the same look; each is
    // a switch of its own.
    m_mirrorFrame = new QFrame(this);
    m_mirrorFrame->setObjectName(QStringLiteral("frame_mirror"));
    auto *row = new QHBoxLayout(m_mirrorFrame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_mirror = new CustomPushButton(m_mirrorFrame);
    m_mirror->setObjectName(QStringLiteral("pMirror"));
    m_flip = new CustomPushButton(m_mirrorFrame);
    m_flip->setObjectName(QStringLiteral("pFlip"));
    for (CustomPushButton *button : {m_mirror, m_flip}) {
        button->setCheckable(true);
        row->addWidget(button);
    }
    m_ui->verticalLayout->addWidget(m_mirrorFrame, 0, Qt::AlignHCenter);
    // clicked hands over the button's new checked state, which becomes the argument of the menu's
    // own signal.
    connect(m_mirror, &QPushButton::clicked, this, &ControlMenu::mirrorToggled);
    connect(m_flip, &QPushButton::clicked, this, &ControlMenu::flipToggled);
    setMirrorState(false, false, false);

    m_scanFrame = new QFrame(this);
    m_scanFrame->setObjectName(QStringLiteral("frame_scan"));
    auto *scanRow = new QHBoxLayout(m_scanFrame);
    scanRow->setContentsMargins(0, 0, 0, 0);
    scanRow->setSpacing(0);
    m_scan = new CustomPushButton(m_scanFrame);
    m_scan->setObjectName(QStringLiteral("pScan"));
    m_enhance = new CustomPushButton(m_scanFrame);
    m_enhance->setObjectName(QStringLiteral("pEnhance"));
    for (CustomPushButton *button : {m_scan, m_enhance}) {
        button->setCheckable(true);
        scanRow->addWidget(button);
    }
    m_ui->verticalLayout->addWidget(m_scanFrame, 0, Qt::AlignHCenter);
    connect(m_scan, &QPushButton::clicked, this, &ControlMenu::scanToggled);
    connect(m_enhance, &QPushButton::clicked, this, &ControlMenu::enhanceToggled);
    setScanState(false, false, false);

    // Shows the flag as it stands; setChecked() emits no clicked, so nothing is written back.
    if (e_FreezeFrame)
        m_ui->pStatic->setChecked(true);
    else
        m_ui->pDynamic->setChecked(true);
}

void ControlMenu::changeStaticState(bool frozen)
{
    // click() rather than setChecked(), because the flag is written by the clicked handlers. A
    // disabled button ignores click().
    if (frozen)
        m_ui->pStatic->click();
    else
        m_ui->pDynamic->click();
}

void ControlMenu::setMirrorState(bool enabled, bool mirror, bool flip)
{
    // setChecked() emits no clicked, so the window can set the switches without getting
    // mirrorToggled or flipToggled back.
    m_mirror->setChecked(mirror);
    m_flip->setChecked(flip);
    // Disabling the frame disables both switches inside it.
    m_mirrorFrame->setEnabled(enabled);
}

void ControlMenu::setScanState(bool enabled, bool scanning, bool enhance)
{
    m_scan->setChecked(scanning);
    m_enhance->setChecked(enhance);
    m_scan->setEnabled(enabled);
}

// At scale 1 this gives 222 x 349, at scale 2 it gives 444 x 698. The 42 and 10 repeat the frame
// height and the spacing used in resize(), so they have to change together.
QSize ControlMenu::sizeFor(int s)
{
    // The rows of the original pop-up, plus the mirror and scan rows and their spacing.
    return QSize(222 * s, (245 + 2 * (42 + 10)) * s);
}

// Reads the scale anew and sets sizes, fonts and style sheets from it, so it can be called again
// when the scale changes.
void ControlMenu::resize()
{
    // Fixed first, because the gap calculation below reads width().
    setFixedSize(sizeFor(int(PublicFunction::getScaling())));
    BORDER = S(3);
    m_ui->verticalLayout->setContentsMargins(S(14) + BORDER, S(8) + BORDER, S(14) + BORDER, S(14) + BORDER);
    m_ui->verticalLayout->setSpacing(S(10));
    for (QHBoxLayout *row : {m_ui->horizontalLayout_2, m_ui->horizontalLayout_3}) {
        row->setContentsMargins(S(4), S(4), S(4), S(4));
        row->setSpacing(S(20));
    }
    m_ui->horizontalLayout_4->setSpacing(S(10));
    m_ui->horizontalLayout_5->setSpacing(S(10));

    const QString buttonSheet =
        QStringLiteral("QPushButton{background:white;color:" ZOVOZ_CSS_TEXT ";border:%1px solid "
                       ZOVOZ_CSS_BORDER ";border-radius:%2px;}")
            .arg(S(1))
            .arg(S(2));
    const std::pair<CustomPushButton *, const char *> iconButtons[] = {
        {m_ui->pRotateLeft, "://images/xuanzhuan@2x.png"},
        {m_ui->pRotateRight, "://images/xuanzhuan2@2x.png"},
        {m_ui->pZoomIn, "://images/suofang2@2x.png"},
        {m_ui->pZoomOut, "://images/suofang@2x.png"},
    };
    for (const auto &[button, icon] : iconButtons) {
        button->setFixedSize(S(51), S(46));
        button->setIconSize(QSize(S(50), S(50)));
        button->setIcon(QIcon(QPixmap(QString::fromLatin1(icon))));
        button->setStyleSheet(buttonSheet);
    }
    QFont font = this->font();
    font.setPixelSize(S(14));
    // "还原" on one line: the button is as wide as the word needs (at least the
    // design's 34), and the row's gaps give up what it takes beyond that.
    const QString restore = tr("还原");
    const int restoreWidth = std::max(S(34), QFontMetrics(font).horizontalAdvance(restore) + S(8));
    for (CustomPushButton *button : {m_ui->pushButton_restoreRotate, m_ui->pushButton_restoreScale}) {
        button->setFixedSize(restoreWidth, S(46));
        button->setText(restore);
        button->setFont(font);
        button->setStyleSheet(buttonSheet);
    }
    const int rowRoom = width() - 2 * (S(14) + BORDER) - 2 * S(4);
    // Half of the room left by the restore button and two icon buttons. With S(n) equal to n,
    // rowRoom is 222 - 34 - 8 = 180: a restore button 34 wide gives 22, cut to 20; one 50 wide
    // gives 14. The lower bound keeps a very long word from making the gap negative.
    const int rowSpacing = std::clamp((rowRoom - restoreWidth - 2 * S(51)) / 2, S(4), S(20));
    for (QHBoxLayout *row : {m_ui->horizontalLayout_2, m_ui->horizontalLayout_3})
        row->setSpacing(rowSpacing);

    m_ui->label_line->setFixedHeight(S(1));
    m_ui->label_line->setStyleSheet(QStringLiteral("QLabel{\nbackground: " ZOVOZ_CSS_BORDER ";\n}"));
    m_ui->label_line->setText(QString());

    m_ui->frame->setFixedSize(S(194), S(42));
    m_ui->frame->setStyleSheet(
        QStringLiteral("#frame{background: " ZOVOZ_CSS_LIGHT ";border: none;border-radius:%1px;}").arg(S(4)));
    const QString switchSheet =
        QStringLiteral("QPushButton{background: transparent;border: none;border-radius: %1px;color: rgb(102, "
                       "102, 102);}QPushButton::checked{background: " ZOVOZ_CSS_ACCENT ";color: white;}")
            .arg(S(2));
    m_ui->pDynamic->setText(tr("实时"));
    m_ui->pStatic->setText(tr("定格"));
    m_mirrorFrame->setFixedSize(S(194), S(42));
    // The selector matches the object name given in initWidget(); renaming one without the other
    // loses the background.
    m_mirrorFrame->setStyleSheet(
        QStringLiteral("#frame_mirror{background: " ZOVOZ_CSS_LIGHT ";border: none;border-radius:%1px;}").arg(S(4)));
    m_mirror->setText(tr("左右镜像"));
    m_flip->setText(tr("上下翻转"));
    m_scanFrame->setFixedSize(S(194), S(42));
    m_scanFrame->setStyleSheet(
        QStringLiteral("#frame_scan{background: " ZOVOZ_CSS_LIGHT ";border: none;border-radius:%1px;}").arg(S(4)));
    m_scan->setText(tr("扫描"));
    m_enhance->setText(tr("文档增强"));
    const QString disabledSheet = QStringLiteral("QPushButton::disabled{color: rgb(180, 180, 180);}");
    for (CustomPushButton *button : {m_ui->pDynamic, m_ui->pStatic, m_mirror, m_flip, m_scan, m_enhance}) {
        button->setFixedSize(S(93), S(34));
        button->setFont(font);
        button->setStyleSheet(switchSheet + disabledSheet);
    }
}

void ControlMenu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // deleteLater() and not delete, since this handler is still running on the object; it goes
    // once control is back in the event loop. Pointers to the menu or its buttons must not be used
    // after that.
    deleteLater();
}

void ControlMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::transparent);
    const QPainterPath path =
        PanelPainter::panelPath(QRectF(0, 0, width(), height()), PanelPainter::scaledRadius(12));
    // A one pixel outline in black at alpha 20 of 255, about 8 percent; outside the path the
    // window stays transparent.
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}
