/*
 * Builds a column of rows from the controls the model holds and keeps the widgets in hashes keyed
 * by control id. User input goes to the model through setValue or setAutomatic, and the model's
 * signals lead back to refresh, which copies the model's state into the widgets. When the set of
 * controls itself changes, rebuild throws the row container away and makes a new one. The flag
 * m_updating is raised during refresh so that changes made by the program are not sent to the
 * model as if the user had made them.
 */
#include "camera/camerasettingspanel.h"

#include "app/publicfunction.h"
#include "camera/cameracontrolsession.h"
#include "camera/cameracontrolsmodel.h"
#include "widgets/fonts.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <linux/videodev2.h>

namespace {

// The id is padded to eight hex digits, so "slider" with 0x980900 gives "slider_00980900".
QString idName(const char *prefix, quint32 id)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(id, 8, 16, QLatin1Char('0'));
}

QString sliderSheet()
{
    const int handle = S(24);
    const int border = S(2);
    const int groove = S(6);
    // The negative margin lets the handle stand out over the thin groove and stay centred on it.
    // With a handle of 24, a border of 2 and a groove of 6 the margin is (24 + 4 - 6) / 2 = 11,
    // and the radius (24 + 4) / 2 = 14 makes the handle round.
    return QStringLiteral("QSlider{background:transparent;}"
                          "QSlider::groove:horizontal{height:%1px;background:" ZOVOZ_CSS_BORDER ";border-radius:%2px;}"
                          "QSlider::sub-page:horizontal{background:" ZOVOZ_CSS_ACCENT ";border-radius:%2px;}"
                          "QSlider::handle:horizontal{background:white;border:%3px solid " ZOVOZ_CSS_ACCENT ";"
                          "width:%4px;height:%4px;margin:-%5px 0;border-radius:%6px;}"
                          "QSlider::sub-page:horizontal:disabled{background:rgb(200,200,200);}"
                          "QSlider::handle:horizontal:disabled{border-color:rgb(200,200,200);}")
        .arg(groove)
        .arg(groove / 2)
        .arg(border)
        .arg(handle)
        .arg((handle + 2 * border - groove) / 2)
        .arg((handle + 2 * border) / 2);
}

QString switchSheet()
{
    return QStringLiteral("QPushButton{background:" ZOVOZ_CSS_LIGHT ";border:none;border-radius:%1px;"
                          "color:" ZOVOZ_CSS_TEXT ";}"
                          "QPushButton::checked{background:" ZOVOZ_CSS_ACCENT ";color:white;}"
                          "QPushButton::disabled{color:rgb(180,180,180);}")
        .arg(S(4));
}

// Only the white balance temperature carries a unit, so 4600 is shown as "4600K" there and as a
// plain number elsewhere.
QString valueText(quint32 id, qint32 value)
{
    if (id == V4L2_CID_WHITE_BALANCE_TEMPERATURE)
        return QStringLiteral("%1K").arg(value);
    return QString::number(value);
}
} // namespace

