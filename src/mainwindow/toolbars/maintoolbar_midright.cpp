/*
 * Builds the picture toolbar, relays its button presses as signals and shows two states set from
 * outside: whether a recording runs and how many pages were scanned. Three of the visible buttons
 * come from the form, while the recording button is created in initWidget(), which therefore has
 * to run before resize() touches it. Pressing the control button creates a ControlMenu, connects
 * its signals straight to this toolbar's own, announces it through controlMenuOpening and then
 * shows it above the button. The page count badge is created on the first setScanCount() call and
 * flashes by means of a single-shot timer.
 */
#include "mainwindow/toolbars/maintoolbar_midright.h"

#include "ui_maintoolbar_midright.h"

#include "app/publicfunction.h"
#include "mainwindow/toolbars/controlmenu.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {
int BORDER = 3;
constexpr int kButtonWidth = 70;
constexpr int kSpacing = 10;
constexpr int kSideMargin = 12;
constexpr int kTopMargin = 5;
// Counts the visible buttons: text recognition, photo, control and recording. The screenshot
// button is collapsed in resize() and takes no room in sizeFor().
constexpr int kButtons = 4;
} // namespace

MainToolBar_MidRight::MainToolBar_MidRight(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MainToolBar_MidRight)
{
    m_ui->setupUi(this);
    initWidget();
    resize();
    // This is the class's own setEnabled(), so only the photo button starts out greyed.
    setEnabled(false);
}

MainToolBar_MidRight::~MainToolBar_MidRight()
{
    delete m_ui;
}

static void setUpButton(CustomPushButton_1 *button, const char *icon, const QString &text,
                        const QColor &checkedBackground)
{
    button->mSetIcon(QPixmap(QString::fromLatin1(icon)), QPixmap(), QPixmap());
    button->mSetText(text, Palette::kText, Palette::kAccent);
    button->mSetColor(Palette::kLight, QColor(), checkedBackground);
}

// The recording button's icons, drawn at twice the design size like the other
// icons: a red dot in a ring to start, a red square to stop.
static QPixmap recordIcon(bool stop)
{
    // The shapes share the centre (50, 50): the ring spans 18 to 82, the dot 32 to 68 and the
    // square 36 to 64. A change to one of them has to keep that centre.
    QPixmap icon(100, 100);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Palette::kText, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(18, 18, 64, 64));
    // Without this the dot or square would be outlined with the ring's 5-pixel pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 40, 40));
    if (stop)
        painter.drawRoundedRect(QRectF(36, 36, 28, 28), 4, 4);
    else
        painter.drawEllipse(QRectF(32, 32, 36, 36));
    return icon;
}

void MainToolBar_MidRight::initWidget()
{
    setUpButton(m_ui->pScreenShots, "://images/jietu@2x.png", tr("截图"), QColor());
    setUpButton(m_ui->pOCR, "://images/wenzishibie@2x.png", tr("文字识别"), QColor());
    setUpButton(m_ui->pTackPhoto, "://images/paizhao@2x.png", tr("拍照"), QColor());
    setUpButton(m_ui->pControl, "://images/gengduo_1@2x.png", tr("画面控制"), Palette::kLight);

    connect(m_ui->pScreenShots, &QPushButton::clicked, this, &MainToolBar_MidRight::action_screenshots);
    connect(m_ui->pOCR, &QPushButton::clicked, this, &MainToolBar_MidRight::action_ocr);
    connect(m_ui->pTackPhoto, &QPushButton::clicked, this, &MainToolBar_MidRight::action_tackphoto);
    connect(m_ui->pControl, &QPushButton::clicked, this, &MainToolBar_MidRight::showControlMenu);

    m_record = new CustomPushButton_1(this);
    m_record->setObjectName(QStringLiteral("pRecord"));
    m_record->setCheckable(true);
    m_record->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_ui->horizontalLayout->addWidget(m_record);
    m_record->mSetIcon(recordIcon(false), recordIcon(true), QPixmap());
    m_record->mSetText(tr("录制"), Palette::kText, Palette::kAccent);
    m_record->mSetColor(Palette::kLight, QColor(), Palette::kLight);
    // The window decides whether a recording runs; the button only shows it.
    connect(m_record, &QPushButton::clicked, this, [this] {
        // Qt has already flipped a checkable button by the time clicked arrives, so flipping it
        // back restores the state from before the press. An idle button therefore stays unmarked
        // after a click until setRecording(true) marks it.
        m_record->setChecked(!m_record->isChecked());
        emit action_record();
    });
}

