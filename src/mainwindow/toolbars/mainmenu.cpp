/*
 * Fills a panel of five entries and reports what is chosen through signals. The device and
 * resolution entries are switches for lists shown elsewhere: the toggle handlers let at most one
 * stay checked and send each change out as a show signal with true or false. The other three just
 * emit a signal per click. Closing a list therefore means unchecking its entry, which hide() and
 * closeOpenList() do.
 */
#include "mainwindow/toolbars/mainmenu.h"

#include "ui_mainmenu.h"

#include "app/globals.h"
#include "app/publicfunction.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {
int BORDER = 3;
// Named because the enable setters pass the same icons again that initWidget() sets.
const char *const kDevicesIcon = "://images/shebei@2x.png";
const char *const kResolutionIcon = "://images/fenbianlv@2x.png";
// Used by sizeFor(); has to match the number of entries set up in initWidget().
constexpr int kRows = 5;
} // namespace

MainMenu::MainMenu(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MainMenu)
{
    m_ui->setupUi(this);
    // Has to come before resize(), which measures the texts given to the entries here.
    initWidget();
    resize();
    // Both list entries start disabled until the owner enables them through these setters.
    setDeviceBtnEnabled(false);
    setResolutionBtnEnabled(false);
}

MainMenu::~MainMenu()
{
    delete m_ui;
}

void MainMenu::initWidget()
{
    // Moves the form's layout from its helper widget to the menu itself; the helper has no further
    // use and is hidden.
    setLayout(m_ui->verticalLayout);
    m_ui->verticalLayoutWidget->hide();

    m_ui->pDevices->mSetText(tr("设备列表"), Palette::kDarkText, Qt::white);
    m_ui->pDevices->mSetIcon(QPixmap(QString::fromLatin1(kDevicesIcon)),
                             QPixmap(QStringLiteral("://images/shebei2@2x.png")));
    m_ui->pDevices->mSetColor(Qt::transparent, Palette::kLight, Palette::kAccent);

    m_ui->pResolution->mSetText(tr("分辨率"), Palette::kDarkText, Qt::white);
    m_ui->pResolution->mSetIcon(QPixmap(QString::fromLatin1(kResolutionIcon)),
                                QPixmap(QStringLiteral("://images/fenbianlv2@2x.png")));
    m_ui->pResolution->mSetColor(Qt::transparent, Palette::kLight, Palette::kAccent);

    // Entries that only react to clicks pass an invalid QColor() and leave out the second icon.
    m_ui->pCameraSettings->mSetText(tr("摄像头设置"), Palette::kDarkText, QColor());
    m_ui->pCameraSettings->mSetIcon(QPixmap(QStringLiteral("://images/shezhi@2x.png")));
    m_ui->pCameraSettings->mSetColor(Qt::transparent, Palette::kLight, QColor());

    m_ui->pAbout->mSetText(tr("关于我们"), Palette::kDarkText, QColor());
    m_ui->pAbout->mSetIcon(QPixmap(QStringLiteral("://images/guanyu@2x.png")));
    m_ui->pAbout->mSetColor(Qt::transparent, Palette::kLight, QColor());

    // The host decides before the window is built whether this quits or goes back.
    m_ui->pExit->mSetText(e_EmbeddedToWhiteBoard ? tr("返回白板") : tr("退出展台"), Palette::kDarkText, QColor());
    m_ui->pExit->mSetIcon(QPixmap(QStringLiteral("://images/tuichu@2x.png")));
    m_ui->pExit->mSetColor(Qt::transparent, Palette::kLight, QColor());

    connect(m_ui->pDevices, &QPushButton::toggled, this, &MainMenu::onDevicesBtnToggled);
    connect(m_ui->pResolution, &QPushButton::toggled, this, &MainMenu::onResolutionBtnToggled);
    connect(m_ui->pCameraSettings, &QPushButton::clicked, this, &MainMenu::showCameraSettings);
    connect(m_ui->pAbout, &QPushButton::clicked, this, &MainMenu::showAbout);
    connect(m_ui->pExit, &QPushButton::clicked, this, &MainMenu::exitApplication);
}

QSize MainMenu::sizeFor(int s)
{
    // Uses its own 3 * s and not BORDER, so the result does not depend on a menu having been
    // built. At scale 1: 166 + 6 = 172 wide, 4 * 2 + 5 * 50 + 8 + 6 = 272 high.
    const int border = 3 * s;
    return QSize(166 * s + 2 * border, (kRows - 1) * 2 * s + kRows * 50 * s + 2 * 4 * s + 2 * border);
}