CameraSettingsPanel::CameraSettingsPanel(CameraControlsModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("CameraSettingsPanel"));
    setWindowTitle(tr("Nuvik展台"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_layout = new QVBoxLayout(this);
    // The window follows the layout's size hint, so a rebuild with more or fewer rows resizes the
    // panel without further code.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_layout->setContentsMargins(S(20), S(14), S(20), S(18));
    m_layout->setSpacing(S(8));

    auto *title = new QLabel(tr("摄像头设置"), this);
    title->setObjectName(QStringLiteral("label_title"));
    title->setFont(pixelFont(title->font(), S(18), QFont::Bold));
    title->setStyleSheet(QStringLiteral("QLabel{color:" ZOVOZ_CSS_DARK_TEXT ";}"));
    title->setFixedHeight(S(36));
    m_layout->addWidget(title);

    // The button is only created here; rebuild places it in the layout, below the rows.
    m_restore = new QPushButton(tr("恢复默认"), this);
    m_restore->setObjectName(QStringLiteral("pushButton_restoreDefaults"));
    m_restore->setFont(pixelFont(m_restore->font(), S(16)));
    m_restore->setFixedSize(S(140), S(44));
    m_restore->setCursor(Qt::PointingHandCursor);
    m_restore->setStyleSheet(QStringLiteral("QPushButton{background:" ZOVOZ_CSS_ACCENT ";color:white;border:none;"
                                            "border-radius:%1px;}QPushButton::disabled{background:rgb(200,200,200);}")
                                 .arg(S(4)));
    connect(m_restore, &QPushButton::clicked, m_model, &CameraControlsModel::restoreDefaults);

    // Rows are made anew only when the list of ids differs. Otherwise the widgets stay, so a
    // slider under the user's finger is not deleted in the middle of a drag.
    connect(m_model, &CameraControlsModel::controlsChanged, this, [this] {
        if (shownIds() != m_builtIds)
            rebuild();
        else
            refresh();
    });
    connect(m_model, &CameraControlsModel::valueChanged, this, [this] { refresh(); });
    // This must come last, because rebuild uses both m_layout and m_restore.
    rebuild();
}

// At scale 1 this is 40 + 64 + 240 + 64 + 64 + 30 = 502. The figures repeat the widths and spacing
// set in the constructor and in addSliderRow, so both places have to change together.
int CameraSettingsPanel::widthFor(int s)
{
    // margins + name + slider + value + switch, with the spacing between them
    return 2 * 20 * s + 64 * s + 240 * s + 64 * s + 64 * s + 3 * 10 * s;
}

// The order comes from offeredIds and not from the camera, which fixes the order of the rows and
// lets two results be compared directly to detect a changed set.
QList<quint32> CameraSettingsPanel::shownIds() const
{
    QList<quint32> ids;
    for (const quint32 id : CameraControlSession::offeredIds()) {
        if (m_model->control(id))
            ids << id;
    }
    return ids;
}

// Matches the stored menu index, not the position in the row. The result is null when the id has
// no row of choices or no button carries that index.
QAbstractButton *CameraSettingsPanel::choice(quint32 id, qint32 index) const
{
    for (QPushButton *b : m_choices.value(id)) {
        if (b->property("menuIndex").toInt() == index)
            return b;
    }
    return nullptr;
}

QLabel *CameraSettingsPanel::makeNameLabel(const QString &text, QWidget *parent) const
{
    auto *label = new QLabel(text, parent);
    label->setFont(pixelFont(label->font(), S(16)));
    label->setStyleSheet(QStringLiteral("QLabel{color:" ZOVOZ_CSS_DARK_TEXT ";}"));
    label->setFixedWidth(nameColumnWidth());
    return label;
}

// Measures the names of all offered controls, not just those shown, so the column keeps its width
// from one camera to another. The font size must equal the one in makeNameLabel, or a long name
// could be cut off.
int CameraSettingsPanel::nameColumnWidth() const
{
    const QFontMetrics metrics(pixelFont(font(), S(16)));
    int widest = S(64);
    for (const quint32 id : CameraControlSession::offeredIds())
        widest = std::max(widest, metrics.horizontalAdvance(CameraControlsModel::labelFor(id)));
    return widest;
}

// The switch is filed under the id of the automatic control, not under that of the value it stands
// beside; refresh reads its state by that same id.
QPushButton *CameraSettingsPanel::makeSwitch(quint32 autoId, QWidget *parent)
{
    auto *button = new QPushButton(tr("自动"), parent);
    button->setObjectName(idName("auto", autoId));
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(pixelFont(button->font(), S(14)));
    button->setFixedSize(S(64), S(36));
    button->setStyleSheet(switchSheet());
    connect(button, &QPushButton::clicked, this, [this, autoId](bool on) {
        if (!m_updating)
            m_model->setAutomatic(autoId, on);
    });
    m_switches.insert(autoId, button);
    return button;
}

// The model must hold a control for this id, since the pointer is used without a check; rebuild
// passes only ids from shownIds.
void CameraSettingsPanel::addSliderRow(QVBoxLayout *rows, quint32 id)
{
    const CameraControl *c = m_model->control(id);
    auto *row = new QHBoxLayout;
    row->setSpacing(S(10));
    row->addWidget(makeNameLabel(CameraControlsModel::labelFor(id), m_body));

    auto *slider = new QSlider(Qt::Horizontal, m_body);
    slider->setObjectName(idName("slider", id));
    slider->setRange(c->minimum, c->maximum);
    slider->setSingleStep(c->step);
    // A tenth of the range, but not less than one step: 0 to 255 with step 1 gives 25, while 0 to
    // 5 would give 0 and is raised to 1.
    slider->setPageStep(std::max(c->step, (c->maximum - c->minimum) / 10));
    slider->setFixedSize(S(240), sliderHeightFor(int(PublicFunction::getScaling())));
    slider->setStyleSheet(sliderSheet());
    slider->setCursor(Qt::PointingHandCursor);
    // valueChanged also fires when refresh moves the slider, hence the test of m_updating. Without
    // it, showing the camera's value would write it back to the model.
    connect(slider, &QSlider::valueChanged, this, [this, id](int value) {
        if (!m_updating)
            m_model->setValue(id, value);
    });
    // While dragged the slider follows the finger; let go, it shows the camera's value.
    connect(slider, &QSlider::sliderReleased, this, [this] { refresh(); });
    row->addWidget(slider);
    m_sliders.insert(id, slider);

    auto *value = new QLabel(m_body);
    value->setFont(pixelFont(value->font(), S(14)));
    value->setStyleSheet(QStringLiteral("QLabel{color:" ZOVOZ_CSS_SECONDARY ";}"));
    value->setFixedWidth(S(64));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    m_values.insert(id, value);

    const quint32 autoId = CameraControlsModel::automaticFor(id);
    // A row without a switch gets a gap of the same width, so the sliders and values line up in
    // all slider rows.
    if (autoId && m_model->control(autoId))
        row->addWidget(makeSwitch(autoId, m_body));
    else
        row->addSpacing(S(64));
    rows->addLayout(row);
}

void CameraSettingsPanel::addSwitchOnlyRow(QVBoxLayout *rows, quint32 autoId)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(S(10));
    row->addWidget(makeNameLabel(CameraControlsModel::labelFor(autoId), m_body));
    // The stretch pushes the switch to the right edge, into the column where the slider rows have
    // theirs.
    row->addStretch(1);
    row->addWidget(makeSwitch(autoId, m_body));
    rows->addLayout(row);
}

