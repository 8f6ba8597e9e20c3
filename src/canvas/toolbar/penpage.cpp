/*
 * Builds the pen pop-up and turns a pick into the global pen state. The constructor adds swatches
 * and dots to their groups by list position, so a group id doubles as the index into the colour or
 * width table. It checks the buttons that match e_PenColor and e_PenSize, then connects the two
 * toggle slots, which update the global and store it through setConfig. Closing the panel
 * schedules its deletion, so a pointer to it must not be kept past that point.
 */
#include "canvas/toolbar/penpage.h"

#include "ui_penpage.h"

#include "app/globals.h"
#include "app/publicfunction.h"
#include "app/usersettings.h"
#include "canvas/toolbar/penchoice.h"
#include "widgets/panelpainter.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QPainter>

namespace {
// Box and dot diameter of the four width buttons, in design pixels.
const int kSizeBoxes[] = {24, 32, 40, 48};
const int kDotSizes[] = {6, 14, 22, 30};
} // namespace

PenPage::PenPage(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::PenPage)
{
    m_ui->setupUi(this);
    // A Qt::Popup closes itself on a press outside it, which leads to closeEvent and the deletion
    // there.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Needed for the rounded corners: what paintEvent leaves unpainted shows the window below.
    setAttribute(Qt::WA_TranslucentBackground);

    const QList<CustomPushButton_7 *> colours = colourButtons();
    m_colourGroup = new QButtonGroup(this);
    m_colourGroup->setExclusive(true);
    for (int i = 0; i < colours.size(); ++i) {
        colours.at(i)->setColor(PenChoice::swatchColours().at(i));
        m_colourGroup->addButton(colours.at(i), i);
    }
    const QList<CustomPushButton_8 *> sizes = sizeButtons();
    m_sizeGroup = new QButtonGroup(this);
    m_sizeGroup->setExclusive(true);
    for (int i = 0; i < sizes.size(); ++i)
        m_sizeGroup->addButton(sizes.at(i), i);

    // A pen colour outside the swatches checks the white one, while e_PenColor itself keeps its
    // value until a pick.
    colours.at(PenChoice::swatchIndexFor(e_PenColor))->setChecked(true);
    sizes.at(PenChoice::sizeIndexFor(e_PenSize, e_penSizeList))->setChecked(true);

    // Connected after the initial checks, so that opening the panel writes nothing.
    connect(m_colourGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &PenPage::onPenColorGroupToggled);
    connect(m_sizeGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &PenPage::onPenSizeGroupToggled);
}

PenPage::~PenPage()
{
    delete m_ui;
}

QList<CustomPushButton_7 *> PenPage::colourButtons() const
{
    return {m_ui->pushButton_1, m_ui->pushButton_2, m_ui->pushButton_3, m_ui->pushButton_4,
            m_ui->pushButton_5, m_ui->pushButton_6, m_ui->pushButton_7, m_ui->pushButton_8};
}

QList<CustomPushButton_8 *> PenPage::sizeButtons() const
{
    return {m_ui->pushButton_9, m_ui->pushButton_10, m_ui->pushButton_11, m_ui->pushButton_12};
}

void PenPage::resize()
{
    // In design pixels 230 - 2 * 16 leaves 198 between the margins: four swatches of 48 and three
    // gaps of 2.
    setFixedSize(S(230), S(203));
    m_ui->verticalLayout->setContentsMargins(S(16), S(16), S(16), S(12));
    for (CustomPushButton_7 *swatch : colourButtons())
        swatch->setFixedSize(S(48), S(48));
    m_ui->horizontalLayout->setSpacing(S(2));
    m_ui->horizontalLayout->setContentsMargins(0, 0, 0, S(2));
    m_ui->horizontalLayout_2->setSpacing(S(2));
    m_ui->horizontalLayout_2->setContentsMargins(0, 0, 0, S(16));
    m_ui->horizontalLayout_3->setSpacing(S(16));
    const QList<CustomPushButton_8 *> sizes = sizeButtons();
    for (int i = 0; i < sizes.size(); ++i) {
        sizes.at(i)->setFixedSize(S(kSizeBoxes[i]), S(kSizeBoxes[i]));
        sizes.at(i)->setSize(S(kDotSizes[i]));
    }
    m_ui->label->setFixedHeight(S(1));
    m_ui->label->setStyleSheet(QStringLiteral("background-color: #EEEEEE;"));
}

void PenPage::onPenColorGroupToggled(QAbstractButton *button, bool checked)
{
    // One pick in an exclusive group toggles two buttons, the old one off and the new one on; the
    // first is ignored.
    if (!checked)
        return;
    // The cast holds because the constructor puts nothing but colourButtons() into this group.
    e_PenColor = static_cast<CustomPushButton_7 *>(button)->getColor();
    setConfig(QStringLiteral("Pen/color"), PenChoice::settingText(e_PenColor));
}

void PenPage::onPenSizeGroupToggled(QAbstractButton *button, bool checked)
{
    if (!checked)
        return;
    // The range check covers a width list shorter than the row of dots.
    const int index = m_sizeGroup->id(button);
    if (index < 0 || index >= e_penSizeList.size())
        return;
    e_PenSize = e_penSizeList.at(index);
    // The file keeps the position in the list, not the width: the third width is stored as 2.
    setConfig(QStringLiteral("Pen/size"), e_penSizeList.indexOf(e_PenSize));
}

void PenPage::setConfig(const QString &key, const QVariant &value)
{
    UserSettings::write(UserSettings::ensureFile(), key, value);
}

void PenPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PanelPainter::paintOutlinedPopup(painter, size(), PanelPainter::scaledRadius(12));
}

void PenPage::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Deferred, because the close event is still being handled on this object.
    deleteLater();
}