void MainMenu::resize()
{
    BORDER = S(3);
    m_ui->verticalLayout->setContentsMargins(0, S(4) + BORDER, 0, S(4) + BORDER);
    m_ui->verticalLayout->setSpacing(S(2));
    // A checked entry spans the full width, an unchecked one keeps clear of the border; reading
    // the state here preserves that through a rescale.
    const int devicesMargin = m_ui->pDevices->isChecked() ? 0 : BORDER;
    const int resolutionMargin = m_ui->pResolution->isChecked() ? 0 : BORDER;
    m_ui->horizontalLayout->setContentsMargins(devicesMargin, 0, devicesMargin, 0);
    m_ui->horizontalLayout_2->setContentsMargins(resolutionMargin, 0, resolutionMargin, 0);
    m_ui->horizontalLayout_3->setContentsMargins(BORDER, 0, BORDER, 0);
    m_ui->horizontalLayout_4->setContentsMargins(BORDER, 0, BORDER, 0);
    m_ui->horizontalLayout_5->setContentsMargins(BORDER, 0, BORDER, 0);

    QFont font = this->font();
    font.setPixelSize(S(16));
    const QList<CustomPushButton_3 *> buttons{m_ui->pDevices, m_ui->pResolution, m_ui->pCameraSettings, m_ui->pAbout,
                                              m_ui->pExit};
    // The design's 80 holds four Chinese characters; a longer word in another
    // language takes the room beside the icon.
    int textWidth = S(80);
    for (CustomPushButton_3 *button : buttons)
        textWidth = std::max(textWidth, QFontMetrics(font).horizontalAdvance(button->textLabel()->text()));
    for (CustomPushButton_3 *button : buttons) {
        button->setFixedHeight(S(50));
        button->mSetIconSize(QSize(S(32), S(32)));
        button->mSetFont(font);
        button->mSetTextSize(QSize(textWidth, S(30)));
    }
    setFixedSize(sizeFor(int(PublicFunction::getScaling())));
}

int MainMenu::getBorder() const
{
    return BORDER;
}

void MainMenu::onDevicesBtnToggled(bool checked)
{
    // Unchecking the other entry runs its handler at once, so showResolutionListMenu(false) is
    // sent before showDeviceListMenu(true). That handler gets false and skips this step, so the
    // two do not call each other in circles.
    if (checked && m_ui->pResolution->isChecked())
        m_ui->pResolution->setChecked(false);
    const int margin = checked ? 0 : BORDER;
    m_ui->horizontalLayout->setContentsMargins(margin, 0, margin, 0);
    emit showDeviceListMenu(checked);
}

void MainMenu::onResolutionBtnToggled(bool checked)
{
    if (checked && m_ui->pDevices->isChecked())
        m_ui->pDevices->setChecked(false);
    const int margin = checked ? 0 : BORDER;
    m_ui->horizontalLayout_2->setContentsMargins(margin, 0, margin, 0);
    emit showResolutionListMenu(checked);
}

// QWidget::hide is not virtual, so a call through a QWidget pointer skips the unchecking and the
// signal below.
void MainMenu::hide()
{
    // One branch is enough, as the toggle handlers leave at most one entry checked. Unchecking
    // comes first, so the list's false signal precedes widgetHide.
    if (m_ui->pResolution->isChecked())
        m_ui->pResolution->setChecked(false);
    else if (m_ui->pDevices->isChecked())
        m_ui->pDevices->setChecked(false);
    QWidget::hide();
    emit widgetHide();
}

bool MainMenu::closeOpenList()
{
    for (QAbstractButton *entry : {static_cast<QAbstractButton *>(m_ui->pResolution),
                                   static_cast<QAbstractButton *>(m_ui->pDevices)}) {
        if (entry->isChecked()) {
            // This emits toggled, whose handler restores the margin and sends the false signal;
            // the return value tells the caller that a list was open.
            entry->setChecked(false);
            return true;
        }
    }
    return false;
}

void MainMenu::setDeviceBtnEnabled(bool enabled)
{
    m_ui->pDevices->mSetEnabled(enabled, QPixmap(QString::fromLatin1(kDevicesIcon)), Palette::kSecondary);
}

void MainMenu::setResolutionBtnEnabled(bool enabled)
{
    m_ui->pResolution->mSetEnabled(enabled, QPixmap(QString::fromLatin1(kResolutionIcon)), Palette::kSecondary);
}

void MainMenu::paintEvent(QPaintEvent *)
{
    // BORDER holds the value of the last resize(), so the panel agrees with the margins set there.
    PanelPainter::paintPanel(this, BORDER, PanelPainter::scaledRadius(4));
}