void CameraSettingsPanel::addChoiceRow(QVBoxLayout *rows, quint32 id)
{
    const CameraControl *c = m_model->control(id);
    auto *row = new QHBoxLayout;
    row->setSpacing(S(10));
    row->addWidget(makeNameLabel(CameraControlsModel::labelFor(id), m_body));
    // Owned by m_body, so the group goes away together with its buttons when the rows are rebuilt.
    auto *group = new QButtonGroup(m_body);
    group->setExclusive(true);
    QList<QPushButton *> buttons;
    for (const CameraControl::MenuEntry &e : c->menu) {
        auto *button = new QPushButton(CameraControlsModel::menuEntryLabel(id, e.index, e.name), m_body);
        button->setObjectName(QStringLiteral("%1_%2").arg(idName("choice", id)).arg(e.index));
        // V4L2 menus may skip indices, so the entry's own index is kept on the button for choice
        // and refresh to compare; its place in the list would not do.
        button->setProperty("menuIndex", e.index);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(pixelFont(button->font(), S(14)));
        button->setFixedSize(S(80), S(40));
        button->setStyleSheet(switchSheet());
        group->addButton(button);
        const qint32 index = e.index;
        connect(button, &QPushButton::clicked, this, [this, id, index] {
            if (!m_updating)
                m_model->setValue(id, index);
        });
        row->addWidget(button);
        buttons << button;
    }
    row->addStretch(1);
    m_choices.insert(id, buttons);
    rows->addLayout(row);
}

