/*
 * Manages a column of checkable buttons that is sized to fit its texts. A subclass calls
 * adoptLayout() first, since the layout pointer is null until then, adds its lines, and calls
 * resizeWidget() to give them their size and shown text. m_lines and m_texts run in parallel, so
 * one index means the same line in both, and the full text survives when the button shows a
 * shortened one.
 */
#include "camera/cameralistmenu.h"

#include "app/publicfunction.h"
#include "widgets/panelpainter.h"

#include <QButtonGroup>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

CameraListMenu::CameraListMenu(int designWidth, QWidget *parent)
    : QWidget(parent)
    , m_designWidth(designWidth)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
}

void CameraListMenu::adoptLayout(QVBoxLayout *layout, QWidget *formContainer)
{
    m_layout = layout;
    setLayout(layout);
    // setLayout() has moved the layout to the menu, so the container is left with nothing to
    // arrange.
    formContainer->hide();
    resizeWidget();
}

CameraMenuGeometry CameraListMenu::menuGeometry() const
{
    return CameraMenuGeometry(m_designWidth, PublicFunction::getScaling());
}

void CameraListMenu::show()
{
    QWidget::show();
    raise();
}

QPushButton *CameraListMenu::addLine(const QString &text)
{
    auto *button = new QPushButton(this);
    button->setCheckable(true);
    button->setStyleSheet(menuGeometry().lineStyleSheet());
    button->setText(text);
    m_layout->addWidget(button, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    m_lines.append(button);
    m_texts.append(text);
    m_group->addButton(button);
    return button;
}

void CameraListMenu::clearAction()
{
    removeLines();
    setFixedSize(0, 0);
}

void CameraListMenu::removeLines()
{
    for (QPushButton *button : qAsConst(m_lines)) {
        m_layout->removeWidget(button);
        m_group->removeButton(button);
        // deleteLater() keeps the button alive until control returns to the event loop, in case
        // its own signal led here; hiding it takes it off the screen at once.
        button->hide();
        button->deleteLater();
    }
    m_lines.clear();
    m_texts.clear();
}

void CameraListMenu::setLineChecked(int index, bool checked, bool keepOthers)
{
    QPushButton *button = lineAt(index);
    if (!button)
        return;
    const QSignalBlocker quiet(m_group);
    // An exclusive group refuses to uncheck its checked button and clears the others when one is
    // checked; keepOthers suspends both for this one change.
    m_group->setExclusive(!keepOthers);
    button->setChecked(checked);
    m_group->setExclusive(true);
}

// Gives -1 for a button that is not a line, which lineAt() turns into null and lineText() into an
// empty string.
int CameraListMenu::lineIndex(QAbstractButton *button) const
{
    return m_lines.indexOf(static_cast<QPushButton *>(button));
}

QPushButton *CameraListMenu::lineAt(int index) const
{
    return m_lines.value(index, nullptr);
}

QString CameraListMenu::lineText(int index) const
{
    return m_texts.value(index);
}

QButtonGroup *CameraListMenu::group() const
{
    return m_group;
}

void CameraListMenu::resizeWidget()
{
    const CameraMenuGeometry g = menuGeometry();
    m_border = g.border();
    m_layout->setContentsMargins(g.layoutMargins());
    m_layout->setSpacing(g.spacing());
    QFont font = this->font();
    font.setPixelSize(g.fontPixelSize());
    const QFontMetrics metrics(font);
    // The list is as wide as its widest line (a camera's long name, a resolution
    // with its megapixels), within a limit.
    int widest = 0;
    for (const QString &text : qAsConst(m_texts))
        widest = std::max(widest, metrics.horizontalAdvance(text));
    setFixedSize(g.menuSize(m_lines.size(), widest));
    const int room = g.textRoom(widest);
    for (int i = 0; i < m_lines.size(); ++i) {
        QPushButton *button = m_lines.at(i);
        button->setFixedSize(g.lineSize(widest));
        button->setFont(font);
        const QString &text = m_texts.at(i);
        // Text wider than the room is cut with an ellipsis and given whole in the tooltip; a line
        // that fits gets an empty tooltip, which clears one left by an earlier sizing.
        const QString shown = metrics.horizontalAdvance(text) <= room ? text
                                                                      : metrics.elidedText(text, Qt::ElideRight, room);
        button->setText(shown);
        button->setToolTip(shown == text ? QString() : text);
    }
}

int CameraListMenu::getBorder() const
{
    return m_border;
}

void CameraListMenu::paintEvent(QPaintEvent *)
{
    PanelPainter::paintPanel(this, m_border, menuGeometry().radius());
}