void MainToolBar_MidRight::setRecording(bool recording)
{
    // Only clicked is connected to action_record, and setChecked() does not fire it, so showing
    // the state cannot start or stop a recording.
    m_record->setChecked(recording);
}

bool MainToolBar_MidRight::isRecording() const
{
    return m_record->isChecked();
}

// At scale 1 the width is 4 * 70 + 3 * 10 + 2 * (12 + 3) = 340 and the height 70 + 2 * (5 + 3) =
// 86. The margins and spacing set in resize() use the same constants, so both have to change
// together.
QSize MainToolBar_MidRight::sizeFor(int s)
{
    const int border = 3 * s;
    return QSize(kButtons * kButtonWidth * s + (kButtons - 1) * kSpacing * s + 2 * (kSideMargin * s + border),
                 kButtonWidth * s + 2 * (kTopMargin * s + border));
}

void MainToolBar_MidRight::resize()
{
    BORDER = S(3);
    m_ui->horizontalLayout->setContentsMargins(S(kSideMargin) + BORDER, S(kTopMargin) + BORDER,
                                               S(kSideMargin) + BORDER, S(kTopMargin) + BORDER);
    m_ui->horizontalLayout->setSpacing(S(kSpacing));
    QFont font = this->font();
    font.setPixelSize(S(14));
    for (CustomPushButton_1 *button : {m_ui->pOCR, m_ui->pTackPhoto, m_ui->pControl, m_record}) {
        button->mSetIconSize(QSize(S(50), S(50)));
        button->setFixedWidth(S(kButtonWidth));
        button->mSetRadius(S(4));
        button->mSetFont(font);
    }
    // A layout skips hidden widgets and their spacing, which leaves the three gaps that sizeFor()
    // counts.
    m_ui->pScreenShots->setFixedSize(0, 0);
    m_ui->pScreenShots->hide();
    setFixedSize(sizeFor(int(PublicFunction::getScaling())));
}

int MainToolBar_MidRight::getBorder() const
{
    return BORDER;
}

void MainToolBar_MidRight::setScanCount(int count)
{
    // The badge and its timer are made once and reused. Until the first call, even one with 0,
    // scanCountLabel() returns null.
    if (!m_scanCount) {
        m_scanCount = new QLabel(m_ui->pTackPhoto);
        m_scanCount->setObjectName(QStringLiteral("scanCount"));
        m_scanCount->setAlignment(Qt::AlignCenter);
        // The badge covers a corner of the photo button, and clicks there still have to reach the
        // button.
        m_scanCount->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_scanFlash = new QTimer(this);
        m_scanFlash->setSingleShot(true);
        m_scanFlash->setInterval(kScanFlashMs);
        connect(m_scanFlash, &QTimer::timeout, this, [this] { styleScanCount(false); });
    }
    m_scanCount->setVisible(count > 0);
    if (count <= 0)
        return;
    m_scanCount->setText(QString::number(count));
    QFont font = this->font();
    font.setPixelSize(S(12));
    font.setBold(true);
    m_scanCount->setFont(font);
    // One digit normally fits the minimum width, which gives a round badge; longer numbers widen
    // it. With S(n) equal to n, a text 9 wide gives max(20, 17) = 20, and one 21 wide gives 29.
    const int side = std::max(S(20), QFontMetrics(font).horizontalAdvance(m_scanCount->text()) + S(8));
    m_scanCount->setFixedSize(side, S(20));
    // The right edge stays S(4) inside the photo button, so the position is worked out again for
    // each new badge width. It relies on the button's width at the time of the call.
    m_scanCount->move(m_ui->pTackPhoto->width() - side - S(4), S(4));
    m_scanCount->raise();
    styleScanCount(true);
    // Starting a running timer begins its interval anew, so scans in quick succession keep the
    // flash on until 400 ms after the last one.
    m_scanFlash->start();
}

