/*
 * Builds a bar with a cancel and a start button and passes their clicks on as signals; it carries
 * out neither action itself. The buttons must exist before resizeWidget() runs, since it uses both
 * pointers.
 */
#include "ocr/ocrtoolbar.h"

#include "app/publicfunction.h"
#include "widgets/custompushbutton_6.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

OCRToolBar::OCRToolBar(QWidget *parent)
    : QWidget(parent)
{
    initWidget();
    resizeWidget();
}

void OCRToolBar::initWidget()
{
    // Keeps a press on the bar from also reaching the parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_cancelButton = new CustomPushButton_6(this);
    // The object names allow findChild() and style sheets to address each button.
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->mSetIcon(QPixmap(QStringLiteral(":/images/yuansu1@2x.png")));
    m_cancelButton->mSetText(tr("取消"));
    m_cancelButton->mSetTextColor(Palette::kText);
    connect(m_cancelButton, &QPushButton::clicked, this, &OCRToolBar::cancelSignal);

    m_startButton = new CustomPushButton_6(this);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_startButton->mSetIcon(QPixmap(QStringLiteral(":/images/yuansu2@2x.png")));
    m_startButton->mSetText(tr("识别"));
    m_startButton->mSetTextColor(Palette::kAccent);
    connect(m_startButton, &QPushButton::clicked, this, &OCRToolBar::startSignal);

    layout->addWidget(m_cancelButton);
    layout->addWidget(m_startButton);
}

void OCRToolBar::resizeWidget()
{
    // The bar and its buttons have fixed sizes, so the layout only distributes the room left over
    // between them.
    setFixedSize(S(136), S(82));
    QFont font;
    font.setPixelSize(S(12));
    for (CustomPushButton_6 *button : {m_cancelButton, m_startButton}) {
        button->setFixedSize(S(30), S(55));
        button->mSetIconSize(QSize(S(30), S(30)));
        button->textLabel()->setFont(font);
    }
}

void OCRToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would draw a thin black outline around the white panel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(PanelPainter::panelPath(QRectF(rect()), S(12)));
}
