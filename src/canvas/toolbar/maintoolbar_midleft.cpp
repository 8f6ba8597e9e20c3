/*
 * Runs the drawing toolbar: three exclusive tools (move, pen, eraser) plus undo and redo. A toggle
 * adjusts the tool's column margin and is passed on as a signal, while a click decides whether to
 * open a panel: the first click on pen or eraser chooses it, a further one opens its options above
 * the button. resize() derives all measures from the screen factor and sets BORDER, which
 * paintEvent() and getBorder() read and which every instance shares.
 */
#include "canvas/toolbar/maintoolbar_midleft.h"

#include "ui_maintoolbar_midleft.h"

#include "app/publicfunction.h"
#include "canvas/toolbar/drawtoolbarmetrics.h"
#include "canvas/toolbar/earsepage.h"
#include "canvas/toolbar/penpage.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QButtonGroup>
#include <QPainter>

namespace {
int BORDER = 3;
int BORDER_1 = 3;

// Drops the fraction, so a scaling of 1.5 counts as 1, in keeping with the whole-number factor
// DrawToolBarMetrics works with.
int screenFactor() { return int(PublicFunction::getScaling()); }

void dressButton(CustomPushButton_1 *button, const QString &text, const char *normalIcon, const char *checkedIcon)
{
    button->mSetIcon(QPixmap(QString::fromLatin1(normalIcon)),
                     checkedIcon ? QPixmap(QString::fromLatin1(checkedIcon)) : QPixmap(), QPixmap());
    button->mSetColor(Palette::kLight, QColor(), QColor());
    button->mSetText(text, Palette::kText, Palette::kAccent);
}
} // namespace

MainToolBar_MidLeft::MainToolBar_MidLeft(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MainToolBar_MidLeft)
{
    m_ui->setupUi(this);
    initWidget();
    resize();
    // Comes after initWidget() has connected the group, so a change of state reaches
    // onBtnGroupToggled() and removes the top margin of this column. The signal it emits goes out
    // before anyone outside can have connected.
    m_ui->pMove->setChecked(true);
    m_currentTool = 0;
}

MainToolBar_MidLeft::~MainToolBar_MidLeft()
{
    // The Ui object is a plain helper without a parent, so it needs deleting by hand; the widgets
    // it created belong to the toolbar.
    delete m_ui;
}

CustomPushButton_1 *MainToolBar_MidLeft::moveButton() const { return m_ui->pMove; }
CustomPushButton_1 *MainToolBar_MidLeft::penButton() const { return m_ui->pPen; }
CustomPushButton_1 *MainToolBar_MidLeft::eraserButton() const { return m_ui->pEraser; }
CustomPushButton_1 *MainToolBar_MidLeft::undoButton() const { return m_ui->pUndo; }
CustomPushButton_1 *MainToolBar_MidLeft::redoButton() const { return m_ui->pRedo; }

int MainToolBar_MidLeft::getBorder() const
{
    return BORDER;
}

void MainToolBar_MidLeft::initWidget()
{
    dressButton(m_ui->pMove, tr("移动"), "://images/yidong@2x.png", "://images/yidong2@2x.png");
    dressButton(m_ui->pPen, tr("批注"), "://images/bichu_1@2x.png", "://images/bichu_2@2x.png");
    dressButton(m_ui->pEraser, tr("橡皮擦"), "://images/cachu_1@2x.png", "://images/cachu_2@2x.png");
    dressButton(m_ui->pUndo, tr("撤销"), "://images/chexiao_1@2x.png", nullptr);
    dressButton(m_ui->pRedo, tr("恢复"), "://images/huifu_1@2x.png", nullptr);

    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    m_toolGroup->addButton(m_ui->pMove);
    m_toolGroup->addButton(m_ui->pPen);
    m_toolGroup->addButton(m_ui->pEraser);
    // Connected to the group so that one slot sees both halves of a switch: the tool that loses
    // the check and the one that gains it.
    connect(m_toolGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &MainToolBar_MidLeft::onBtnGroupToggled);
    connect(m_ui->pMove, &QPushButton::clicked, this, &MainToolBar_MidLeft::onMoveBtnClicked);
    connect(m_ui->pPen, &QPushButton::clicked, this, &MainToolBar_MidLeft::onPenBtnClicked);
    connect(m_ui->pEraser, &QPushButton::clicked, this, &MainToolBar_MidLeft::onEarseBtnClicked);
    // Undo and redo stay outside the group and leave m_currentTool alone; their clicks are passed
    // straight on as signals.
    connect(m_ui->pUndo, &QPushButton::clicked, this, &MainToolBar_MidLeft::undoSignal);
    connect(m_ui->pRedo, &QPushButton::clicked, this, &MainToolBar_MidLeft::redoSignal);
}