void MainToolBar_MidRight::styleScanCount(bool flashing)
{
    const QColor background = flashing ? Palette::kAccent : QColor(235, 40, 40);
    // The radius S(10) is half the badge height S(20) set in setScanCount(), which rounds the ends
    // fully. The border is present only during the flash.
    m_scanCount->setStyleSheet(QStringLiteral("QLabel{color:white;background:%1;border-radius:%2px;%3}")
                                   .arg(background.name())
                                   .arg(S(10))
                                   .arg(flashing ? QStringLiteral("border:%1px solid white;").arg(S(2)) : QString()));
}

void MainToolBar_MidRight::setEnabled(bool enabled)
{
    m_ui->pTackPhoto->mSetEnabled(enabled, Palette::kSecondary);
}

QPoint MainToolBar_MidRight::controlMenuPosition(const QPoint &toolbarPos, int buttonX, int buttonWidth,
                                                 const QSize &menuSize, int s)
{
    // With the toolbar at (800, 900), a button at x 175 of width 70, a menu of 200 by 300 and
    // scale 1, x is 800 + 175 + 35 - 100 = 910 and y is 900 - 300 - 16 = 584.
    return QPoint(toolbarPos.x() + buttonX + buttonWidth / 2 - menuSize.width() / 2,
                  toolbarPos.y() - menuSize.height() - 16 * s);
}

void MainToolBar_MidRight::showControlMenu()
{
    auto *menu = new ControlMenu(parentWidget());
    connect(menu, &ControlMenu::leftRotate, this, &MainToolBar_MidRight::leftRotate);
    connect(menu, &ControlMenu::rightRotate, this, &MainToolBar_MidRight::rightRotate);
    connect(menu, &ControlMenu::zoomIn, this, &MainToolBar_MidRight::zoomIn);
    connect(menu, &ControlMenu::zoomOut, this, &MainToolBar_MidRight::zoomOut);
    connect(menu, &ControlMenu::restoreRotate, this, &MainToolBar_MidRight::restoreRotate);
    connect(menu, &ControlMenu::restoreScale, this, &MainToolBar_MidRight::restoreScale);
    connect(menu, &ControlMenu::mirrorToggled, this, &MainToolBar_MidRight::mirrorToggled);
    connect(menu, &ControlMenu::flipToggled, this, &MainToolBar_MidRight::flipToggled);
    connect(menu, &ControlMenu::scanToggled, this, &MainToolBar_MidRight::scanToggled);
    connect(menu, &ControlMenu::enhanceToggled, this, &MainToolBar_MidRight::enhanceToggled);
    // The menu needs its final size before controlMenuPosition() reads it, and the signal goes out
    // before show() so that a directly connected receiver can set the menu's state before it
    // appears.
    menu->resize();
    emit controlMenuOpening(menu);
    const QPoint inParent = controlMenuPosition(pos(), m_ui->pControl->x(), m_ui->pControl->width(),
                                                menu->size(), int(PublicFunction::getScaling()));
    // A pop-up is placed in screen coordinates; the parent normally fills the screen,
    // so this only matters when it does not.
    menu->move(parentWidget() ? parentWidget()->mapToGlobal(inParent) : inParent);
    menu->show();
    menu->raise();
}

void MainToolBar_MidRight::paintEvent(QPaintEvent *)
{
    PanelPainter::paintPanel(this, BORDER, PanelPainter::scaledRadius(12), PanelPainter::Rings::FirstThree);
}