void CameraSettingsPanel::rebuild()
{
    // The hashes hold plain pointers to children of m_body, so they are emptied before the
    // deletion leaves those pointers dangling.
    m_sliders.clear();
    m_values.clear();
    m_switches.clear();
    m_choices.clear();
    // Takes all rows, their widgets and their connections with it. On the first call the pointer
    // is null and nothing happens.
    delete m_body;
    m_body = new QWidget(this);
    // The body is the panel's width less its side margins, with the standard name column swapped
    // for the measured one. At scale 1 and a widest name of 90 this is 502 - 40 + 90 - 64 = 488.
    m_body->setFixedWidth(widthFor(int(PublicFunction::getScaling())) - S(40) + nameColumnWidth() - S(64));
    auto *rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(S(10));

    // Remembered as the set these rows stand for; the controlsChanged handler compares against it.
    m_builtIds = shownIds();
    for (const quint32 id : std::as_const(m_builtIds)) {
        const CameraControl *c = m_model->control(id);
        if (CameraControlsModel::isAutomaticSwitch(id)) {
            // Shown beside its manual value, or alone when the camera has none.
            bool paired = false;
            // A switch whose value control is also present gets no row here, because addSliderRow
            // already puts it beside the slider.
            for (const quint32 other : std::as_const(m_builtIds))
                paired = paired || CameraControlsModel::automaticFor(other) == id;
            if (!paired)
                addSwitchOnlyRow(rows, id);
        } else if (c->kind == CameraControl::Kind::Menu) {
            addChoiceRow(rows, id);
        } else if (c->kind == CameraControl::Kind::Integer) {
            addSliderRow(rows, id);
        }
    }
    if (m_builtIds.isEmpty()) {
        auto *none = new QLabel(tr("此摄像头没有可调节的设置"), m_body);
        none->setObjectName(QStringLiteral("label_noControls"));
        none->setFont(pixelFont(none->font(), S(16)));
        none->setStyleSheet(QStringLiteral("QLabel{color:" ZOVOZ_CSS_SECONDARY ";}"));
        none->setAlignment(Qt::AlignCenter);
        none->setFixedHeight(S(60));
        rows->addWidget(none);
    }
    // Index 1 is the place right under the title. Taking the button out and adding it again keeps
    // it last, and on the first build, when the layout does not hold it yet, the removal does
    // nothing.
    m_layout->insertWidget(1, m_body);
    m_layout->removeWidget(m_restore);
    m_layout->addWidget(m_restore, 0, Qt::AlignHCenter);
    m_restore->setEnabled(!m_builtIds.isEmpty());
    // A child created while its parent is already visible starts hidden, so a rebuild of an open
    // panel has to show it.
    m_body->show();
    refresh();
}

void CameraSettingsPanel::refresh()
{
    // setValue emits valueChanged before it returns, so raising the flag around the loops is
    // enough to cover those signals.
    m_updating = true;
    for (auto it = m_sliders.cbegin(); it != m_sliders.cend(); ++it) {
        const CameraControl *c = m_model->control(it.key());
        if (!c)
            continue;
        // A slider being dragged is left alone so it does not jump under the finger, though its
        // text already shows the model's value. The sliderReleased handler brings the two together
        // again.
        if (!it.value()->isSliderDown())
            it.value()->setValue(c->value);
        it.value()->setEnabled(m_model->isAdjustable(c->id));
        m_values.value(it.key())->setText(valueText(c->id, c->value));
    }
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(m_model->automaticOn(it.key()));
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it) {
        const CameraControl *c = m_model->control(it.key());
        // An exclusive group ignores the unchecking of its checked button; the mark moves when the
        // button with the matching index is checked, which also clears the former one.
        for (QPushButton *b : it.value())
            b->setChecked(c && b->property("menuIndex").toInt() == c->value);
    }
    m_updating = false;
}

// The widget is still handling its own event here, so deletion waits for the event loop. The panel
// must therefore be created with new, and holders of a pointer must expect it to vanish after
// closing.
void CameraSettingsPanel::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    deleteLater();
}

// The window background is translucent, so what lies outside the rounded outline painted here
// stays see-through.
void CameraSettingsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PanelPainter::paintOutlinedPopup(painter, size(), PanelPainter::scaledRadius(12));
}