void MainToolBar_MidLeft::resize()
{
    const int s = screenFactor();
    // Must be set before the next paint, since the number of shadow rings depends on it. For s = 2
    // the border is 6, the side margin 30 and the bottom margin 16.
    BORDER = BORDER_1 = DrawToolBarMetrics::border(s);

    const int side = DrawToolBarMetrics::sideMargin(s);
    m_ui->horizontalLayout->setContentsMargins(side, 0, side, DrawToolBarMetrics::rowBottomMargin(s));
    m_ui->horizontalLayout->setSpacing(10 * s);

    // The margin follows the present checked state, so calling this again keeps the chosen tool
    // taller: 0 on top against 22 for the others at s = 2.
    for (QAbstractButton *tool : {static_cast<QAbstractButton *>(m_ui->pMove), static_cast<QAbstractButton *>(m_ui->pPen),
                                  static_cast<QAbstractButton *>(m_ui->pEraser)})
        columnOf(tool)->setContentsMargins(0, DrawToolBarMetrics::columnTopMargin(s, tool->isChecked()), 0, 0);
    // These two columns hold no tool that can be chosen, so they keep the larger margin
    // permanently.
    for (QVBoxLayout *column : {m_ui->verticalLayout_5, m_ui->verticalLayout_4})
        column->setContentsMargins(0, DrawToolBarMetrics::columnTopMargin(s, false), 0, 0);

    QFont font = this->font();
    font.setPixelSize(14 * s);
    for (CustomPushButton_1 *button : {m_ui->pMove, m_ui->pPen, m_ui->pEraser, m_ui->pUndo, m_ui->pRedo}) {
        button->mSetIconSize(QSize(50 * s, 50 * s));
        button->setFixedWidth(DrawToolBarMetrics::buttonWidth(s));
        button->mSetRadius(4 * s);
        button->mSetFont(font);
    }
    setFixedSize(DrawToolBarMetrics::toolBarSize(s));
}

QVBoxLayout *MainToolBar_MidLeft::columnOf(QAbstractButton *button) const
{
    if (button == m_ui->pMove)
        return m_ui->verticalLayout;
    if (button == m_ui->pPen)
        return m_ui->verticalLayout_2;
    if (button == m_ui->pEraser)
        return m_ui->verticalLayout_3;
    // Null for a button that is not one of the three tools; onBtnGroupToggled() checks for it.
    return nullptr;
}

void MainToolBar_MidLeft::onBtnGroupToggled(QAbstractButton *button, bool checked)
{
    if (QVBoxLayout *column = columnOf(button))
        column->setContentsMargins(0, DrawToolBarMetrics::columnTopMargin(screenFactor(), checked), 0, 0);
    if (button == m_ui->pMove)
        emit moveBtnToggled(checked);
    else if (button == m_ui->pPen)
        emit penBtnToggled(checked);
    else if (button == m_ui->pEraser)
        emit eraserBtnToggled(checked);
}

void MainToolBar_MidLeft::onMoveBtnClicked()
{
    // m_currentTool is 0 for move, 1 for pen and 2 for eraser. Only clicks change it; checking a
    // button from code does not.
    m_currentTool = 0;
}

void MainToolBar_MidLeft::onPenBtnClicked()
{
    // The button is already checked when clicked arrives, so isChecked() could not tell a first
    // click from a repeated one. m_currentTool still holds the tool from before this click.
    if (m_currentTool != 1) {
        m_currentTool = 1;
        return;
    }
    auto *panel = new PenPage(parentWidget());
    // Sized before it is placed, because showPanelAbove() computes the position from the panel's
    // size.
    panel->resize();
    showPanelAbove(panel, m_ui->pPen);
}

void MainToolBar_MidLeft::onEarseBtnClicked()
{
    if (m_currentTool != 2) {
        m_currentTool = 2;
        return;
    }
    auto *panel = new EarsePage(parentWidget());
    // A new panel is built at each opening and deletes itself on closing, which ends this
    // connection too.
    connect(panel, &EarsePage::clear, this, &MainToolBar_MidLeft::clearSignal);
    panel->resize();
    showPanelAbove(panel, m_ui->pEraser);
}

void MainToolBar_MidLeft::showPanelAbove(QWidget *panel, QAbstractButton *button)
{
    // The panel is a top-level pop-up: its position is global. The toolbar's position
    // is relative to its parent, which normally fills the screen from its origin.
    const QPoint toolBarPos = parentWidget() ? parentWidget()->mapToGlobal(pos()) : pos();
    // The button's geometry is added to the toolbar's position, so the button has to be a direct
    // child of the toolbar.
    panel->move(DrawToolBarMetrics::panelPosition(toolBarPos, button->geometry(), panel->size(), screenFactor()));
    panel->show();
    panel->raise();
}

void MainToolBar_MidLeft::paintEvent(QPaintEvent *)
{
    const int s = screenFactor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::transparent);
    const int radius = PanelPainter::scaledRadius(12);
    // Three rings only; the panel stands on the toolbar's lower edge, so the shadow
    // rings are moved down by the second border and keep their bottom.
    for (int i = 0; i < BORDER && i < 3; ++i) {
        const QPainterPath path = PanelPainter::panelPath(DrawToolBarMetrics::shadowRing(size(), s, i), radius);
        // Ring 0 is the innermost and forms the white body; the next two lie one pixel further out
        // each and fade from alpha 50 to 25 and 10. Only ring 0 is filled, as filling a later one
        // would paint over those already drawn.
        const int alpha = i == 0 ? 50 : (i == 1 ? 25 : 10);
        if (i == 0)
            painter.fillPath(path, Qt::white);
        painter.setPen(QPen(QColor(135, 135, 135, alpha), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
}
