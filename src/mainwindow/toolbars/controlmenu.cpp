#include "mainwindow/toolbars/controlmenu.h"

#include "ui_controlmenu.h"

#include "app/globals.h"
#include "app/publicfunction.h"
#include "widgets/panelpainter.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QPainter>

namespace {
int BORDER = 3;
} // namespace

ControlMenu::ControlMenu(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ControlMenu)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    initWidget();
}

ControlMenu::~ControlMenu()
{
    delete m_ui;
}

void ControlMenu::initWidget()
{
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_ui->pDynamic);
    group->addButton(m_ui->pStatic);
    connect(m_ui->pDynamic, &QPushButton::clicked, this, [] { e_FreezeFrame = false; });
    connect(m_ui->pStatic, &QPushButton::clicked, this, [] { e_FreezeFrame = true; });

    connect(m_ui->pRotateLeft, &QPushButton::clicked, this, &ControlMenu::leftRotate);
    connect(m_ui->pRotateRight, &QPushButton::clicked, this, &ControlMenu::rightRotate);
    connect(m_ui->pushButton_restoreRotate, &QPushButton::clicked, this, &ControlMenu::restoreRotate);
    connect(m_ui->pZoomOut, &QPushButton::clicked, this, &ControlMenu::zoomOut);
    connect(m_ui->pZoomIn, &QPushButton::clicked, this, &ControlMenu::zoomIn);
    connect(m_ui->pushButton_restoreScale, &QPushButton::clicked, this, &ControlMenu::restoreScale);

    if (e_FreezeFrame)
        m_ui->pStatic->setChecked(true);
    else
        m_ui->pDynamic->setChecked(true);
}

void ControlMenu::changeStaticState(bool frozen)
{
    if (frozen)
        m_ui->pStatic->click();
    else
        m_ui->pDynamic->click();
}

QSize ControlMenu::sizeFor(int s)
{
    return QSize(222 * s, 245 * s);
}

void ControlMenu::resize()
{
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
        QStringLiteral("QPushButton{background:white;color:rgb(102, 102, 102);border:%1px solid "
                       "rgb(224, 224, 224);border-radius:%2px;}")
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
    for (CustomPushButton *button : {m_ui->pushButton_restoreRotate, m_ui->pushButton_restoreScale}) {
        button->setFixedSize(S(34), S(46));
        button->setText(tr("还\n原"));
        button->setFont(font);
        button->setStyleSheet(buttonSheet);
    }

    m_ui->label_line->setFixedHeight(S(1));
    m_ui->label_line->setStyleSheet(QStringLiteral("QLabel{\nbackground: rgb(224, 224, 224);\n}"));
    m_ui->label_line->setText(QString());

    m_ui->frame->setFixedSize(S(194), S(42));
    m_ui->frame->setStyleSheet(
        QStringLiteral("#frame{background: rgb(238, 238, 238);border: none;border-radius:%1px;}").arg(S(4)));
    const QString switchSheet =
        QStringLiteral("QPushButton{background: transparent;border: none;border-radius: %1px;color: rgb(102, "
                       "102, 102);}QPushButton::checked{background: rgb(20, 134, 250);color: white;}")
            .arg(S(2));
    m_ui->pDynamic->setText(tr("实时"));
    m_ui->pStatic->setText(tr("定格"));
    for (CustomPushButton *button : {m_ui->pDynamic, m_ui->pStatic}) {
        button->setFixedSize(S(93), S(34));
        button->setFont(font);
        button->setStyleSheet(switchSheet);
    }
}

void ControlMenu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    deleteLater();
}

void ControlMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::transparent);
    const QPainterPath path =
        PanelPainter::panelPath(QRectF(0, 0, width(), height()), PanelPainter::scaledRadius(12));
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}
