/*
 * Lays out, scales and paints a small panel with a menu and a minimise button, and turns their
 * presses into showMenu and toMinimize. The constructor builds the form, wires the buttons and
 * then calls resize(), which has to run again after a change of scale. The border width lives at
 * file level, so resize(), the menu toggle handler and painting work from the same value.
 */
#include "mainwindow/toolbars/maintoolbar_left.h"

#include "ui_maintoolbar_left.h"

#include "app/globals.h"
#include "app/publicfunction.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QPainter>

namespace {
int BORDER = 3;
constexpr int kButtonWidth = 48;
constexpr int kButtonSpacing = 10;
constexpr int kSideMargin = 6;
} // namespace

MainToolBar_Left::MainToolBar_Left(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MainToolBar_Left)
{
    m_ui->setupUi(this);
    initWidget();
    resize();
}

MainToolBar_Left::~MainToolBar_Left()
{
    delete m_ui;
}

void MainToolBar_Left::initWidget()
{
    // The form keeps its buttons in a container; the toolbar takes the layout over.
    setLayout(m_ui->horizontalLayout);
    m_ui->horizontalLayoutWidget->hide();

    m_ui->pMenu->mSetIcon(QPixmap(QStringLiteral(":/images/caidan_1@2x.png")),
                          QPixmap(QStringLiteral(":/images/caidan_2@2x.png")), QPixmap());
    m_ui->pMenu->mSetColor(Palette::kLight, QColor(), Palette::kAccent);
    m_ui->pHide->mSetIcon(QPixmap(QStringLiteral("://images/zuixiaohua_1@2x.png")), QPixmap(), QPixmap());
    m_ui->pHide->mSetColor(Palette::kLight, QColor(), QColor());

    connect(m_ui->pMenu, &QPushButton::toggled, this, &MainToolBar_Left::onMenuBtnToggled);
    connect(m_ui->pHide, &QPushButton::clicked, this, &MainToolBar_Left::toMinimize);
}

// At scale 2, stand-alone, the width is 20 + 192 + 24 + 12 = 248 and the height 12 + 96 = 108.
// Embedded, one button and no gap give 96 + 24 + 12 = 132.
QSize MainToolBar_Left::sizeFor(int s, bool embedded)
{
    const int border = 3 * s;
    const int buttons = embedded ? 1 : 2;
    const int spacing = embedded ? 0 : kButtonSpacing * s;
    return QSize(spacing + buttons * kButtonWidth * s + 2 * kSideMargin * s + 2 * border,
                 2 * border + kButtonWidth * s);
}

void MainToolBar_Left::resize()
{
    const int s = int(PublicFunction::getScaling());
    BORDER = S(3);
    m_ui->horizontalLayout->setSpacing(S(kButtonSpacing));
    m_ui->horizontalLayout->setContentsMargins(S(kSideMargin) + BORDER, 0, S(kSideMargin) + BORDER, 0);
    // Repeats the rule of onMenuBtnToggled(), so that rescaling while the menu is open keeps the
    // marked look.
    const int menuMargin = m_ui->pMenu->isChecked() ? 0 : BORDER;
    m_ui->verticalLayout->setContentsMargins(0, menuMargin, 0, menuMargin);
    m_ui->verticalLayout_2->setContentsMargins(0, BORDER, 0, BORDER);
    for (CustomPushButton_1 *button : {m_ui->pMenu, m_ui->pHide}) {
        button->setFixedWidth(S(kButtonWidth));
        button->mSetIconSize(QSize(S(30), S(30)));
    }
    // The gap has to go along with the button, since sizeFor() counts neither when embedded.
    if (e_EmbeddedToWhiteBoard) {
        m_ui->pHide->hide();
        m_ui->horizontalLayout->setSpacing(0);
    }
    setFixedSize(sizeFor(s, e_EmbeddedToWhiteBoard));
}

int MainToolBar_Left::getBorder() const
{
    return BORDER;
}

void MainToolBar_Left::setShowMenuBtnChecked(bool checked)
{
    // A real change of state fires toggled, so this also adjusts the margins and emits showMenu;
    // setting the current state again does nothing.
    m_ui->pMenu->setChecked(checked);
}

void MainToolBar_Left::setMenuEnabled(bool)
{
}

void MainToolBar_Left::onMenuBtnToggled(bool checked)
{
    // A marked button's background reaches the panel's top and bottom edges.
    const int margin = checked ? 0 : BORDER;
    m_ui->verticalLayout->setContentsMargins(0, margin, 0, margin);
    emit showMenu(checked);
}

void MainToolBar_Left::paintEvent(QPaintEvent *)
{
    PanelPainter::paintPanel(this, BORDER, PanelPainter::scaledRadius(4));
}
